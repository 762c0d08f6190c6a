#pragma once
// A rectangle of a texture with pivot, 9-slice border and pixels-per-unit.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace engine {

// left, bottom, right, top insets in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
public:
    // rect is in texture pixels with y counted up from the bottom row; it is
    // clipped to the texture. nullptr when the texture is null or the rect empty.
    static std::shared_ptr<Sprite> Create(TexturePtr texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(TexturePtr texture);

    std::string name;
    TexturePtr texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    // Clear pixels cut off the picture around rect when it was packed: the
    // picture is rect grown by these, and draws as if it were still whole.
    SpriteBorder padding;
    float pixelsPerUnit = 100.0f;

    // The whole picture in texture pixels (it may reach past the texture).
    Rect paddedRect() const {
        return {rect.x - padding.left, rect.y - padding.bottom, rect.width + padding.left + padding.right,
                rect.height + padding.bottom + padding.top};
    }
    // Size in pixels of the whole picture, used for native size.
    Vector2 size() const {
        const Rect whole = paddedRect();
        return {whole.width, whole.height};
    }
    bool hasBorder() const { return border.any(); }
    bool trimmed() const { return padding.any(); }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
