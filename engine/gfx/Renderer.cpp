/*
 * Turns fills, textures, sprites and nine-slices into QuadDraw records for the backend's virtual
 * DrawQuad, and keeps the stack of clip rectangles. Sprites and slices work out corner and source
 * rectangles and pass through DrawTexture, while FillRect goes straight to DrawQuad. None of these
 * helpers cuts its quads to the mask; they leave currentClip for others to read. ResetClips has to
 * set the frame size first, because an empty stack means the whole frame.
 */
#include "engine/gfx/Renderer.h"

#include <algorithm>

#include "engine/gfx/ImageCodec.h"

namespace engine {

QuadCorners CornersOf(Rect r) {
    return {Vector2{r.x, r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.y}};
}

namespace {
// Rectangles that don't meet give zero size, never a negative one: x spans 0..10 and 20..25 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void Renderer::ResetClips(int width, int height) {
    width_ = width;
    height_ = height;
    clips_.clear();
}

Rect Renderer::currentClip() const {
    Rect whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return clips_.empty() ? whole : clips_.back();
}

// Each entry is stored already cut by the ones below it, so the top alone is the full mask and a
// pop needs no recomputing.
void Renderer::PushClipRect(Rect r) { clips_.push_back(Intersect(currentClip(), r)); }

void Renderer::PushClipQuad(const QuadCorners& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    PushClipRect({x0, y0, x1 - x0, y1 - y0});
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::FillRect(Rect r, Color c) {
    QuadDraw q;
    q.corners = CornersOf(r);
    q.tint = c;
    DrawQuad(q);
}

void Renderer::DrawTexture(const Texture& texture, const QuadCorners& corners, Rect source, Color tint,
                           const Material* material) {
    texture.Realize();
    QuadDraw q;
    q.corners = corners;
    // The quad holds a pointer, not a copy, so the texture must live as long as the backend uses
    // the quad.
    q.texture = &texture;
    q.source = source;
    q.tint = tint;
    q.material = material;
    DrawQuad(q);
}

void Renderer::DrawSprite(const Sprite& sprite, const QuadCorners& corners, Color tint, const Material* material) {
    if (!sprite.texture) return;
    if (!sprite.trimmed()) {
        DrawTexture(*sprite.texture, corners, sprite.rect, tint, material);
        return;
    }
    // The corners frame the whole picture; its pixels lie in the part over rect.
    const Rect whole = sprite.paddedRect();
    if (whole.width <= 0 || whole.height <= 0) return;
    // Padding becomes fractions of the whole picture: 100 wide with 10 left and 20 right gives u0
    // = 0.1 and u1 = 0.8.
    const float u0 = sprite.padding.left / whole.width, u1 = 1 - sprite.padding.right / whole.width;
    const float v0 = sprite.padding.bottom / whole.height, v1 = 1 - sprite.padding.top / whole.height;
    const Vector2 across = corners[3] - corners[0], up = corners[1] - corners[0];
    // Stepping along the quad's own edges keeps rotated and skewed sprites right; the top-right
    // corner is never read, so the corners must form a parallelogram.
    auto at = [&](float u, float v) { return corners[0] + across * u + up * v; };
    DrawTexture(*sprite.texture, {at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)}, sprite.rect, tint, material);
}

void Renderer::DrawSliced(const Sprite& sprite, Rect target, Color tint, const Material* material, bool fillCenter) {
    if (!sprite.texture || target.width <= 0 || target.height <= 0) return;
    const Rect& s = sprite.rect;
    const SpriteBorder& b = sprite.border;
    // Borders wider than the target shrink together so the corners still meet.
    float sx = b.left + b.right > target.width ? target.width / (b.left + b.right) : 1.0f;
    // Two borders of 30 in a height of 40 scale by 2/3 to 20 each, leaving the middle row empty.
    float sy = b.bottom + b.top > target.height ? target.height / (b.bottom + b.top) : 1.0f;
    const float dx[4] = {target.x, target.x + b.left * sx, target.xMax() - b.right * sx, target.xMax()};
    const float dy[4] = {target.y, target.y + b.bottom * sy, target.yMax() - b.top * sy, target.yMax()};
    // The source cuts keep the full border sizes, so a shrunk corner still shows its whole
    // picture.
    const float ux[4] = {s.x, s.x + b.left, s.xMax() - b.right, s.xMax()};
    const float uy[4] = {s.y, s.y + b.bottom, s.yMax() - b.top, s.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) continue;
            Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            Rect src{ux[col], uy[row], ux[col + 1] - ux[col], uy[row + 1] - uy[row]};
            // An empty source would be read as the whole texture, so such cells must be skipped
            // here.
            if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) continue;
            DrawTexture(*sprite.texture, CornersOf(dst), src, tint, material);
        }
    }
}

bool Renderer::SaveFramePng(const std::string& path) const { return ImageCodec::SavePng(frame(), path); }

}  // namespace engine
