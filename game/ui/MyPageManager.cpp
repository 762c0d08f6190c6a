#include "game/ui/MyPageManager.h"

#include "engine/core/SceneManager.h"
#include "game/ui/HomePopupChain.h"
#include "game/ui/MyPagePaths.h"

void MyPageManager::Start() {
    // Layers above ui are reached by name; a program without them has none.
    for (const char* layer : ui_paths::mypage::kOverLayers)
        if (engine::SceneManager::IsRegistered(layer) && !engine::SceneManager::GetSceneByName(layer))
            engine::SceneManager::LoadSceneAsync(layer, engine::LoadSceneMode::Additive);
    StartCoroutine(home::PopupChain(gameObject(), StressCheckRecoveryPOP));
}
