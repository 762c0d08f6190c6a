#pragma once
// Pictures from the preview server, "file://" addresses, files and bytes;
// address fetches wait on the calling thread (preview modes only). Nothing is
// cached: every call decodes anew.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

class GetTexture2DorSprite {
public:
    GetTexture2DorSprite() = delete;

    // Null on an HTTP or network error, or bytes that are not PNG or JPEG.
    static engine::TexturePtr Texture2DFromWebRequest(const std::string& url);
    // With an extension, the address itself; without one, ".png", ".jpg", then ".jpeg".
    static engine::TexturePtr Texture2DFromWebRequestAutoExtention(const std::string& url);
    static engine::TexturePtr Texture2DFromFile(const std::string& path);
    static engine::TexturePtr Texture2DFromBinary(const std::vector<uint8_t>& bytes);
    // The whole texture, pivot (0, 0); null for no texture.
    static engine::SpritePtr SpriteFromTexture2D(const engine::TexturePtr& texture);

    static engine::SpritePtr SpriteFromWebRequest(const std::string& url);
    static engine::SpritePtr SpriteFromWebRequestAutoExtention(const std::string& url);
    static engine::SpritePtr SpriteFromFile(const std::string& path);
    static engine::SpritePtr SpriteFromBinary(const std::vector<uint8_t>& bytes);
};
