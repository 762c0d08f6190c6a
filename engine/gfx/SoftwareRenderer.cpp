#include "engine/gfx/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Rasterizer.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer() : target_(std::make_shared<Texture>()) { target_->name = "Frame"; }

SoftwareRenderer::SoftwareRenderer(std::shared_ptr<RenderTexture> target)
    : target_(target ? std::shared_ptr<Texture>(std::move(target)) : std::make_shared<Texture>()) {}

void SoftwareRenderer::BeginFrame(int width, int height, Color clear) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (target_->width() != width || target_->height() != height)
        target_->Resize(width, height, clear);
    else
        target_->Fill(clear);
    ResetClips(width, height);
}

void SoftwareRenderer::DrawQuad(const QuadDraw& q) { Rasterizer::DrawQuad(*target_, q, currentClip(), scratch_); }

}  // namespace engine
