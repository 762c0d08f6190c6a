#include "engine/gfx/SpriteLoader.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/AssetBundle.h"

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

TexturePtr LoadTexture(AssetBundle& bundle, const std::string& bareName) {
    auto bytes = bundle.LoadBytes(bareName);
    if (!bytes) return nullptr;  // the bundle has logged why
    auto texture = Texture::FromBytes(*bytes, bareName);
    if (!texture)
        Log::Error("LoadTexture: " + bundle.EntryPath(bareName) + " in " + bundle.name() + " is not a picture");
    return texture;
}

SpritePtr LoadSprite(AssetBundle& bundle, const std::string& bareName) {
    auto sprite = Sprite::Create(LoadTexture(bundle, bareName));
    if (sprite) sprite->name = bareName;
    return sprite;
}

}  // namespace engine
