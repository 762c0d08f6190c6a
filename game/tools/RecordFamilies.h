#pragma once
// The development server's record families of the authoring tools beyond
// stories: their scripts, file names and the scene each save returns to.
#include "game/tools/DevServerProtocol.h"

namespace tools {

extern const DevFamily kEventFamily;
extern const DevFamily kEventRouteFamily;
extern const DevFamily kRouteScenarioFamily;
extern const DevFamily kShopFamily;
extern const DevFamily kItemFamily;
extern const DevFamily kStillFamily;

}  // namespace tools
