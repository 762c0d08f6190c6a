#include "game/album/AlbumScenes.h"

#include "game/album/CGGallery.h"
#include "game/album/PadCGGallery.h"
#include "game/album/SceneReplayRoom.h"
#include "game/album/SelectCharacter.h"
#include "game/album/StoryAlbum.h"
#include "game/album/StoryManager.h"
#include "game/ui/PointUpNotice.h"

namespace album {

void RegisterAlbumScenes() {
    // The hub creates the affection notice after a story.
    ui::RegisterPointUpNoticeTemplates();
    RegisterStoryHubScenes();
    RegisterSelectCharacterScene();
    // The story album, the still galleries and the replay room.
    RegisterImageAlbumScene();
    RegisterSceneReplayRoomScene();
    RegisterScenarioAlbumScene();
    RegisterPadCGGalleryScene();
}

}  // namespace album
