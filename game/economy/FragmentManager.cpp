/*
 * Runs the free-reward screen from the user status and a recovery time. Start loads that time,
 * shows the fragment count and sets the offer or waiting look; Update repeats the time check each
 * frame. A watched video is reported through a static flag that Update polls to start Reward.
 * Reward grants the present, then refreshes count and recovery time and opens one of two pop-ups.
 */
#include "game/economy/FragmentManager.h"

#include "engine/data/Clock.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/economy/EconomyText.h"
#include "game/economy/PresentReward.h"

namespace economy {

namespace {

using VMS = VELQMainSystem;

// Shows element i of list exactly when i is the selected character's slot.
void ShowSelected(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
    // Character numbers start at 1, so number 3 shows element 2. With on false the whole list is
    // hidden.
    for (size_t i = 0; i < list.size(); ++i)
        SetActive(list[i], on && static_cast<int>(i) + 1 == VMS::selectCharaNumber);
}

}  // namespace

// Seconds are cut off, not rounded: 43,199 gives hours "11" and minutes "59".
std::string FragmentManager::WaitText(long long spanSeconds) {
    const std::string text =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.timeText);
    const std::string hours = SystemTextManager::TextReplace(text, "[hours]", {TwoDigits((spanSeconds / 3600) % 24)});
    return SystemTextManager::TextReplace(hours, "[minutes]", {TwoDigits((spanSeconds / 60) % 60)});
}

void FragmentManager::Awake() {
    // The script receives the addresses of static flags, which stay valid after this object is
    // gone.
    ShowRewardedVideoScript::RegisterPlacement(kPlacementFree, &showRewordedVideoStart, &addFragmentStart);
}

void FragmentManager::Start() {
    recoveryTime = VMS::GetWatchRecoveryTime_FREE();
    CheckFragment();
    TimeCheck();
    // PlayVoice picks its line by isCool, so it must follow TimeCheck, which sets it.
    PlayVoice();
}

void FragmentManager::Update() {
    if (addFragmentStart) {
        // Cleared before the routine starts; otherwise the next Update would start a second grant
        // while the first is still waiting.
        addFragmentStart = false;
        StartCoroutine(Reward());
    }
    TimeCheck();
}

void FragmentManager::CheckFragment() {
    const auto& status = VMS::userStatus;
    // -1: no count known, so no state is shown.
    const int held = status && status->coinFragments ? *status->coinFragments : -1;
    for (size_t i = 0; i < FragmentObjects.size(); ++i) SetActive(FragmentObjects[i], held == int(i));
    for (size_t i = 0; i < POPUPFragmentObjects.size(); ++i) SetActive(POPUPFragmentObjects[i], held == int(i));
}

void FragmentManager::TimeCheck() {
    const double seconds = recoveryTime.SecondsSince(engine::Clock::Now());
    const long long span = static_cast<long long>(seconds);
    // The test uses the fractional value: at -0.5 the truncated span is already 0, yet the wait is
    // over.
    if (seconds < 0) {
        isCool = false;
        if (watchButton) watchButton->gameObject()->SetActive(true);
        SetActive(charaLayerObj, true);
        SetActive(timeFrame, false);
        SetActive(CoolTimeLayerObj, false);
        ShowSelected(charaImageObj, true);
        ShowSelected(charaCommentObj, true);
        ShowSelected(charaCoolTimeImageObj, false);
        ShowSelected(charaCommentCoolTimeObj, false);
        return;
    }
    isCool = true;
    SetActive(charaLayerObj, false);
    SetActive(CoolTimeLayerObj, true);
    ShowSelected(charaCoolTimeImageObj, true);
    ShowSelected(charaCommentCoolTimeObj, true);
    ShowSelected(charaImageObj, false);
    ShowSelected(charaCommentObj, false);
    if (watchButton) watchButton->gameObject()->SetActive(false);
    SetActive(timeFrame, true);
    if (timeFrameText) timeFrameText->text = WaitText(span);
}

void FragmentManager::PlayVoice() {
    const int chara = VMS::selectCharaNumber - 1;
    // A number without a voice entry plays nothing.
    if (chara < 0 || chara >= static_cast<int>(VMS::cmVoiceArray.size())) return;
    StartCoroutine(SoundService::Get().PlayVoice(VMS::cmVoiceArray[chara][isCool ? 1 : 0], "", 0));
}

void FragmentManager::ShowAds() {
    if (!showRewordedVideoScript) return;
    showRewordedVideoStart = true;
    showRewordedVideoScript->ShowRewardedVideo(kPlacementFree);
}

engine::Routine FragmentManager::Reward() {
    engine::Routine grant = GrantPresent(kRewardPresentID);
    // The count and the recovery time are read again only after a successful grant, and the time
    // is updated before it is fetched, so the next TimeCheck works with the new one.
    if (co_await std::move(grant)) {
        CheckFragment();
        VMS::UpdateWatchRecoveryTime_FREE();
        recoveryTime = VMS::GetWatchRecoveryTime_FREE();
        const auto& status = VMS::userStatus;
        // A count of 0 right after a grant is taken as a completed gem. With 12 coins now held,
        // the pop-up shows 11 on the left and 12 on the right.
        if (status && status->coinFragments && *status->coinFragments == 0) {
            const int coin = status->coin.value_or(0);
            if (LeftText) LeftText->text = std::to_string(coin - 1);
            if (RightText) RightText->text = std::to_string(coin);
            SetActive(popUpObject_L, true);
        } else {
            SetActive(popUpObject_SS, true);
        }
    }
    // Reached after success and failure alike, so a refused grant does not leave the input
    // switched off.
    MyWebRequest::SetInputActive(true);
}

}  // namespace economy
