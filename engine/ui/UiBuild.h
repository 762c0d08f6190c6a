#pragma once
// The two single-object builders the UI test helpers use, on the widget-tree
// builder. Screens declare their widgets as trees (WidgetTree.h) instead.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::UiBuild {

// A child of parent whose centre sits at pos from the parent's centre.
GameObject* Rect(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size);
Image* AddImage(GameObject* go, Color color, bool raycastTarget = true);

}  // namespace engine::UiBuild
