#pragma once
// A named set of sprites, cut from one texture or gathered from a folder of images.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"

namespace engine {

struct NamedRect {
    std::string name;
    Rect rect;  // pixels, y up from the bottom row
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;
    SpriteBorder padding;  // clear pixels cut off around rect (Sprite::padding)
};

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    explicit SpriteAtlas(std::string atlasName) : name(std::move(atlasName)) {}

    static std::shared_ptr<SpriteAtlas> FromRects(const std::string& name, TexturePtr texture,
                                                  const std::vector<NamedRect>& rects, float pixelsPerUnit = 100.0f);
    // Every .png/.jpg file of the folder becomes a sprite named by its stem;
    // files that do not decode are logged and left out.
    static std::shared_ptr<SpriteAtlas> FromFolder(const std::string& folder, float pixelsPerUnit = 100.0f);

    std::string name;

    void Add(SpritePtr sprite);
    SpritePtr GetSprite(const std::string& spriteName) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // In name order.
    std::vector<SpritePtr> GetSprites() const;

private:
    std::map<std::string, SpritePtr> sprites_;
};

using SpriteAtlasPtr = std::shared_ptr<SpriteAtlas>;

}  // namespace engine
