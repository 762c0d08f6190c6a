#include "game/core/screens/ScreenPorts.h"

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/MyWebRequest.h"

namespace {

// Stand-in state while the sound service is not bound.
int localSysVoiceChara = 0;

class SceneChangeHost : public engine::MonoBehaviour {};

engine::Ref<SceneChangeHost>& Host() {
    static engine::Ref<SceneChangeHost> host;
    return host;
}

engine::Routine StandInLoad(std::string scene) {
    MyWebRequest::SetInputActive(false);
    engine::AsyncOp op = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    if (!op) {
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

void ScreenSound::PlaySysSE(const std::string& name) {
    if (playSysSE) playSysSE(name);
}

int ScreenSound::SysVoiceChara() { return getSysVoiceChara ? getSysVoiceChara() : localSysVoiceChara; }

void ScreenSound::SetSysVoiceChara(int number) {
    if (setSysVoiceChara)
        setSysVoiceChara(number);
    else
        localSysVoiceChara = number;
}

int ScreenSound::SysVoiceCharaMax() { return getSysVoiceCharaMax ? getSysVoiceCharaMax() : 0; }

void ScreenSound::Reset() {
    playSysSE = {};
    getSysVoiceChara = {};
    setSysVoiceChara = {};
    getSysVoiceCharaMax = {};
    localSysVoiceChara = 0;
}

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
    engine::Coroutine load = Host()->StartCoroutine(StandInLoad(scene));
    bool ok = co_await load;
    co_yield ok;
}

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kScreenAtlasStatics = engine::World::KeepStatics(
    "ScreenAtlas", ScreenAtlas::reloadInitialAtlas);
[[maybe_unused]] const bool kSceneChangeStatics = engine::World::KeepStatics(
    "SceneChange", SceneChange::loadSceneAsyncCoroutine);
}  // namespace
