#pragma once
// The widget templates "Prefab/ADV/<class name>", declared as widget trees
// in plain shapes and colours, and the extension's layers in the story scene.
#include "engine/core/GameObject.h"

class ADVManagerEx;

namespace investigation {

// Registers every "Prefab/ADV/..." template (idempotent).
void RegisterADVTemplates();

// Builds the extension's canvas (image layer, touch layer, choice, pop-up
// and guide parents, the place-move control and the place list) as a root
// of the active scene and sets the scene fields of `ex`. Returns the canvas.
engine::GameObject* BuildADVLayers(ADVManagerEx* ex);

// The icon and choice templates, and the item-list and equip/craft windows
// on the canvas.
void RegisterItemTemplates();
void BuildItemWindows(engine::GameObject* canvas, ADVManagerEx* ex);

}  // namespace investigation
