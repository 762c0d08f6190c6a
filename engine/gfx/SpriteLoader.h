#pragma once
// Loading textures and sprites from the built-in store and from asset bundles.
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

class AssetBundle;

// "path/without/ext" in the built-in resource store, tried as .png then .jpg.
// nullptr when missing or damaged (logged). Decoded pictures are shared
// through the picture cache: treat their pixels as read-only.
TexturePtr LoadTextureResource(const std::string& path);
SpritePtr LoadSpriteResource(const std::string& path);

// An entry of a bundle by bare name.
TexturePtr LoadTexture(AssetBundle& bundle, const std::string& bareName);
SpritePtr LoadSprite(AssetBundle& bundle, const std::string& bareName);

// Start decoding what the loads above would return, off the frame; false
// when there is no such picture.
bool DecodeResourceAhead(const std::string& path);
bool DecodeAhead(AssetBundle& bundle, const std::string& bareName);

}  // namespace engine
