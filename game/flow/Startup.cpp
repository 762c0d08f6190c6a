/*
 * Brings the game from a bare engine to its first scene. RuntimeInit binds the services, registers
 * the scenes, creates the objects that outlive scene loads, restores the saved selection and user
 * token, and finally asks for Loading or LanguageSelect. FrameManager is one of those kept
 * objects: it sets the frame pacing again after scene loads. The steps lean on each other through
 * shared statics, so their order matters.
 */
#include "game/flow/Startup.h"

#include <memory>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/PortObjects.h"
#include "engine/platform/Settings.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/AudioManager.h"
#include "game/assets/DownloadAssetsScene.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/ApplicationManager.h"
#include "game/core/Assert.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/services/IKeptBars.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/SelectionFrame.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Loading.h"
#include "game/flow/ServiceBindings.h"
#include "game/flow/Stopover.h"
#include "game/flow/TitleScene.h"
#include "game/stage/StageDisplay.h"
#include "game/stage/StageStore.h"
#include "game/story/Map.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryScene.h"

using engine::PlayerPrefs;

// --- frame rate ------------------------------------------------------------------------------------
FrameManager* FrameManager::Instance() {
    // Created on first use and again whenever the handle reads null; marked as kept so that scene
    // loads don't destroy it.
    if (!mInstance) {
        engine::GameObject* go = engine::GameObject::Create("FrameManager");
        engine::DontDestroyOnLoad(go);
        mInstance = go->AddComponent<FrameManager>();
    }
    Assert::Check(static_cast<bool>(mInstance));
    return mInstance.get();
}

void FrameManager::Start() {
    listener_ = engine::SceneManager::sceneLoaded.AddListener(
        [this](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    listening_ = true;
}

void FrameManager::OnDestroy() {
    // The listener captures a bare this, so it has to go before the object does. The flag covers
    // an object destroyed before its Start ran.
    if (listening_) engine::SceneManager::sceneLoaded.RemoveListener(listener_);
    listening_ = false;
}

void FrameManager::OnSceneLoaded(engine::Scene*, engine::LoadSceneMode) {
    // An additive load leaves the previous scene active: the active one decides.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // While Room is the active scene the current pacing is left alone, also when another scene is
    // loaded on top of it.
    if (active && active->name() == "Room") return;
    engine::FramePacing::vSyncCount = 1;
    engine::FramePacing::targetFrameRate = 60;
}

// --- start-up ----------------------------------------------------------------------------------------
namespace {

// A kept object made in place of a template the program does not have yet.
engine::GameObject* KeptObject(const char* name, bool active) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(active);
    engine::DontDestroyOnLoad(go);
    return go;
}

// A missing key counts as 0, so the first launch stores 1 and the next 2. The caller must still
// call PlayerPrefs::Save.
void CountLaunch(const char* key) { PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1); }

}  // namespace

// Scenes must be registered before anything loads them by name. The higher scenes are optional,
// since a null pack is skipped, and they come last.
void Startup::RegisterScenes(ScenePack higherScenes) {
    MyDialog::RegisterTemplate();
    screens::RegisterScreenScenes();
    download::RegisterDownloadAssetsScene();
    story::RegisterStoryScene();
    story::RegisterMapScene();
    flow::RegisterLoadingScene();
    flow::RegisterStopoverScene();
    flow::RegisterTitleScenes();
    if (higherScenes) higherScenes();
}

void Startup::RuntimeInit(ScenePack higherScenes) {
    flow::BindServices();
    // Has to precede the KeptBarsService calls below, because that service is bound along with the
    // scenes.
    RegisterScenes(higherScenes);
    VELQMainSystem::LoadSettings();
    stage::UseStageStore(false);  // its archives are registered by the initial load below
    story::StoryServices::stage = std::make_shared<stage::StageDisplay>();
    // 1. The JSON reader applies the start-up conversions to every record (engine/data/Json.h).
    VELQMainSystem::StoryGaugeInit();
    VELQMainSystem::MiniGameGaugeInit();
    engine::FramePacing::vSyncCount = 1;
    Config::LoadConfig();
    FrameManager::Instance();
    AudioManager::Instance();
    FileManager::Instance();
    ApplicationManager::Instance();
    ADVManagerStatics::BoolDic["isNormalPlay()"] = true;
    // A failure here is only logged; start-up goes on.
    if (!SystemTextManager::InitSystemText()) engine::Log::Error("Startup: the system texts could not be read");
    // 8 and 9: the advertising client's event receiver and the share client's set-up.
    engine::GameObject::Create(engine::AdEventReceiver::kName)->AddComponent<engine::AdEventReceiver>();
    engine::GameObject::Create(engine::ShareSetup::kName)->AddComponent<engine::ShareSetup>();
    SpriteAtlasManager::SpriteAtlasCache_InitialData();
    // The kept bars come from the layer that draws them (bound with its scenes).
    KeptBarsService::Get().CreateHeader();
    KeptBarsService::Get().CreateFooter();
    outFrameObj = KeptObject("OutFrameCanvas", true);
    engine::GameObject* input = KeptObject("EventSystem", true);
    input->AddComponent<engine::EventSystem>();
    input->AddComponent<SelectionKeeper>();
    SelectionFrame::Create();
    VELQMainSystem::eventSystemObj = input;
    ADVManagerStatics::BoolDic["StoryManager"] = false;
    KeptObject(engine::OfferWallObject::kName, true)->AddComponent<engine::OfferWallObject>()->appKey =
        engine::Settings::GetString(Loading::kAdsAppKey, Loading::kAdsAppKeyDefault);
    // With nothing saved, the selection is character number 0.
    VELQMainSystem::selectCharaNumber = PlayerPrefs::GetInt("velq_select_chara_number", 0);
    VELQMainSystem::selectStoryID = PlayerPrefs::GetString("velq_select_story_id", "");
    CountLaunch("velq_resume_count");
    CountLaunch("velq_number_of_activations_to_review_display");
    // One save covers both counters, and it comes before the bundle load so that a failure there
    // can't lose them.
    PlayerPrefs::Save();
    MyAssetBundleManager::LoadInitialAssetBundle();
    const int firstStartup = PlayerPrefs::GetInt("velq_first_startup", 0);
    VELQMainSystem::userToken = PlayerPrefs::GetString("velq_user_token", "");
    // A velq_first_startup of 0, or none saved, leads to LanguageSelect; any other value leads to
    // Loading. This comes last because the scenes rely on what is set up above.
    engine::SceneManager::LoadSceneAsync(firstStartup != 0 ? Loading::kSceneName : "LanguageSelect");
}

namespace {
// The bool exists only so that KeepStatics is called during static initialisation.
[[maybe_unused]] const bool kStartupStatics = engine::World::KeepStatics("Startup", Startup::outFrameObj);
}  // namespace
