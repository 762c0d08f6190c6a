/*
 * Ties each mini-game and stress-check scene name to the function that builds it. Registration has
 * to run before one of these scenes is opened by name, and a new scene needs its own entry here.
 */
#include "game/events/MiniGameScenes.h"

#include "game/events/MiniGamePaths.h"
#include "game/events/StressCheckPaths.h"

namespace events {

void RegisterMiniGameScenes() {
    using engine::SceneManager;
    SceneManager::Register(minigame_paths::kScene, BuildMiniGame);
    SceneManager::Register(minigame_paths::kQuizScene, BuildMiniGameMain);
    SceneManager::Register(minigame_paths::kResultScene, BuildMiniGameResult);
    SceneManager::Register(minigame_paths::kAnimationScene, BuildMiniGameAnimation);
    SceneManager::Register(stresscheck_paths::kTopScene, BuildStressCheckTop);
    SceneManager::Register(stresscheck_paths::kMainScene, BuildStressCheckMain);
    SceneManager::Register(stresscheck_paths::kResultScene, BuildStressCheckResult);
}

}  // namespace events
