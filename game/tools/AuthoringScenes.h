#pragma once
// The authoring scenes of events, routes, route scenarios, shop entries,
// items, comments and stills.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace tools {

void BuildRouteScenarioForm(engine::Scene& scene);
void BuildStillManager(engine::Scene& scene);

// Registers every authoring scene; only when the staff tools are on.
void RegisterAuthoringScenes();
const std::vector<std::string>& AuthoringSceneNames();

}  // namespace tools
