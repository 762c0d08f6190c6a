#pragma once
// Where the stage's pictures come from. A player's build (preview mode
// BuildIn) reads the asset archives by category, then the built-in resource
// store; the preview modes put the preview server and the local development
// folders first (WebPreViewScript).
#include <string>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace stage {

// At most one is set: a texture from the preview server or a local file, a
// sprite from an archive or the built-in store. Neither: not found.
struct Texture2D_Sprite {
    engine::TexturePtr texture;
    engine::SpritePtr sprite;
};

// Background: each source with the name carrying the time of day, then the plain name.
Texture2D_Sprite GetTexture2D_Sprite_BG(const std::string& filename, const std::string& filename_whithout_stagetime);
Texture2D_Sprite GetTexture2D_Sprite_CG(const std::string& filename);
// Cut-in: the CG sources, but built-in "cutin/" instead of "cg/".
Texture2D_Sprite GetTexture2D_Sprite_Cutin(const std::string& filename);

// The getters' result ready to show: a texture becomes a sprite over all of
// it with pivot (0, 0). Null when no source holds it.
engine::SpritePtr BackgroundPicture(const std::string& withTime, const std::string& plain);
engine::SpritePtr CGPicture(const std::string& name);
engine::SpritePtr CutinPicture(const std::string& name);

// A picture tag's " hide" or " delete"; its picture: the file value, else the storage value.
bool HidesPicture(const std::string& line);
std::string PictureTagFile(const std::string& line);
// The line names the stage: "[" + name + " " or "[" + name + "]".
bool NamesStage(const std::string& line, const std::string& name);

// The same pictures decoded off the frame for a later lookup, in a player's
// build (the preview modes ask their servers and folders first).
void DecodeBackgroundAhead(const std::string& withTime, const std::string& plain);
void DecodeCGAhead(const std::string& name);
void DecodeCutinAhead(const std::string& name);

}  // namespace stage
