/*
 * Plays one rewarded video at a time and settles the flags of the placement it was shown for. A
 * request that goes through blocks input, records the placement in state shared by all instances,
 * pauses the sound and hands over to the ad client. The client's events then run the static steps,
 * and the first of these empties the record, so later events of the same video find nothing left
 * to settle. The handlers only raise a flag for sound and input, and Update restores both.
 */
#include "game/economy/RewardedVideo.h"

#include "engine/core/Log.h"
#include "game/assets/AudioManager.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"

namespace economy {

namespace {

// Never creates the sound object: a screen without one has nothing to pause.
void PauseAudio(bool pause) {
    AudioManager* audio = AudioManager::mInstance.get();
    if (!audio) return;
    if (pause)
        audio->PauseAllAudio();
    else
        audio->UnPauseAllAudio();
}

// The text is taken by value so that the coroutine owns it for as long as the dialog is awaited.
engine::Routine ShowNotAvailable(std::string text) {
    if (MyDialog* dialog = MyDialog::Instance()) co_await dialog->ShowDialogOK(text);
}

}  // namespace

// Keeps one entry per name, so registering again swaps the pointers. The flags are not copied and
// entries are not removed here, so both must outlive the last video of that placement.
void ShowRewardedVideoScript::RegisterPlacement(const std::string& name, bool* pending, bool* granted) {
    if (Placement* p = Find(name)) {
        p->pending = pending;
        p->granted = granted;
        return;
    }
    placements_.push_back({name, pending, granted});
}

const std::vector<ShowRewardedVideoScript::Placement>& ShowRewardedVideoScript::Placements() { return placements_; }

// The result points into the vector, so a later push_back can invalidate it; use it at once and
// don't store it.
ShowRewardedVideoScript::Placement* ShowRewardedVideoScript::Find(const std::string& name) {
    for (auto& p : placements_)
        if (p.name == name) return &p;
    return nullptr;
}

void ShowRewardedVideoScript::Start() {
    engine::AdClient& client = engine::AdClient::Current();
    client_ = client.weak_from_this();
    engine::Ref<ShowRewardedVideoScript> self = this;
    completedId_ = client.onRewarded.AddListener([self](engine::AdKind kind, int amount, const std::string& reward) {
        // With several instances listening, the first one empties showing_ and the others stop
        // here, so one video is credited and granted once.
        if (!self || kind != engine::AdKind::Rewarded || !showing_) return;
        engine::Log::Info("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(amount) +
                          " name = " + reward);
        self->userTotalCredits += amount;
        OnCompleted(kind);
        self->isUnPauseAllAudio = true;
    });
    closedId_ = client.onClosed.AddListener([self](engine::AdKind kind) {
        if (!self || kind != engine::AdKind::Rewarded) return;
        engine::Log::Info("I got RewardedVideoAdClosedEvent");
        // After a reward showing_ is already empty, so this close only resumes sound and input. If
        // it is still set, the video was closed early.
        if (showing_) OnEndedWithoutReward(kind, "closed");
        self->isUnPauseAllAudio = true;
    });
    failedId_ = client.onFailed.AddListener([self](engine::AdKind kind, int code, const std::string& description) {
        if (!self || kind != engine::AdKind::Rewarded || !showing_) return;
        engine::Log::Info("I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(code) +
                          ", description : " + description);
        OnEndedWithoutReward(kind, "failed");
        self->isUnPauseAllAudio = true;
    });
    startedId_ = client.onStarted.AddListener([](engine::AdKind kind) {
        if (kind == engine::AdKind::Rewarded) engine::Log::Info("I got RewardedVideoAdStartedEvent");
    });
    readyId_ = client.onReady.AddListener([](engine::AdKind kind) {
        if (kind == engine::AdKind::Rewarded)
            engine::Log::Info("I got RewardedVideoAvailabilityChangedEvent, value = true");
    });
    if (!client.IsReady(engine::AdKind::Rewarded)) client.Load(engine::AdKind::Rewarded);
}

void ShowRewardedVideoScript::OnDestroy() {
    // The ids belong to the client that Start subscribed to, so they are removed from that one and
    // not from whichever is current now.
    if (auto client = client_.lock()) {
        client->onRewarded.RemoveListener(completedId_);
        client->onClosed.RemoveListener(closedId_);
        client->onFailed.RemoveListener(failedId_);
        client->onStarted.RemoveListener(startedId_);
        client->onReady.RemoveListener(readyId_);
    }
    // A video that outlives the screen that asked for it pays nothing.
    if (asker_ == this) Abandon();
}

void ShowRewardedVideoScript::Abandon() {
    asker_ = nullptr;
    if (showing_) OnEndedWithoutReward(engine::AdKind::Rewarded, "abandoned");
}

void ShowRewardedVideoScript::Update() {
    if (!isUnPauseAllAudio) return;
    isUnPauseAllAudio = false;
    PauseAudio(false);
    MyWebRequest::SetInputActive(true);
}

void ShowRewardedVideoScript::OnCompleted(engine::AdKind) {
    // Copied before the reset, which would destroy the string it comes from.
    const std::string name = *showing_;
    showing_.reset();
    asker_ = nullptr;
    // Only the placement that was shown is paid: a video asked for by one
    // offer never grants another's pending reward.
    engine::Log::Info("rewarded video of \"" + name + "\" watched");
    Placement* p = Find(name);
    // A flag cleared in the meantime means the reward is no longer wanted, so nothing is granted.
    if (!p || !p->pending || !*p->pending) return;
    *p->pending = false;
    if (p->granted) *p->granted = true;
}

void ShowRewardedVideoScript::OnEndedWithoutReward(engine::AdKind, const std::string& why) {
    const std::string name = showing_.value_or("");
    showing_.reset();
    asker_ = nullptr;
    engine::Log::Info("rewarded video of \"" + name + "\" ended without a reward (" + why + ")");
    if (Placement* p = Find(name); p && p->pending) *p->pending = false;
}

void ShowRewardedVideoScript::ShowRewardedVideo(std::optional<std::string> PlacementName) {
    MyWebRequest::SetInputActive(false);
    engine::Log::Info("ShowRewardedVideo");
    const std::string name = PlacementName.value_or(kPlacementDefault);
    engine::AdClient& client = engine::AdClient::Current();
    // A repeated request for the placement already playing keeps its pending flag, since the
    // running video still has to settle it. With FREE playing, another FREE request changes no
    // flag, while a LoginBonus request has its own cleared.
    if (showing_ || !client.IsReady(engine::AdKind::Rewarded)) {
        // Busy or nothing to show: this request pays nothing later either.
        if (Placement* p = Find(name); p && p->pending && !(showing_ && *showing_ == name)) *p->pending = false;
        MyWebRequest::SetInputActive(true);
        engine::Log::Info("rewarded video not available");
        StartCoroutine(ShowNotAvailable(SystemTextManager::GetSystemTextAutoLanguageSelect(
            SystemTextManager::systemTextJson.etc.inPreparationPleaseTryAgainAfterAWhile)));
        return;
    }
    // Recorded before Show, because the reward and failure handlers ignore events while showing_
    // is empty.
    showing_ = name;
    asker_ = this;
    PauseAudio(true);
    client.Show(engine::AdKind::Rewarded);
}

// Checks readiness first, so a press with no video ready is only logged, without the dialog
// ShowRewardedVideo would open.
void ShowRewardedVideoScript::ShowRewardedVideoButtonClicked() {
    if (!engine::AdClient::Current().IsReady(engine::AdKind::Rewarded)) {
        engine::Log::Info("rewarded video not available");
        return;
    }
    ShowRewardedVideo(std::nullopt);
}

}  // namespace economy
