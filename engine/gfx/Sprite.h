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
    float pixelsPerUnit = 100.0f;

    // Size in pixels (rect size), used for native size.
    Vector2 size() const { return {rect.width, rect.height}; }
    bool hasBorder() const { return border.any(); }
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
