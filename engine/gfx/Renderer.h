#pragma once
// Drawing interface used by the canvas: quads, 9-slices, fills, rectangle masks.
//
// Coordinates are canvas pixels with y up from the bottom edge of the frame
// (the way RectTransform::GetWorldCorners reports them). Texture source
// rects are texture pixels with y up from the bottom row.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

// Corners in the order bottom-left, top-left, top-right, bottom-right.
using QuadCorners = std::array<Vector2, 4>;

QuadCorners CornersOf(Rect r);

struct QuadDraw {
    QuadCorners corners{};
    const Texture* texture = nullptr;  // nullptr: solid tint
    Rect source;  // texture pixels; empty: whole texture
    Color tint = Color::white();
    const Material* material = nullptr;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(int width, int height, Color clear) = 0;
    virtual void EndFrame() = 0;
    virtual void DrawQuad(const QuadDraw& quad) = 0;

    // Masks: each push intersects with the current mask (a rotated mask
    // clips by its bounding rectangle). Pop restores the previous one.
    void PushClipRect(Rect r);
    void PushClipQuad(const QuadCorners& corners);
    void PopClip();
    int clipDepth() const { return static_cast<int>(clips_.size()); }
    // The active mask, or the whole frame when there is none.
    Rect currentClip() const;

    int width() const { return width_; }
    int height() const { return height_; }

    // Conveniences built on DrawQuad.
    void FillRect(Rect r, Color c);
    void DrawTexture(const Texture& texture, const QuadCorners& corners, Rect source = {}, Color tint = Color::white(),
                     const Material* material = nullptr);
    // Whole sprite into corners (no slicing).
    void DrawSprite(const Sprite& sprite, const QuadCorners& corners, Color tint = Color::white(),
                    const Material* material = nullptr);
    // 9-slice: corners keep their pixel size (shrunk evenly when the target
    // is smaller than the borders), edges stretch along one axis, the centre
    // along both. fillCenter false leaves the middle out.
    void DrawSliced(const Sprite& sprite, Rect target, Color tint = Color::white(), const Material* material = nullptr,
                    bool fillCenter = true);

    // The last finished frame, for captures; empty when the backend has none.
    virtual const Texture& frame() const = 0;
    bool SaveFramePng(const std::string& path) const;

protected:
    void ResetClips(int width, int height);
    int width_ = 0;
    int height_ = 0;

private:
    std::vector<Rect> clips_;
};

}  // namespace engine
