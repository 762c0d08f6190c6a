/*
 * Runs each layer's scene registration in turn, then creates the tap effect. StartGame passes this
 * function to Startup::RuntimeInit as a pointer, so the demos, which bypass StartGame, get no
 * scenes from here.
 */
#include "app/ProgramScenes.h"

#include "game/album/AlbumScenes.h"
#include "game/economy/EconomyScenes.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventScenes.h"
#include "game/events/MiniGameScenes.h"
#include "game/tools/ToolScenes.h"
#include "game/ui/TapEffect.h"
#include "game/ui/UiScenes.h"

namespace app {

void RegisterProgramScenes() {
    ui::RegisterUiScenes();
    album::RegisterAlbumScenes();
    economy::RegisterEconomyScenes();
    events::RegisterEventEndScenes();
    events::RegisterMiniGameScenes();
    events::RegisterEventScenes();
    tools::RegisterToolScenes();
    // The tap effect follows every tap of the run.
    TapEffect::Instance();
}

}  // namespace app
