#pragma once
// The development tools' scenes beside the authoring ones: the resource
// synchronisation, the prototype client's pages and the test screens. Like
// every staff tool they exist only when the staff tools are on.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace tools {

constexpr const char* kDevToolLabels = "DevTool";
// A caption of these screens (labels group "DevTool"), English as fallback.
std::string DevLabel(const std::string& key);

const std::vector<std::string>& DevToolSceneNames();

void BuildResourcesUpLoad(engine::Scene& scene);
void BuildWebTest(engine::Scene& scene);
void BuildProtoTitle(engine::Scene& scene);
void BuildProtoGacha(engine::Scene& scene);
void BuildTestTransition(engine::Scene& scene);
void BuildSpriteAtlasTest(engine::Scene& scene);

// With the tools on, registers the scenes above; otherwise does nothing.
void RegisterDevToolScenes();

}  // namespace tools
