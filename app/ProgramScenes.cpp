#include "app/ProgramScenes.h"

#include "game/album/AlbumScenes.h"
#include "game/tools/ToolScenes.h"
#include "game/ui/UiScenes.h"

namespace app {

void RegisterProgramScenes() {
    ui::RegisterUiScenes();
    album::RegisterAlbumScenes();
    tools::RegisterToolScenes();
}

}  // namespace app
