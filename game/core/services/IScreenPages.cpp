/*
 * Switches pages by toggling their objects, and unloads the settings scene when the story's flag
 * says it is open.
 */
#include "game/core/services/IScreenPages.h"

#include "engine/core/SceneManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"

void DirectScreenPages::ChangeUI(engine::GameObject* from, engine::GameObject* next) {
    if (next) next->SetActive(true);
    // When both are the same page, it stays shown.
    if (from && from != next) from->SetActive(false);
}

bool CloseSettingsOverStory() {
    // Opened over the story: closing the additive scene makes "Main" active again.
    if (!ADVManagerStatics::_config) return false;
    // Clearing the flag first makes a second call return false without unloading again.
    ADVManagerStatics::_config = false;
    engine::SceneManager::UnloadSceneAsync("Config_Main");
    return true;
}

void DirectScreenPages::LeaveScreen() {
    CloseSettingsOverStory();
    Config::upDateStop = false;
}
