#pragma once
// The backlog window over the story: three entry panels beside a slider
// whose value is the entry shown at the top. A panel replays its entry's
// voice when pressed; with keys or a pad the story rewinds to the focused
// entry after a question.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTree.h"

class ADVManager;

namespace story {

class BackLogWindow;

// One entry panel: scrolls the list at its ends and asks for the rewind.
class BackLogOnMoveAction : public engine::MonoBehaviour, public engine::IMoveHandler {
public:
    bool top = false, bottom = false;
    engine::Ref<BackLogWindow> window;
    int loadline = -1, loadblock = -1;
    std::string scenario;
    bool loadbackscene = false;  // one rewind per opening

    void SetBackScene(int line, int block, const std::string& scenario);
    void OnMove(engine::AxisEventData& e) override;
    // The question, then the rewind on YES.
    engine::Routine BackScene();

protected:
    void OnEnable() override { loadbackscene = false; }
    void Update() override;
};

// Pressing the slider moves the focus to the panel on its side.
class BackLogSlider : public engine::MonoBehaviour, public engine::IPointerDownHandler {
public:
    engine::Ref<BackLogWindow> window;
    void OnPointerDown(engine::PointerEventData& e) override;
};

class BackLogWindow : public engine::MonoBehaviour {
public:
    static constexpr int kPanelCount = 3;

    engine::Ref<ADVManager> advmanager;
    engine::Ref<engine::GameObject> backlogui;
    std::array<engine::Ref<engine::GameObject>, kPanelCount> backlogpanel;
    engine::Ref<engine::Slider> backlogslider;
    engine::Ref<engine::Scrollbar> backlogScrollbar;
    float backlogslider_prevvalue = -1;
    float backlogScrollbar_prevvalue = -1;
    int backlog_prevno = -1;
    engine::Ref<engine::GameObject> backlog_prevfocusObj;

    // The window's tree (inactive), as the story screen and the template hold it.
    static engine::ui::Node Tree();
    // Registers the on-demand window's template (idempotent).
    static void RegisterTemplate();
    // Takes the parts of a built window and wires its panels and slider.
    void Bind(engine::GameObject* root);

    void BackLogChangeActive();
    void Button_BackLogChangeActive();
    void BackLogUpDate();
    void ChangeBackLogSliderValue(engine::Vector2 move);
    void BackLogSliderPushUpDate();
    // The toggle that makes the window from its template on opening and
    // releases it on closing.
    engine::Routine BackLogChangeActiveCoroutine();

    bool IsOpen() const { return backlogui && backlogui->activeSelf(); }
    float SliderMax() const;
    int TopIndex() const;

private:
    void Toggle();
    void Focus(int panel);
    bool PanelEnabled(int panel) const;
    engine::GameObject* Selected() const;
    void PlayVoiceOf(int entry);
};

}  // namespace story
