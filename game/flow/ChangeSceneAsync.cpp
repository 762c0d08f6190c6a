/*
 * Moves the game from one scene to another after a version check and the target's prefetch, and
 * keeps the stack of scenes to go back to. LoadSceneAsync and LoadReturnSceneAsync claim the
 * change by setting the shared flag isProcessing and the component's own running_, then start the
 * coroutine, which may swap the target before loading it. The coroutine's exits clear both flags,
 * and OnDisable clears them when the component that claimed the change goes away. The service at
 * the end runs the same coroutine on an object kept across scene loads.
 */
#include "game/flow/ChangeSceneAsync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/ArrivalHold.h"
#include "game/core/widgets/LocalisedImageLoads.h"
#include "game/flow/Prefetch.h"
#include "game/flow/ServerCall.h"

using engine::SceneManager;

namespace {

std::string ActiveSceneName() {
    engine::Scene* active = SceneManager::GetActiveScene();
    return active ? active->name() : std::string();
}

// Returns at once for a null op and also stops on isDone, so a load that has finished does not
// keep the caller waiting for a progress value.
engine::Routine WaitForProgress(engine::AsyncOp op, float progress) {
    while (op && !op->isDone && op->progress < progress) co_await engine::NextFrame{};
}

}  // namespace

void ChangeSceneAsync::LoadSceneAsync(std::string scene) {
    // Recorded before the tests below, so SetReturnScene compares the active scene with the latest
    // request even when that request was dropped.
    nextscene = scene;
    if (isProcessing) return;
    // A request for the active scene loads nothing. A matching top entry is popped because
    // LoadReturnSceneAsync refuses to load the active scene and would stay stuck on that entry.
    if (scene == ActiveSceneName()) {
        if (!returnSceneName.empty() && returnSceneName.back() == scene) returnSceneName.pop_back();
        MyWebRequest::SetInputActive(true);
        return;
    }
    isProcessing = running_ = true;
    StartCoroutine(LoadSceneAsyncCoroutine(std::move(scene)));
}

void ChangeSceneAsync::LoadReturnSceneAsync() {
    if (returnSceneName.empty() || isProcessing) return;
    if (returnSceneName.back() == ActiveSceneName()) return;
    isProcessing = running_ = true;
    // Copied before the pop, which destroys the stack's own string.
    std::string scene = returnSceneName.back();
    returnSceneName.pop_back();
    StartCoroutine(LoadSceneAsyncCoroutine(std::move(scene)));
}

void ChangeSceneAsync::SetReturnScene() {
    const std::string active = ActiveSceneName();
    if (nextscene != active) returnSceneName.push_back(active);
}

void ChangeSceneAsync::OnDisable() {
    // Only the component whose change it is: another one going away leaves a change elsewhere running.
    if (!isProcessing || !running_) return;
    isProcessing = running_ = false;
    MyWebRequest::SetInputActive(true);
}

engine::Routine ChangeSceneAsync::LoadSceneAsyncCoroutine(std::string scene) {
    auto result = std::make_shared<flow::PrefetchResult>();
    result->scene = std::move(scene);
    // A pass that ends in GoHome or ToEventRoute replaces the target and goes round again, so the
    // new target gets its own version check and prefetch. Other outcomes leave the loop, and
    // Failed is sorted out after it.
    for (;;) {
        MyWebRequest::SetInputActive(false);
        co_await flow::Call("app/version/get", MyWebRequest::OK_RETRY);
        MyWebRequest::SetInputActive(true);
        co_await engine::NextFrame{};
        if (VELQMainSystem::isUpdate) {
            co_await flow::NewVersionRoad();
            isProcessing = running_ = false;
            co_return;
        }
        // The result object is shared by all passes, so the outcome of the previous pass has to be
        // reset before the prefetch reports through it.
        result->outcome = flow::PrefetchResult::Load;
        co_await flow::RunPrefetch(result);
        // The event has ended: the change starts again for home, still holding
        // the flag. No route chosen yet: a new request for the route choice.
        if (result->outcome == flow::PrefetchResult::GoHome) {
            result->scene = "MyPage";
        } else if (result->outcome == flow::PrefetchResult::ToEventRoute) {
            nextscene = "EventRoute";
            result->scene = "EventRoute";
        } else {
            break;
        }
    }
    if (result->outcome == flow::PrefetchResult::Failed) {
        isProcessing = running_ = false;
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    const std::string target = result->scene;
    const bool overMiniGame = target == "MiniGameResult";
    engine::AsyncOp animation;
    // MiniGameResult is laid over the running scene instead of replacing it. Its animation scene
    // is requested first and held, so that both can be released together further down.
    if (overMiniGame) {
        animation = SceneManager::LoadSceneAsync("MiniGameAnimation", engine::LoadSceneMode::Additive);
        if (animation) animation->allowSceneActivation = false;
        co_await WaitForProgress(animation, 0.9f);
    }
    engine::AsyncOp op = SceneManager::LoadSceneAsync(
        target, overMiniGame ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    if (!op) {
        engine::Log::Error("ChangeSceneAsync: no scene \"" + target + "\"; the player stays");
        isProcessing = running_ = false;
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    op->allowSceneActivation = false;
    // Behind the held animation the result's load waits in the queue.
    if (!animation) co_await WaitForProgress(op, 0.9f);
    if (animation) animation->allowSceneActivation = true;
    op->allowSceneActivation = true;
    co_await WaitForProgress(op, 1.0f);
    // The overlay leaves the active scene as it was, so this path ends before the target is made
    // active and before the wait for pictures.
    if (overMiniGame) {
        isProcessing = running_ = false;
        co_yield true;
        co_return;
    }
    if (ActiveSceneName() != target) SceneManager::SetActiveScene(SceneManager::GetSceneByName(target));
    // Input comes back only once the new scene's localised pictures have loaded
    // and the layers it lays over itself are up.
    co_await engine::NextFrame{};
    while (LocalisedImageLoads::Busy() || ArrivalHold::Busy()) co_await engine::NextFrame{};
    isProcessing = running_ = false;
    MyWebRequest::SetInputActive(true);
    co_yield true;
}

namespace flow {

ChangeSceneAsync* ChangeSceneAsyncService::Host() {
    static engine::Ref<ChangeSceneAsync> host;
    if (!host) {
        engine::GameObject* go = engine::GameObject::Create("ChangeSceneAsync");
        engine::DontDestroyOnLoad(go);
        host = go->AddComponent<ChangeSceneAsync>();
    }
    return host.get();
}

engine::Routine ChangeSceneAsyncService::LoadSceneAsyncCoroutine(std::string scene) {
    ChangeSceneAsync* host = Host();
    // Set here because the coroutine is started directly, without LoadSceneAsync, and
    // SetReturnScene on the host reads it.
    host->nextscene = scene;
    engine::Coroutine change = host->StartCoroutine(host->LoadSceneAsyncCoroutine(std::move(scene)));
    bool ok = co_await change;
    co_yield ok;
}

void ChangeSceneAsyncService::LoadScene(std::string scene) {
    // An unregistered name is only logged, so the current scene stays.
    if (SceneManager::IsRegistered(scene))
        SceneManager::LoadSceneAsync(scene);
    else
        engine::Log::Error("scene \"" + scene + "\" is not registered; the caller stays");
}

}  // namespace flow
