/*
 * Holds three ways to change scene: refuse with a warning, really load, or just note the name. The
 * waiting form yields a single bool in each of them, while LoadScene returns nothing to wait on.
 * The real load switches input off first and back on at both of its exits.
 */
#include "game/core/services/ISceneChangeService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/MyWebRequest.h"

namespace {

class SceneChangeHost : public engine::MonoBehaviour {};

engine::Ref<SceneChangeHost>& Host() {
    static engine::Ref<SceneChangeHost> host;
    return host;
}

engine::Routine LoadBlocked(std::string scene) {
    MyWebRequest::SetInputActive(false);
    engine::AsyncOp op = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    if (!op) {
        MyWebRequest::SetInputActive(true);
        co_yield false;
        co_return;
    }
    co_await op;
    // The scene is made active before input returns, so the player can't act while another scene
    // is still the active one.
    if (engine::Scene* loaded = engine::SceneManager::GetSceneByName(scene))
        engine::SceneManager::SetActiveScene(loaded);
    MyWebRequest::SetInputActive(true);
    co_yield true;
}

}  // namespace

engine::Routine NoSceneChange::LoadSceneAsyncCoroutine(std::string scene) {
    engine::Log::Warning("no scene-change service: \"" + scene + "\" is not loaded");
    co_yield false;
}

void NoSceneChange::LoadScene(std::string scene) {
    engine::Log::Warning("no scene-change service: \"" + scene + "\" is not loaded");
}

engine::Routine DirectSceneChange::LoadSceneAsyncCoroutine(std::string scene) {
    // The host is created on first use and shared by later loads.
    if (!Host()) {
        engine::GameObject* go = engine::GameObject::Create("SceneChangeHost");
        engine::DontDestroyOnLoad(go);
        Host() = go->AddComponent<SceneChangeHost>();
    }
    engine::Coroutine load = Host()->StartCoroutine(LoadBlocked(scene));
    bool ok = co_await load;
    co_yield ok;
}

void DirectSceneChange::LoadScene(std::string scene) {
    // This path neither blocks input nor sets the active scene.
    if (engine::SceneManager::IsRegistered(scene))
        engine::SceneManager::LoadSceneAsync(scene);
    else
        engine::Log::Info("scene \"" + scene + "\" is not available; the caller stays");
}

engine::Routine RecordingSceneChange::LoadSceneAsyncCoroutine(std::string scene) {
    loads.push_back(std::move(scene));
    // Reports success, so the caller carries on as if the scene had loaded.
    co_yield true;
}
