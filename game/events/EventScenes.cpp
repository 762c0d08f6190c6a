/*
 * Registers the event list, the route choice and the hub under their scene names with their
 * builders, after the row templates their strips are made from.
 */
#include "game/events/EventScenes.h"

#include "game/events/EventListPaths.h"
#include "game/events/EventListStrip.h"
#include "game/events/EventMainPaths.h"
#include "game/events/EventRoutePaths.h"

namespace events {

void RegisterEventScenes() {
    RegisterStripTemplates();
    engine::SceneManager::Register(list_paths::kScene, BuildEventList);
    engine::SceneManager::Register(route_paths::kScene, BuildEventRoute);
    engine::SceneManager::Register(main_paths::kScene, BuildEventMain);
}

}  // namespace events
