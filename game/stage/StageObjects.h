#pragma once
// The story scene's objects beyond the picture and character layers: the
// icon and eye-catch parents ("RenderCanvas/Icon", "RenderCanvas/Effect"),
// the blackout over the stage and the material the stage pictures and the
// icon share. Found by name when the scene has them, made otherwise. The
// icon and eye-catch canvas sorts under the story canvas while the backlog,
// the menu, the controls help or the settings are open over the story.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "engine/ui/Canvas.h"

namespace stage {

struct StageObjects {
    engine::Ref<engine::GameObject> iconParent, effectParent;
    engine::Ref<engine::CanvasGroup> antenImageCanvasGroup;
    engine::MaterialPtr imageMaterial;
    engine::Ref<engine::GameObject> icon;  // the icon last shown

    // Needs the story canvas; false without it.
    bool Attach();
    bool live() const { return static_cast<bool>(iconParent) && static_cast<bool>(antenImageCanvasGroup); }
};

}  // namespace stage
