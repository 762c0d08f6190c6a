/*
 * Turns pictures from a web address, a file or raw bytes into textures, and wraps a texture in a
 * sprite that covers all of it. Each sprite loader hands the result of its texture loader straight
 * to SpriteFromTexture2D, so a failed load travels on as null and comes out as a null sprite. The
 * calls share no state and can be made in any order.
 */
#include "game/assets/GetTexture2DorSprite.h"

#include "engine/core/Files.h"
#include "game/assets/BlockingFetch.h"

engine::TexturePtr GetTexture2DorSprite::Texture2DFromWebRequest(const std::string& url) {
    auto body = preview::FetchBlocking(url);
    if (!body) return nullptr;
    // Decoded under its address, so a picture that is neither PNG nor JPEG is logged by name.
    auto texture = engine::Texture::FromBytes(*body, url);
    // SpriteFromTexture2D copies this name on to the sprite.
    if (texture) texture->name = engine::Files::Stem(url);
    return texture;
}

engine::TexturePtr GetTexture2DorSprite::Texture2DFromWebRequestAutoExtention(const std::string& url) {
    if (preview::HasExtension(url)) return Texture2DFromWebRequest(url);
    // Any failure moves on to the next extension, so an address with no picture costs three
    // blocking fetches before null comes back.
    for (const char* extension : {".png", ".jpg", ".jpeg"})
        if (auto texture = Texture2DFromWebRequest(url + extension)) return texture;
    return nullptr;
}

engine::TexturePtr GetTexture2DorSprite::Texture2DFromFile(const std::string& path) {
    if (!engine::Files::Exists(path)) return nullptr;
    return engine::Texture::FromFile(path);
}

engine::TexturePtr GetTexture2DorSprite::Texture2DFromBinary(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return nullptr;
    return engine::Texture::FromBytes(bytes);
}

engine::SpritePtr GetTexture2DorSprite::SpriteFromTexture2D(const engine::TexturePtr& texture) {
    // A texture without pixels would give a sprite of zero size, so it counts as no texture.
    if (!texture || texture->empty()) return nullptr;
    auto sprite = engine::Sprite::Create(
        texture, engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        engine::Vector2{0.0f, 0.0f});
    if (sprite) sprite->name = texture->name;
    return sprite;
}

engine::SpritePtr GetTexture2DorSprite::SpriteFromWebRequest(const std::string& url) {
    return SpriteFromTexture2D(Texture2DFromWebRequest(url));
}
engine::SpritePtr GetTexture2DorSprite::SpriteFromWebRequestAutoExtention(const std::string& url) {
    return SpriteFromTexture2D(Texture2DFromWebRequestAutoExtention(url));
}
engine::SpritePtr GetTexture2DorSprite::SpriteFromFile(const std::string& path) {
    return SpriteFromTexture2D(Texture2DFromFile(path));
}
engine::SpritePtr GetTexture2DorSprite::SpriteFromBinary(const std::vector<uint8_t>& bytes) {
    return SpriteFromTexture2D(Texture2DFromBinary(bytes));
}
