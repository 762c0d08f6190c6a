#pragma once
// The story selection and album screens, registered by the program at start-up.
namespace album {

void RegisterAlbumScenes();

}  // namespace album
