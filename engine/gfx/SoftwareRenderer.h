#pragma once
// Renderer that rasterises on the CPU into a Texture; needs no display.
//
// Into a render texture of its own caller's (which others read at any time)
// each quad is drawn as it comes. Into its own frame quads are kept until
// the frame is read (EndFrame, frame(), PixelAt) and
// then drawn in horizontal bands on the band workers; each band draws every
// quad's rows exactly as one pass would. Only the rows where this frame's
// quads differ from the last frame's are drawn again, and the clear colour
// goes only where no opaque picture covers the frame. Shaders run on the
// band threads and must only read.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gfx/Rasterizer.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer();
    // Draws into the given render texture instead of an own frame, each quad at once.
    explicit SoftwareRenderer(std::shared_ptr<RenderTexture> target);
    // Draws what is still kept: a frame never ended still reaches its target.
    ~SoftwareRenderer() override;
    SoftwareRenderer(SoftwareRenderer&&) = default;
    SoftwareRenderer& operator=(SoftwareRenderer&&) = default;

    void BeginFrame(int width, int height, Color clear) override;
    void EndFrame() override { Draw(); }
    void DrawQuad(const QuadDraw& quad) override;

    // The frame being drawn (also the finished one after EndFrame).
    const Texture& frame() const override;
    // For writing into the frame; the next frame is then drawn whole.
    Texture& mutableFrame();
    // Canvas-space read (y up from the bottom) for checks.
    Color PixelAt(int x, int y) const { return frame().GetPixelBottomUp(x, y); }

    // At most this many bands drawn at once (1: all on the calling thread).
    void SetMostBands(int n) { mostBands_ = n < 1 ? 1 : n; }
    // The next frame is drawn whole, as if nothing had been shown before.
    void RedrawAll() { shownValid_ = false; }
    // The canvas rows this frame changed so far (empty: the last frame's
    // pixels stand), and the quads drawn for it.
    Rasterizer::Rows changedRows() const;
    long drawnQuads() const;

private:
    struct Op {
        QuadDraw quad;
        Rect clip;
        uint64_t textureRevision = 0, materialStamp = 0;
        Rasterizer::Rows rows;
        bool operator==(const Op& o) const;
    };
    void Draw() const;
    Rasterizer::Rows Damage() const;
    void Raster(Rasterizer::Rows damage) const;

    std::shared_ptr<Texture> target_;
    bool kept_ = true;  // quads are kept until the frame is read
    std::vector<uint8_t> rowScratch_;  // for quads drawn at once
    Color clear_ = Color::black();
    int mostBands_ = 1 << 10;
    // This frame's quads, and what keeps their pictures alive until drawn.
    mutable std::vector<Op> ops_;
    mutable std::vector<std::shared_ptr<const void>> holds_;
    mutable bool pending_ = false;
    // The quads, size and clear colour that made the target's pixels.
    mutable std::vector<Op> shown_;
    mutable bool shownValid_ = false;
    mutable int shownWidth_ = 0, shownHeight_ = 0;
    mutable Color shownClear_;
    mutable uint64_t shownRevision_ = 0;
    mutable Rasterizer::Rows changed_;
    mutable long drawn_ = 0;
    mutable std::vector<std::vector<uint8_t>> scratch_;  // a row of source pixels for each band
};

}  // namespace engine
