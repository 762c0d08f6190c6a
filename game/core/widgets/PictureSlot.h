#pragma once
// An image that is there to show a picture (a banner, an item, a card, a
// place): drawn without one it would be a white box, so the screen checks
// look for these marks and count an empty one as a fault.
#include <initializer_list>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTree.h"

class PictureSlot : public engine::Component {};

inline void MarkPictureSlot(engine::GameObject* go) {
    if (go && !go->GetComponent<PictureSlot>()) go->AddComponent<PictureSlot>();
}

// The slots of a built tree, by path; a path the tree lacks is logged by the binder.
inline void MarkPictureSlots(const engine::ui::Binder& bind, std::initializer_list<std::string_view> paths) {
    for (std::string_view path : paths) MarkPictureSlot(bind.Object(path));
}
