#pragma once
// Keeps the selected row of a scrolling list in its view: when the keys or
// the pad select a row of the list's content that lies (partly) outside the
// view, the content moves just far enough to show it. Only a change of the
// selection moves it, so a list dragged away from the selection stays where
// it was left. Set on the object that carries the ScrollRect.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

class SelectionInView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ScrollRect> scroll;

    // Moves the content so that row lies in the view (nothing when it does).
    void Show(engine::GameObject* row);

protected:
    void LateUpdate() override;

private:
    const engine::GameObject* last_ = nullptr;  // compared, never followed
};
