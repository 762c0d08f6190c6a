#pragma once
// Renderer that rasterises on the CPU into a Texture; needs no display.
#include <memory>
#include <vector>

#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer();
    // Draws into the given render texture instead of an own frame.
    explicit SoftwareRenderer(std::shared_ptr<RenderTexture> target);

    void BeginFrame(int width, int height, Color clear) override;
    void EndFrame() override {}
    void DrawQuad(const QuadDraw& quad) override;

    // The frame being drawn (also the finished one after EndFrame).
    const Texture& frame() const override { return *target_; }
    Texture& mutableFrame() { return *target_; }
    // Canvas-space read (y up from the bottom) for checks.
    Color PixelAt(int x, int y) const { return target_->GetPixelBottomUp(x, y); }

private:
    std::shared_ptr<Texture> target_;
    std::vector<uint8_t> scratch_;  // one row of source pixels, kept between quads
};

}  // namespace engine
