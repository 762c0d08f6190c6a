#pragma once
// The picture layers of the story stage, made under the scene's transition
// layer ("_UITransition") from a widget tree: each layer has its "_prev" twin
// beneath it. The story scene's own "bgimage" is taken over when it exists.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace stage {

inline constexpr int kCutinLayers = 3;

struct StageLayers {
    using ImageRef = engine::Ref<engine::Image>;
    ImageRef bgimage, bgimage_prev, cgimage, cgimage_prev, efimage, efimage_prev;
    std::vector<engine::Ref<engine::GameObject>> cutinlayer;
    std::vector<ImageRef> cutinimage, cutinimage_prev;
    engine::Ref<engine::GameObject> uiTransition, cameraLayer;

    // Finds the scene's layers and makes the missing ones; false when the
    // story scene has no transition layer (nothing is made then).
    bool Attach();
    // Still attached to a live scene.
    bool live() const { return static_cast<bool>(uiTransition) && static_cast<bool>(bgimage); }
};

}  // namespace stage
