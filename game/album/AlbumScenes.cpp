#include "game/album/AlbumScenes.h"

#include "game/album/CGGallery.h"
#include "game/album/Extra.h"
#include "game/album/MovieRoom.h"
#include "game/album/MovieScene.h"
#include "game/album/MusicRoom.h"
#include "game/album/PadCGGallery.h"
#include "game/album/SceneReplayRoom.h"
#include "game/album/SelectCharacter.h"
#include "game/album/StoryAlbum.h"
#include "game/album/StoryManager.h"
#include "game/album/StoryRoads.h"
#include "game/album/VoiceAlbum.h"
#include "game/ui/PointUpNotice.h"

namespace album {

void RegisterAlbumScenes() {
    // The hub creates the affection notice after a story.
    ui::RegisterPointUpNoticeTemplates();
    RegisterStoryHubScenes();
    RegisterSelectCharacterScene();
    // The mission notice, the route choice, the prologue's end and the character list.
    RegisterStoryRoadScenes();
    // The extras menu, its rooms and the movie scene they share.
    RegisterExtraScene();
    RegisterMovieScene();
    RegisterMovieRoomScene();
    RegisterMusicRoomScene();
    RegisterVoiceAlbumScene();
    // The story album, the still galleries and the replay room.
    RegisterImageAlbumScene();
    RegisterSceneReplayRoomScene();
    RegisterScenarioAlbumScene();
    RegisterPadCGGalleryScene();
}

}  // namespace album
