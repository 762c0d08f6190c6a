#pragma once
// The movie room: a page of movie buttons. An unlocked movie (marked 1 in
// the story engine's movie marks, by its name without extension) leaves the
// room for the movie scene, which returns here with the focus on its button;
// a locked one answers "sysse_error" and shows the no-image picture.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/CommonUI.h"
#include "game/core/widgets/FocusAndCursor.h"

class MovieRoom : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Button>> Buttons;
    std::vector<std::string> filename;
    engine::SpritePtr noImage;
    engine::Ref<CommonUI> commonui_Show;
    engine::Ref<CommonUI> commonui_Hide;
    engine::Ref<SetFocusButton> setfocusbutton;
    // The movie button pressed last; kept across the movie scene.
    static inline int returnfocus = -1;

    static void SetReturnFocus(int focus) { returnfocus = focus; }
    static void SetMoviePlayerMode();
    // Marked 1 in the movie marks under `name` as it stands.
    static bool Marked(const std::string& name);

protected:
    void Awake() override;
    void Start() override;

private:
    void Unlocked(int i);
};

// Locks a control unless one of its ","-separated movies is marked.
class MovieRoom_AlreadyReadCheck : public engine::MonoBehaviour {
public:
    std::string filename;
    engine::SpritePtr noImage;
    engine::Ref<engine::Button> button;
    engine::Ref<CommonUI> commonui;

protected:
    void Awake() override;
};

// Shows how many entries of `filenames` have a marked movie.
class MovieRoom_AlreadyReadNumCheck : public engine::MonoBehaviour {
public:
    std::vector<std::string> filenames;

protected:
    void Awake() override;
};

namespace album {
void RegisterMovieRoomScene();
}  // namespace album
