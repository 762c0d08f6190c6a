#pragma once
// Picture slots a player would see blank: an image that is there to show a
// picture (marked as a picture slot; named as one: an icon, a thumbnail, a
// banner, a character's image; or a square of an icon's size with nothing
// in it) drawn with no picture at all, or with a plain fill of one colour
// standing in for one. A frame that holds a real picture and a badge with a
// text of its own are not blank; a control's own look (its background, a
// toggle's mark), a bar and a see-through highlight are no slots. A card
// beside a twin of its size that shows a picture of its own, with none in
// it, has its picture slot missing. Each
// fault is one line naming the object and why.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"

namespace tour {

// Every such blank slot that is shown on the screen, below `within` when given.
std::vector<std::string> BlankPictures(const engine::GameObject* within = nullptr);

// Whether a name says the object shows a picture ("ItemIcon", "Thumbnail", "Image").
bool NamesAPicture(const std::string& name);
// Whether the sprite's pixels are one colour throughout (a stand-in fill).
bool PlainFill(const engine::Sprite& sprite);

}  // namespace tour
