/*
 * Shows an interstitial video after a notice, driven by a trigger flag that Update checks on each
 * frame. One instance, kept across scene changes, listens to the ad client while it is enabled.
 * The client's callbacks only set flags, and Update turns those into pausing and resuming the
 * sound.
 */
#include "game/economy/ShowInterstitialScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Ads.h"
#include "game/assets/AudioManager.h"
#include "game/core/Assert.h"
#include "game/core/MyDialog.h"

namespace economy {

ShowInterstitialScript* ShowInterstitialScript::Instance() {
    // Also true after the object was destroyed, in which case a new one is made.
    if (!instance_) {
        engine::GameObject* go = engine::GameObject::Create(kObjectName);
        instance_ = go->AddComponent<ShowInterstitialScript>();
        engine::DontDestroyOnLoad(go);
    }
    Assert::Check(static_cast<bool>(instance_));
    return instance_.get();
}

bool ShowInterstitialScript::ShowsOn(const std::string& scene) {
    return scene == "Story" || scene == "StorySelectEnd" || scene == "ScenarioAlbum";
}

void ShowInterstitialScript::OnEnable() {
    // Guards against subscribing twice, which would overwrite the ids and leave the first
    // listeners impossible to remove.
    if (subscribed_) return;
    engine::AdClient& client = engine::AdClient::Current();
    engine::Ref<ShowInterstitialScript> self = this;
    startedId_ = client.onStarted.AddListener([self](engine::AdKind kind) {
        if (self && kind == engine::AdKind::Interstitial) self->isPauseAllAudio = true;
    });
    closedId_ = client.onClosed.AddListener([self](engine::AdKind kind) {
        if (self && kind == engine::AdKind::Interstitial) self->isUnPauseAllAudio = true;
    });
    subscribed_ = true;
}

void ShowInterstitialScript::OnDisable() {
    if (!subscribed_) return;
    engine::AdClient& client = engine::AdClient::Current();
    client.onStarted.RemoveListener(startedId_);
    client.onClosed.RemoveListener(closedId_);
    subscribed_ = false;
}

void ShowInterstitialScript::LoadInterstitial() { engine::AdClient::Current().Load(engine::AdKind::Interstitial); }

void ShowInterstitialScript::Update() {
    // Never creates the sound object: without one there is nothing to pause.
    if (isPauseAllAudio) {
        isPauseAllAudio = false;
        if (AudioManager* audio = AudioManager::mInstance.get()) audio->PauseAllAudio();
    }
    // Handled after the pause, so if a video starts and closes between two frames the sound ends
    // up running.
    if (isUnPauseAllAudio) {
        isUnPauseAllAudio = false;
        if (AudioManager* audio = AudioManager::mInstance.get()) audio->UnPauseAllAudio();
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (showing_ || !isShowInterstitial || !scene || !ShowsOn(scene->name())) return;
    // The trigger stays set while no video is ready, so the hook tries again on later frames.
    if (!engine::AdClient::Current().IsReady(engine::AdKind::Interstitial)) return;
    // Cleared before the coroutine starts, so one trigger leads to one video.
    isShowInterstitial = false;
    StartCoroutine(Show());
}

engine::Routine ShowInterstitialScript::Show() {
    // Holds back a second run while the notice is open; a trigger set meanwhile waits until this
    // one has called the client.
    showing_ = true;
    if (MyDialog* dialog = MyDialog::Instance()) {
        engine::Routine notice = dialog->ShowInterstitial();
        co_await std::move(notice);
    }
    engine::Log::Info("ShowInterstitial");
    engine::AdClient::Current().Show(engine::AdKind::Interstitial);
    showing_ = false;
}

}  // namespace economy
