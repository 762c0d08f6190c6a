/*
 * Builds sprites as checked rectangles over a shared texture. The rectangle is cut to the texture
 * and the borders are cut to what remains, so a sprite from here has a positive size and borders
 * that fit. The short form passes the whole texture through the same checks, so an empty texture
 * gives nullptr.
 */
#include "engine/gfx/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) return nullptr;
    float x0 = std::max(0.0f, rect.x), y0 = std::max(0.0f, rect.y);
    float x1 = std::min(static_cast<float>(texture->width()), rect.xMax());
    float y1 = std::min(static_cast<float>(texture->height()), rect.yMax());
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = {x0, y0, x1 - x0, y1 - y0};
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    // Borders larger than the sprite would overlap; keep each pair inside it.
    float w = s->rect.width, h = s->rect.height;
    // Left and bottom win: with width 10, left 8 and right 5, left stays 8 and right becomes 2.
    border.left = std::clamp(border.left, 0.0f, w);
    border.right = std::clamp(border.right, 0.0f, w - border.left);
    border.bottom = std::clamp(border.bottom, 0.0f, h);
    border.top = std::clamp(border.top, 0.0f, h - border.bottom);
    s->border = border;
    s->name = s->texture->name;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
    if (!texture) return nullptr;
    // The size is read before the pointer is moved away in the next statement.
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole);
}

}  // namespace engine
