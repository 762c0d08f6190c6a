#pragma once
// The title screens driven by a pad or keyboard: the press-start step and a
// vertical menu moved with the direction buttons. The chosen entry is kept
// for the whole process, so the menu reopens on it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class CommonUI;

class TitleCustomMoveButton : public engine::MonoBehaviour {
public:
    static constexpr int kWait = 15;  // frames between moves of a held direction

    std::vector<engine::Ref<engine::GameObject>> on, off;  // the highlighted and plain look of each entry
    std::vector<std::string> nextscene;
    std::string returnUIName, returnShowType;
    // What entry i's controls do when it is confirmed (scene data), before the load.
    std::vector<engine::Event<>> confirmed;
    static inline int focus = 0;
    int prev_focus = 0;
    int time = 0, wait = kWait;
    bool changescene = false;
    std::string m_HorizontalAxis = "Horizontal", m_VerticalAxis = "Vertical";

    // Where a de-highlighted entry slides back to (entries past 3 stay).
    static bool RestPosition(int entry, int& x, int& y);
    // A tap on an entry: it takes the highlight and is confirmed.
    void Choose(int entry);

protected:
    void Start() override;
    void Update() override;

private:
    void Highlight(int entry);
    void MoveHighlight();
    void Confirm();
    int startFrame_ = -1;
};

class TitlePushStart : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Title1, Title1Show, Title2, Title2Show;
    engine::Ref<CommonUI> CanvasCommonUI;
    std::string sysvoice;

    void PushStart();
};

class TitlePushStart2 : public engine::MonoBehaviour {
public:
    engine::Ref<CommonUI> commonUI_hide, commonUI_show;
    engine::Ref<engine::GameObject> hideobj;

    void PushStart();
};

// Sets the movie scene's player mode (the movie scene clears it).
class Tokuten : public engine::MonoBehaviour {
public:
    void SetMoviePlayerMode();
};

namespace flow {
// The pad title "Title": the press-start page, then the menu page.
void RegisterPadTitleScene();
}  // namespace flow
