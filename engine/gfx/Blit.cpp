/*
 * Draws the source as one quad in a software-rendered frame the size of the target, then copies
 * that frame over; a missing source or empty target does nothing.
 */
#include "engine/gfx/Blit.h"

#include "engine/gfx/SoftwareRenderer.h"

namespace engine {

void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& target, const Material& material) {
    if (!source || !target || target->empty()) return;
    auto scratch = RenderTexture::Create(target->width(), target->height());
    SoftwareRenderer renderer(scratch);
    // Starting from clear keeps the target's old pixels from showing through.
    renderer.BeginFrame(target->width(), target->height(), Color::clear());
    renderer.DrawTexture(
        *source, CornersOf(Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()))), {},
        Color::white(), &material);
    renderer.EndFrame();
    target->CopyFrom(*scratch);
}

}  // namespace engine
