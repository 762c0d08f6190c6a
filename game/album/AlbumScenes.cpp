#include "game/album/AlbumScenes.h"

namespace album {

void RegisterAlbumScenes() {}

}  // namespace album
