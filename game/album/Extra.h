#pragma once
// The extras menu: buttons to the scene replay room, the pad CG gallery and
// the movie and music rooms. A room left for the menu brings the focus back
// to the button that opened it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"

class ChangeCur;
class InputFunction;

class EXTRA : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Button>> returnFocusButtons;
    // The pad's cursor list over the buttons, the cancel query and the way back.
    engine::Ref<ChangeCur> cursor;
    engine::Ref<InputFunction> input;
    engine::Ref<engine::Button> back;
    // The button pressed last, kept across scenes until the menu's next first frame.
    static inline int returnfocus = -1;

    static void SetReturnFocus(int focus) { returnfocus = focus; }

protected:
    // After every start step, so a start focus does not take the selection back.
    void Update() override;

private:
    void FollowCursor();
    bool firstFrameDone_ = false;
    int shownFocus_ = -1;
};

namespace album {

// The rooms' way back to the extras menu: a button node for the room's
// canvas, and its binding once built.
engine::ui::Node ExtrasBackButton(engine::ui::Place place);
void WireExtrasBack(engine::GameObject* canvas);

void RegisterExtraScene();

}  // namespace album
