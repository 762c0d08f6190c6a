#include "engine/gfx/Blit.h"

#include "engine/gfx/SoftwareRenderer.h"

namespace engine {

void Blit(const TexturePtr& source, const std::shared_ptr<RenderTexture>& target, const Material& material) {
    if (!source || !target || target->empty()) return;
    TexturePtr from = source;
    if (source.get() == target.get()) from = std::make_shared<Texture>(*source);
    SoftwareRenderer renderer(target);
    renderer.BeginFrame(target->width(), target->height(), Color::clear());
    renderer.DrawTexture(
        *from, CornersOf(Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()))), {},
        Color::white(), &material);
    renderer.EndFrame();
}

}  // namespace engine
