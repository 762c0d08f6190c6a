/*
 * Fills an atlas either by cutting rectangles from one texture or by loading each picture in a
 * folder as its own sprite. Both ways go through Add, which files sprites under their name, and
 * both return an atlas even when nothing could be loaded, so callers get an empty one and not
 * null. A picture that fails is skipped and the rest still go in.
 */
#include "engine/gfx/SpriteAtlas.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromRects(const std::string& name, TexturePtr texture,
                                                    const std::vector<NamedRect>& rects, float pixelsPerUnit) {
    auto atlas = std::make_shared<SpriteAtlas>(name);
    if (!texture) {
        Log::Error("SpriteAtlas " + name + ": no texture");
        return atlas;
    }
    for (const auto& r : rects) {
        auto sprite = Sprite::Create(texture, r.rect, r.pivot, pixelsPerUnit, r.border);
        if (!sprite) {
            Log::Warning("SpriteAtlas " + name + ": sprite " + r.name + " lies outside the texture");
            continue;
        }
        // Create named the sprite after the texture; its own name must be set before Add, which
        // uses it as the key.
        sprite->name = r.name;
        sprite->padding = r.padding;
        atlas->Add(sprite);
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromFolder(const std::string& folder, float pixelsPerUnit) {
    auto atlas = std::make_shared<SpriteAtlas>(Files::FileName(folder));
    for (const auto& entry : Files::List(folder)) {
        std::string ext = Files::Extension(entry);
        // Taking unsigned char matters because tolower is undefined for negative char values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
        auto texture = Texture::FromFile(Files::Join(folder, entry));
        if (!texture) continue;
        auto sprite = Sprite::Create(texture);
        if (!sprite) continue;
        // The short Create leaves the default of 100, so the wanted scale is set afterwards.
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->name = Files::Stem(entry);
        atlas->Add(sprite);
    }
    return atlas;
}

void SpriteAtlas::Add(SpritePtr sprite) {
    // A later sprite with the same name replaces the earlier one, as a.png and a.jpg in one folder
    // would. The key is fixed here, so renaming a sprite afterwards does not change how it is
    // found.
    if (sprite) sprites_[sprite->name] = std::move(sprite);
}

SpritePtr SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<SpritePtr> SpriteAtlas::GetSprites() const {
    std::vector<SpritePtr> out;
    out.reserve(sprites_.size());
    for (const auto& [n, s] : sprites_) out.push_back(s);
    return out;
}

}  // namespace engine
