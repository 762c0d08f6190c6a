/*
 * Each component here reacts to its own object's lifecycle events and calls none of the others.
 * Those that work on an Image look it up when the event comes and do nothing if there is none. The
 * two that cover descendants share the walk done by GetAllChildren.
 */
#include "game/core/widgets/ObjectHelpers.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/widgets/LayoutHelpers.h"

void ImageResetOnEnable::OnEnable() {
    if (auto* image = GetComponent<engine::Image>()) {
        image->sprite = sprite;
        // Comes after the assignment, because the native size is read from the sprite.
        image->SetNativeSize();
    }
}

void OnDestroyImageDestroy::OnDestroy() {
    if (auto* image = GetComponent<engine::Image>()) image->sprite = nullptr;
}

void OnDestroyImageDestroyFindChild::OnDestroy() {
    for (engine::GameObject* child : GetAllChildren::GetAll(gameObject()))
        if (auto* image = child->GetComponent<engine::Image>()) image->sprite = nullptr;
}

void OnDisableChildObjectDestroy::OnDisable() {
    for (engine::GameObject* child : GetAllChildren::GetAll(gameObject())) engine::Destroy(child);
}

// The output's size as the app keeps it from its window (offscreen too).
void CanvasResolution::Apply() {
    width = engine::Screen::width;
    height = engine::Screen::height;
    if (canvasscaler) canvasscaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
}

void AwakeChangeSceneActive::Start() {
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(name));
}

void ChangeActiveSceneStart::Start() {
    // Activation comes before the unload, so the scene being unloaded need not still be the active
    // one.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(sceneName));
    if (!unloadSceneName.empty()) engine::SceneManager::UnloadSceneAsync(unloadSceneName);
}
