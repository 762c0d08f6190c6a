#pragma once
// The built-in CPU shaders: plain, rule transition and alpha overlay.
#include <memory>

#include "engine/gfx/Material.h"

namespace engine::Shaders {

// texel * tint * "_Color".
Color Default(const ShaderInput& in);

// Rule transition. The quad's texture (the new picture) shows where the
// rule value ("_MaskTex", red channel) is below the progress "_AlphaRange",
// with a soft edge "_Vague" wide (0..1, default 0.1); progress 0 shows none
// of it, 1 all of it. Without a rule it cross-fades by the progress.
// "_Color" (with its alpha) is mixed over the result.
Color RuleTransition(const ShaderInput& in);

// Alpha overlay: shows "_PrevTex" over the quad (falling back to the
// quad's own texture) times tint; transparent when neither is there.
Color AlphaOverlay(const ShaderInput& in);

MaterialPtr MakeDefaultMaterial();
MaterialPtr MakeRuleTransitionMaterial();  // "_AlphaRange" 0, "_Vague" 0.1, "_Color" clear
MaterialPtr MakeAlphaOverlayMaterial();  // named "AlphaTransition"

}  // namespace engine::Shaders
