#pragma once
// The event scenes after the hub: the mission and affection gates, the
// ending choice, the ending-after screen and the event data screen.
#include <string>

#include "engine/core/SceneManager.h"

namespace events {

constexpr const char* kEventEndLabels = "EventEnd";

// A caption of these screens that has no system text; the key itself (logged) when missing.
std::string EndLabel(const std::string& key);

void RegisterEventGateScenes();
void RegisterEventEndRouteScene();
// The ending choice in its list mode (the registered scene picks the form the route needs).
void BuildEventEndRouteList(engine::Scene& scene);
void RegisterEventEndingAfterScene();
void RegisterEventDataScene();
void RegisterEventEndScenes();

}  // namespace events
