/*
 * Fills the login-bonus screen from the last server answer and runs the extra present for a video.
 * ShowAds starts the video, the static flag addBonusItemStart signals that the present is due, and
 * Update turns that flag into one AddBonusItem routine. That routine requests the present and then
 * swaps the offer for the reward panel.
 */
#include "game/economy/LoginBonusManager.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/EconomyText.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/PresentReward.h"

namespace economy {

namespace {

using VMS = VELQMainSystem;

std::string DayText(int day) {
    return SystemTextManager::TextReplace(Caption("LoginBonusDay"), "[num]", {std::to_string(day)});
}

}  // namespace

// With 7 first-run entries and a loop of 3, day 7 gives loginBonus[6], day 8 gives loginLoop[0],
// and day 10 has remainder 0, which is raised to 3 and gives loginLoop[2].
const VMS::LoginBonus* LoginBonusManager::EntryOfDay(const VMS::LoginBonusGet& get, int c) {
    if (c < 1) return nullptr;
    const int first = static_cast<int>(get.loginBonus.size());
    if (c <= first) return &get.loginBonus[c - 1];
    const int loop = static_cast<int>(get.loginLoop.size());
    if (loop == 0) return nullptr;  // the server sent no loop: nothing to show past the first run
    int k = (c - first) % loop;
    if (k == 0) k = loop;
    return &get.loginLoop[k - 1];
}

std::string LoginBonusManager::CountText(std::optional<int> count) {
    return count ? "×" + std::to_string(*count) : std::string();
}

void LoginBonusManager::Awake() {
    // The placement keeps the addresses of both flags, which works because they are static and
    // outlive this component.
    ShowRewardedVideoScript::RegisterPlacement(kPlacementLoginBonus, &showRewordedVideoStart, &addBonusItemStart);
}

void LoginBonusManager::Start() {
    SetLoginBonusPOP();
    if (engine::PlayerPrefs::GetInt(kAdRewardKey, 0) != 0 && getMore) getMore->gameObject()->SetActive(false);
}

void LoginBonusManager::Update() {
    if (!addBonusItemStart) return;
    // Cleared before the routine starts, so the next frame does not request a second present.
    addBonusItemStart = false;
    StartCoroutine(AddBonusItem());
}

void LoginBonusManager::SetLoginBonusPOP() {
    const auto& get = VMS::loginBonusGet;
    // Without an answer or a current day, d is 0: today's fields are emptied, while the coming
    // slots count from day 1 if the tables exist.
    const int d = get && get->currentDay ? *get->currentDay : 0;
    const VMS::LoginBonus* today = get ? EntryOfDay(*get, d) : nullptr;
    SetText(loginBonusDayText, d >= 1 ? DayText(d) : std::string());
    SetText(loginBonusText, today ? today->presentDescription : std::string());
    SetText(loginBonusNumText, today ? CountText(today->itemCount) : std::string());
    SetItemPicture(todayLoginBonusImage.get(), today ? today->presentImagePath : std::string());
    for (size_t i = 0; i < sinceTomorrowLoginBonusImage.size(); ++i) {
        const int day = d + 1 + static_cast<int>(i);
        const VMS::LoginBonus* entry = get ? EntryOfDay(*get, day) : nullptr;
        if (i < sinceTomorrowLoginBonusNumText.size())
            SetText(sinceTomorrowLoginBonusNumText[i], entry ? CountText(entry->itemCount) : std::string());
        if (i < sinceTomorrowLoginBonusDayText.size())
            SetText(sinceTomorrowLoginBonusDayText[i], entry ? DayText(day) : std::string());
        SetItemPicture(sinceTomorrowLoginBonusImage[i].get(), entry ? entry->presentImagePath : std::string());
    }
}

void LoginBonusManager::ShowAds() {
    if (!showRewordedVideoScript) return;
    showRewordedVideoStart = true;
    showRewordedVideoScript->ShowRewardedVideo(kPlacementLoginBonus);
}

engine::Routine LoginBonusManager::AddBonusItem() {
    engine::Routine grant = GrantPresent(kRewardPresentID);
    const bool ok = co_await std::move(grant);
    if (ok) {
        const auto& added = VMS::presentAdd;
        engine::Log::Info("login bonus reward picture : " + PictureName(added->presentImagePath));
        SetItemPicture(rewardItemImage.get(), added->presentImagePath);
        SetText(rewardText, added->presentDescription);
        SetText(rewardNumText, added->items.empty() ? std::string() : CountText(added->items[0].amount));
        if (watchPOPObj) watchPOPObj->SetActive(false);
        if (watchedPOPObj) watchedPOPObj->SetActive(true);
        // Saved only after a successful grant, so a failed one leaves the offer available.
        engine::PlayerPrefs::SetInt(kAdRewardKey, 1);
        engine::PlayerPrefs::Save();
    }
    // Reached after a failure too, so input comes back either way.
    MyWebRequest::SetInputActive(true);
}

}  // namespace economy
