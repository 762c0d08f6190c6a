#pragma once
// Draws a texture over the whole of a render target through a material (the
// material's shader sees the source as its texel). Source and target may be
// the same texture: the source is read from a copy then.
#include <memory>

#include "engine/gfx/Material.h"
#include "engine/gfx/RenderTexture.h"

namespace engine {

void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& target, const Material& material);

}  // namespace engine
