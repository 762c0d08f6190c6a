/*
 * Changes scenes through a bound hook when there is one, and otherwise through a routine run on a
 * kept host object. Either way the caller waits and receives one bool telling whether the load
 * worked.
 */
#include "game/core/screens/ScreenPorts.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/MyWebRequest.h"

namespace {

class SceneChangeHost : public engine::MonoBehaviour {};

engine::Ref<SceneChangeHost>& Host() {
    static engine::Ref<SceneChangeHost> host;
    return host;
}

engine::Routine StandInLoad(std::string scene) {
    MyWebRequest::SetInputActive(false);
    engine::AsyncOp op = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    if (!op) {
        // A refused load must give input back here, since the line that normally restores it is
        // never reached.
        MyWebRequest::SetInputActive(true);
        co_yield false;
        co_return;
    }
    co_await op;
    if (engine::Scene* loaded = engine::SceneManager::GetSceneByName(scene)) engine::SceneManager::SetActiveScene(loaded);
    MyWebRequest::SetInputActive(true);
    co_yield true;
}

}  // namespace

engine::Routine SceneChange::LoadSceneAsyncCoroutine(std::string scene) {
    if (loadSceneAsyncCoroutine) {
        bool ok = co_await loadSceneAsyncCoroutine(scene);
        co_yield ok;
        co_return;
    }
    if (!Host()) {
        engine::GameObject* go = engine::GameObject::Create("SceneChangeHost");
        engine::DontDestroyOnLoad(go);
        Host() = go->AddComponent<SceneChangeHost>();
    }
    // Run on the kept host, the load can finish after the single-mode change removes the caller's
    // scene.
    engine::Coroutine load = Host()->StartCoroutine(StandInLoad(scene));
    bool ok = co_await load;
    co_yield ok;
}
