#pragma once
// Where the stage's pictures come from in a player's build: the asset
// archives by category, then the built-in resource store.
#include <string>

#include "engine/gfx/Sprite.h"

namespace stage {

// Background: archive "bg" by the stem of each candidate, then the built-in
// "bg/" + stem of each. Null when no source holds it.
engine::SpritePtr BackgroundPicture(const std::string& withTime, const std::string& plain);
// CG: archive "cg", then built-in "cg/" + stem.
engine::SpritePtr CGPicture(const std::string& name);
// Cut-in: archive "cg", then built-in "cutin/" + stem (never "cg/").
engine::SpritePtr CutinPicture(const std::string& name);

}  // namespace stage
