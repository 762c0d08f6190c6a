#pragma once
// Object paths of the route-scenario form's own controls (the generic
// form's are in RecordPaths.h under the canvas prefix "EventRouteScenario").
#include "game/tools/RecordPaths.h"

namespace tools::route_scenario_paths {

constexpr const char* kCanvasPrefix = "EventRouteScenario";
constexpr const char* kManagementId = "EventRouteScenarioFormCanvas/Form/TopBar/text_Managementid";
constexpr const char* kRecordSelector = "EventRouteScenarioFormCanvas/Form/TopBar/Records";
constexpr const char* kPreviewButton = "EventRouteScenarioFormCanvas/Form/TopBar/Preview";
constexpr const char* kPreviewHonbun01Button = "EventRouteScenarioFormCanvas/Form/TopBar/PreviewHonbun01";

}  // namespace tools::route_scenario_paths
