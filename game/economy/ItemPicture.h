#pragma once
// Item pictures by the file name of a picture path: the language's interface
// atlas first, then the built-in one; with neither, no picture.
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

namespace economy {

// "present/gem_01.png" -> "gem_01".
std::string PictureName(const std::string& path);
engine::SpritePtr ItemSprite(const std::string& path);
// Sets the image's sprite (none when the picture is not found).
void SetItemPicture(engine::Image* image, const std::string& path);

}  // namespace economy
