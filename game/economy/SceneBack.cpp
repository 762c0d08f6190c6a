/*
 * Gives the scene a root object that carries the scene changer and hooks the button's click to it;
 * without a button nothing is created.
 */
#include "game/economy/SceneBack.h"

#include "game/flow/ChangeSceneAsync.h"

namespace economy {

void BindBack(engine::Scene& scene, engine::Button* back) {
    if (!back) return;
    engine::Ref<ChangeSceneAsync> change = scene.CreateRoot("SceneChange")->AddComponent<ChangeSceneAsync>();
    back->onClick.AddListener([change] {
        // Presses during a running scene change are dropped.
        if (!change || ChangeSceneAsync::isProcessing) return;
        if (ChangeSceneAsync::CheckExistReturnScene())
            change->LoadReturnSceneAsync();
        else
            change->LoadSceneAsync("MyPage");
    });
}

}  // namespace economy
