/*
 * Drives the loading gauge and picks the scene that follows. Start runs StartLoad, which takes
 * FirstPass until isInitialDataLoaded is set and LaterPass from then on. Both passes start the
 * atlas loads, wait in CountCoroutine until bundles and atlases are done, and then choose a scene
 * through loadsceneasync, partly with the help of PrologueRule. Atlas loads have to be started
 * before CountCoroutine, because it takes its total on entry.
 */
#include "game/flow/Loading.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Settings.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/ServerCall.h"
#include "game/flow/Stopover.h"
#include "game/story/ADVManager.h"

using engine::PlayerPrefs;
using engine::Routine;

namespace {

// Call lists kept out of the routines' frames.
constexpr std::array<const char*, 3> kCalls1 = {"user/status", "info/get", "limitinfo/get"};

constexpr auto kRetry = MyWebRequest::OK_RETRY;

// A preference that was not stored reads as 0 and so counts as missing consent.
bool ConsentMissing() { return PlayerPrefs::GetInt("velq_first_privacy_policy", 0) == 0; }

}  // namespace

// With 1 of 3 pending the ratio is 33.3, cut to 33, so the gauge shows 67. The total must not be
// zero; CountCoroutine checks that before calling.
int Loading::Percent(int pending, int total) {
    const float ratio = static_cast<float>(pending) / static_cast<float>(total) * 100.0f;
    return 100 - static_cast<int>(ratio);
}

void Loading::Awake() {
    fileManager = FileManager::Instance();
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
}

void Loading::Start() { StartCoroutine(StartLoad()); }

Routine Loading::StartLoad() {
    if (!VELQMainSystem::isInitialDataLoaded)
        co_await FirstPass();
    else
        co_await LaterPass();
}

Routine Loading::CountCoroutine() {
    // Taken once, so the gauge measures the remaining work against what was pending at the start.
    const int total = MyAssetBundleManager::count + SpriteAtlasManager::processingCount;
    for (;;) {
        // The done flags end the wait, not the counters, so the gauge is set to full here whatever
        // the last percentage was. The three calls then run one after another before the pass goes
        // on.
        if (MyAssetBundleManager::isDone && SpriteAtlasManager::isDone) {
            if (gaugeMaskScript) gaugeMaskScript->value = 1;
            if (text) text->text = "100%";
            for (const char* path : kCalls1) co_await flow::Call(path, kRetry);
            co_return;
        }
        engine::Log::Info("MyAssetBundleManager.count = " + std::to_string(MyAssetBundleManager::count));
        engine::Log::Info("SpriteAtlasManager.processingCount = " +
                          std::to_string(SpriteAtlasManager::processingCount));
        // With nothing counted at entry there is no ratio to show, and the gauge keeps its state
        // until the done flags are set.
        if (total != 0) {
            const int percent = Percent(MyAssetBundleManager::count + SpriteAtlasManager::processingCount, total);
            if (gaugeMaskScript) gaugeMaskScript->value = static_cast<float>(percent) / 100.0f;
            if (text) text->text = std::to_string(percent) + "%";
        }
        co_await engine::NextFrame{};
    }
}

// Sets loadsceneasync only when a prologue scenario was started, so an empty value afterwards
// tells the caller to use its own default. A failed start moves on to the next entry. The loop
// does not stop at a success, so a later matching entry would be started as well.
Routine Loading::PrologueRule() {
    auto status = VELQMainSystem::userStatus;
    if (!status) co_return;
    for (const auto& s : status->scenarioStatus) {
        // The empty test also protects the access to the first next scenario below.
        if (s.storyID != kPrologueStoryID || s.nextScenarios.empty()) continue;
        MyWebRequest::SetInputActive(false);
        bool ok =
            co_await flow::Call("user/scenario/start", kRetry, flow::Form("scenarioID", s.nextScenarios[0].scenarioID));
        if (!ok) continue;
        if (VELQMainSystem::scenarioStart) VELQMainSystem::scenarioStart->routeChoice = 1;
        VELQMainSystem::isPrologue = true;
        loadsceneasync = "Main";
    }
}

