#include "game/album/AlbumScenes.h"

#include "game/album/MovieRoom.h"
#include "game/album/MovieScene.h"
#include "game/album/MusicRoom.h"
#include "game/album/SelectCharacter.h"
#include "game/album/StoryManager.h"
#include "game/album/VoiceAlbum.h"
#include "game/ui/PointUpNotice.h"

namespace album {

void RegisterAlbumScenes() {
    // The hub creates the affection notice after a story.
    ui::RegisterPointUpNoticeTemplates();
    RegisterStoryHubScenes();
    RegisterSelectCharacterScene();
    // The extras rooms and the movie scene they share.
    RegisterMovieScene();
    RegisterMovieRoomScene();
    RegisterMusicRoomScene();
    RegisterVoiceAlbumScene();
}

}  // namespace album
