/*
 * Runs the hub as one coroutine started from Start. Each turn of its loop clears the loaded-data
 * cache, checks the version and hands a fresh Pass to flow::RunHubBranch, whose road may rewrite
 * nextScene, stop the hub or ask for another turn. Once the loop is left, the player status is
 * refreshed and nextScene is loaded under the gauge, with activation held back until 100% has been
 * shown for a frame.
 */
#include "game/flow/Stopover.h"

#include <cmath>

#include "engine/app/World.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/ApplicationManager.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/ServerCall.h"
#include "game/flow/StopoverRoads.h"

using engine::SceneManager;

void Stopover::Start() {
    if (text) text->text = "0%";
    if (!nowloading && NowLoading) NowLoading->SetActive(false);
    // Cleared after it has been read, so a request to keep the panel visible counts for one visit
    // to the hub.
    nowloading = false;
    StartCoroutine(StopOverFunc());
}

engine::Routine Stopover::StopOverFunc() {
    auto pass = std::make_shared<Pass>();
    for (;;) {
        pass = std::make_shared<Pass>();
        // A false flag spares the return scenes for a single turn: it is set back to true here, so
        // a second turn of the loop clears them.
        if (isChangeSceneAsyncResetReturnScene)
            ChangeSceneAsync::returnSceneName.clear();
        else
            isChangeSceneAsyncResetReturnScene = true;
        MyAssetBundleManager::LoadedDataCacheClear();
        if (nextScene == "MyPage") co_await ApplicationManager::TimeCheckCoroutine();

        MyWebRequest::SetInputActive(false);
        co_await flow::Call("app/version/get", MyWebRequest::OK_RETRY);
        MyWebRequest::SetInputActive(true);
        co_await engine::NextFrame{};
        if (VELQMainSystem::isUpdate) {
            co_await flow::NewVersionRoad();
            co_return;
        }
        co_await flow::RunHubBranch(pass);
        if (pass->stop) {
            MyWebRequest::SetInputActive(true);
            co_return;
        }
        // A road that wants the home road to run sets nextScene to "MyPage" together with
        // newPassForHome; the next turn then starts over with a clean Pass.
        if (!pass->newPassForHome) break;
    }

    co_await flow::Call("user/status", MyWebRequest::OK_RETRY);
    VELQMainSystem::StoryGaugeRecoverTimeCheck();
    VELQMainSystem::MiniGameGaugeRecoverTimeCheck();

    // Copied because nextScene refers to shared state: the load here and GetSceneByName at the end
    // must use the same name even if nextScene changes during the awaits.
    const std::string target = nextScene;
    // A Single load would replace the mission notice that StoryRoad has begun to load, so the
    // target is added beside it.
    const bool additive = static_cast<bool>(pass->missionOccurrence);
    loadsceneasync = SceneManager::LoadSceneAsync(
        target, additive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!loadsceneasync) {
        engine::Log::Error("Stopover: no scene \"" + target + "\"");
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    loadsceneasync->allowSceneActivation = false;
    // A held mission notice keeps the loads queued behind it where they are.
    const bool queuedBehind = static_cast<bool>(pass->missionOccurrence);
    while (!queuedBehind && !loadsceneasync->isDone && loadsceneasync->progress < 0.9f) {
        const float p = loadsceneasync->progress;
        if (gaugeMaskScript) gaugeMaskScript->value = p;
        // The cast cuts off the fraction, so a progress of 0.456 shows "45%".
        if (text) text->text = std::to_string(static_cast<int>(p * 100)) + "%";
        co_await engine::NextFrame{};
    }
    if (gaugeMaskScript) gaugeMaskScript->value = 1;
    if (text) text->text = "100%";
    co_await engine::NextFrame{};
    // The notice was queued first and holds up the target's load, so it has to be released first.
    if (pass->missionOccurrence) pass->missionOccurrence->allowSceneActivation = true;
    loadsceneasync->allowSceneActivation = true;
    MyWebRequest::SetInputActive(true);
    // A replacing load takes this scene with it; an additive one leaves it to unload.
    engine::AsyncOp load = loadsceneasync;
    co_await load;
    // The next scene, not the notice over it, takes over from the hub.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(target));
    co_await SceneManager::UnloadSceneAsync(kSceneName);
}

namespace flow {

void RegisterStopoverScene() {
    SceneManager::Register(Stopover::kSceneName, [](engine::Scene& scene) {
        LoadingScreenParts parts = BuildLoadingScreen(scene, "StopoverCanvas", "");
        auto* hub = scene.CreateRoot("Stopover")->AddComponent<Stopover>();
        hub->NowLoading = parts.nowLoading;
        hub->text = parts.text;
        hub->gaugeMaskScript = parts.gauge;
    });
}

}  // namespace flow

namespace {
[[maybe_unused]] const bool kStopoverStatics =
    engine::World::KeepStatics("Stopover", Stopover::isChangeSceneAsyncResetReturnScene);
[[maybe_unused]] const bool kChangeSceneStatics =
    engine::World::KeepStatics("ChangeSceneAsync", ChangeSceneAsync::isProcessing, ChangeSceneAsync::returnSceneName);
}  // namespace
