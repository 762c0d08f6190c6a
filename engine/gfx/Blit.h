#pragma once
// Draws a texture over the whole of a render target through a material (the
// material's shader sees the source as its texel). The drawing goes to a
// scratch target that replaces the target's pixels only at the end, so the
// source or any texture of the material may be the target itself.
#include <memory>

#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"

namespace engine {

void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& target, const Material& material);

}  // namespace engine
