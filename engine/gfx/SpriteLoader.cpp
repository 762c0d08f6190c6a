#include "engine/gfx/SpriteLoader.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

TexturePtr LoadTextureResource(const std::string& path) {
    static const std::vector<std::string> kImageExtensions = {".png", ".jpg", ".jpeg"};
    auto file = Resources::FindFile(path, kImageExtensions);
    if (!file) {
        Log::Warning("LoadTextureResource: no picture at " + path);
        return nullptr;
    }
    auto texture = Texture::FromFile(*file);
    if (texture) texture->name = Files::Stem(path);
    return texture;
}

SpritePtr LoadSpriteResource(const std::string& path) {
    auto sprite = Sprite::Create(LoadTextureResource(path));
    if (sprite) sprite->name = Files::Stem(path);
    return sprite;
}

}  // namespace engine
