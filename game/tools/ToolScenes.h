#pragma once
// The staff tools' scenes. They exist only when the staff tools are on
// (StaffToolsEnabled); a player's run registers none of them.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace tools {

void BuildStoryList(engine::Scene& scene);
void BuildStoryManager(engine::Scene& scene);
void BuildScriptWorkTitle(engine::Scene& scene);
void BuildErrorBackTitle(engine::Scene& scene);

// With the tools on: registers their scenes and reads the preview settings
// (before any content is loaded). Otherwise does nothing.
void RegisterToolScenes();

// A staff run that starts at a tool: once start-up's first scene is up,
// the tool scene replaces it. False (and a log line) when the tools are off
// or the name is not a tool's.
bool OpenToolAtStart(const std::string& scene);
// Every scene a staff run may start at: the tools, the authoring and the
// development screens.
std::vector<std::string> StartableToolSceneNames();

}  // namespace tools
