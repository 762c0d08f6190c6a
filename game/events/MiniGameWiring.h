#pragma once
// Small steps the mini-game and stress-check scene builders share: a button
// bound to a screen that may be gone by the time it is pressed, and a node
// that starts hidden.
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"

namespace events {

template <class Screen, class F>
void OnClick(engine::Button* b, engine::Ref<Screen> self, F handler) {
    if (b)
        b->onClick.AddListener([self, handler] {
            if (self) handler(*self.get());
        });
}

inline engine::ui::Node Hidden(engine::ui::Node node) {
    node.active = false;
    return node;
}

}  // namespace events
