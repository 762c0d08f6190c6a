/*
 * Fetches captions from the label set these screens share and registers all their scenes through
 * one call.
 */
#include "game/events/EventEndScenes.h"

#include "game/core/screens/LabelFile.h"

namespace events {

std::string EndLabel(const std::string& key) { return screens::LabelFrom(kEventEndLabels, key); }

void RegisterEventEndScenes() {
    RegisterEventGateScenes();
    RegisterEventEndRouteScene();
    RegisterEventEndingAfterScene();
    RegisterEventDataScene();
}

}  // namespace events
