/*
 * Hands the staff screens' builders to the scene manager by name and lets a staff run jump
 * straight to one of them. Both steps depend on StaffToolsEnabled. OpenToolAtStart checks the name
 * against the lists of startable scenes, not against what is registered, so RegisterToolScenes has
 * to run before the jump happens.
 */
#include "game/tools/ToolScenes.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/tools/AuthoringScenes.h"
#include "game/tools/DevToolScenes.h"
#include "game/tools/StaffTools.h"
#include "game/tools/WebPreViewConfig.h"

namespace tools {

void RegisterToolScenes() {
    if (!StaffToolsEnabled()) return;
    engine::SceneManager::Register("StoryList", BuildStoryList);
    engine::SceneManager::Register("StoryManager", BuildStoryManager);
    engine::SceneManager::Register("ScriptWorkTitle", BuildScriptWorkTitle);
    engine::SceneManager::Register("ErrorBackTitle", BuildErrorBackTitle);
    RegisterAuthoringScenes();
    RegisterDevToolScenes();
    WebPreViewConfig::LoadConfigFile();
}

std::vector<std::string> StartableToolSceneNames() {
    std::vector<std::string> names = ToolSceneNames();
    for (const auto* more : {&AuthoringSceneNames(), &DevToolSceneNames()})
        names.insert(names.end(), more->begin(), more->end());
    return names;
}

bool OpenToolAtStart(const std::string& scene) {
    const std::vector<std::string> names = StartableToolSceneNames();
    if (!StaffToolsEnabled() || std::find(names.begin(), names.end(), scene) == names.end()) {
        engine::Log::Error("staff tools: \"" + scene + "\" is not a staff tool of this build");
        return false;
    }
    // The listener removes itself, but its number is known only after AddListener returns. The
    // shared box is captured first and filled afterwards.
    auto listener = std::make_shared<size_t>(0);
    *listener =
        engine::SceneManager::sceneLoaded.AddListener([scene, listener](engine::Scene* loaded, engine::LoadSceneMode) {
            // Removed on the first load, whatever scene that was; otherwise later scene changes
            // would be sent back to the tool as well.
            engine::SceneManager::sceneLoaded.RemoveListener(*listener);
            if (loaded && loaded->name() != scene) engine::SceneManager::LoadSceneAsync(scene);
        });
    return true;
}

}  // namespace tools