Routine Loading::FirstPass() {
    // Pending-load counters tell the gauge about them; they run on their own.
    engine::RoutineScheduler::Start(SpriteAtlasManager::ADVBTSpriteAtlasCache_Initial(), nullptr);
    co_await engine::NextFrame{};
    co_await CountCoroutine();
    // Set only after the count has finished; from here on StartLoad takes LaterPass.
    VELQMainSystem::isInitialDataLoaded = true;
    co_await flow::Call("user/sidestory/get", kRetry);
    const auto* digest = VELQMainSystem::GetSideStoryData(Stopover::kDigestID);
    // The order sets the priority: missing consent comes before an unread digest, and the digest
    // before the prologue. The digest may be null, in which case the prologue test is still
    // reached.
    if (ConsentMissing()) {
        loadsceneasync = "PrivacyPolicy";
    } else if (digest && !digest->read) {
        VELQMainSystem::isSideStoryPlay = true;
        VELQMainSystem::isPrologue = true;
        co_await flow::Call("user/sidestory/start", kRetry, flow::Form("sideStoryID", Stopover::kDigestID));
        ADVManagerStatics::returnScene = "Top";
        loadsceneasync = "Main";
    } else if (PlayerPrefs::GetInt("velq_prologue", 0) == 0) {
        co_await PrologueRule();
    }
    // Covers both a player past the prologue and a PrologueRule that started nothing.
    if (loadsceneasync.empty()) loadsceneasync = "Top";
    engine::SceneManager::LoadSceneAsync(loadsceneasync);
    MyWebRequest::SetInputActive(true);
}

Routine Loading::LaterPass() {
    // The caches are emptied before the list is registered and the atlases are read again, so this
    // pass does not begin with entries from the first one.
    MyAssetBundleManager::CacheClear();
    SpriteAtlasManager::CacheClear();
    MyAssetBundleManager::LoadedDataCacheClear();
    co_await engine::NextFrame{};
    ADVManagerStatics::ScenarioID.clear();
    ADVManager::IndexBuiltInScenarios();
    engine::FramePacing::vSyncCount = 1;
    engine::AdClient::Current().Init(engine::Settings::GetString(kAdsAppKey, kAdsAppKeyDefault),
                                     VELQMainSystem::userToken);
    // Reads the list when none is held, then registers every entry by its category.
    co_await MyAssetBundleManager::RegisterAssetBundleList();
    // One read each: a manifest that is not there now does not appear by
    // reading again, and the read itself logs the failure once.
    co_await MyAssetBundleManager::BG_AssetBundleManifestLoadAsync();
    co_await MyAssetBundleManager::CG_AssetBundleManifestLoadAsync();
    co_await MyAssetBundleManager::BANNER_AssetBundleManifestLoadAsync();
    co_await MyAssetBundleManager::UI_AssetBundleManifestLoadAsync();
    // Started without waiting, after the manifests have been read. The following frame lets these
    // loads begin before CountCoroutine takes its total.
    engine::RoutineScheduler::Start(SpriteAtlasManager::SpriteAtlasCache(), nullptr);
    engine::RoutineScheduler::Start(SpriteAtlasManager::ADVBTSpriteAtlasCache(), nullptr);
    co_await engine::NextFrame{};
    co_await CountCoroutine();
    co_await engine::NextFrame{};
    if (ConsentMissing())
        loadsceneasync = "PrivacyPolicy";
    else if (PlayerPrefs::GetInt("velq_prologue", 0) == 0)
        co_await PrologueRule();
    // An empty name means neither consent nor the prologue claimed the player. Stopover's target
    // is set before its scene is requested.
    if (!loadsceneasync.empty()) {
        engine::SceneManager::LoadSceneAsync(loadsceneasync);
    } else {
        Stopover::nextScene = "MyPage";
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
    }
    MyWebRequest::SetInputActive(true);
}

namespace flow {

// Registers a builder that runs with the scene passed to it. The component gets its text and gauge
// after it has been added; Awake uses neither, and CountCoroutine tests both references before
// writing to them.
void RegisterLoadingScene() {
    engine::SceneManager::Register(Loading::kSceneName, [](engine::Scene& scene) {
        LoadingScreenParts parts = BuildLoadingScreen(scene, "LoadingCanvas", "");
        if (parts.nowLoading) parts.nowLoading->SetActive(false);
        auto* loading = scene.CreateRoot("Loading")->AddComponent<Loading>();
        loading->text = parts.text;
        loading->gaugeMaskScript = parts.gauge;
    });
}

}  // namespace flow
