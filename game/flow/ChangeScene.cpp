#include "game/flow/ChangeScene.h"

#include "engine/core/SceneManager.h"

// The loads replace every open scene; they start from the frame loop, never
// inside the build of the scene that holds the component.
void ChangeScene::Awake() { engine::SceneManager::LoadSceneAsync(kTarget); }

void ChangeScene2::Awake() {
    if (!scene.empty()) engine::SceneManager::LoadSceneAsync(scene);
}

void SceneChangeTab::ChangeScene(const std::string& scene) { engine::SceneManager::LoadSceneAsync(scene); }
