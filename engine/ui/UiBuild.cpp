/*
 * Builds a centre-anchored object through the widget-tree builder and, separately, adds an image
 * to an existing object.
 */
#include "engine/ui/UiBuild.h"

#include "engine/ui/WidgetTree.h"

namespace engine::UiBuild {

// parent is dereferenced, so it must not be null.
GameObject* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    return ui::Build({.name = name, .place = {ui::Anchor::Center, pos, size}}, parent->transform());
}

Image* AddImage(GameObject* go, Color color, bool raycastTarget) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

}  // namespace engine::UiBuild
