/*
 * Runs the hub of the current event: headline, remaining time, character picture, banner and the
 * strip of rewards. Start fills it all once from the state kept in VELQMainSystem, and Update then
 * renews the remaining time and records the selector's number. The strip holds the rewards first
 * and the read results after them, so a selector number below the size of rewardResultList means a
 * reward. The remaining methods lead on to other scenes or start the next scenario.
 */
#include "game/events/EventMain.h"

#include "engine/core/Log.h"
#include "game/album/StoryAlbum.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/ItemPicture.h"
#include "game/events/EventTimes.h"
#include "game/events/NextScenario.h"

namespace events {
namespace {

using Reward = VELQMainSystem::EventStatusRewardResult;

std::string Text(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

}  // namespace

void EventMain::Start() {
    VELQMainSystem::isEventStoryPlay = false;
    VELQMainSystem::eventStart.reset();
    // Without an answer from MissionMarkerShown the marker stays as the scene set it.
    if (missionObj)
        if (auto shown = MissionMarkerShown(VELQMainSystem::GetEventNextScenarios())) missionObj->SetActive(*shown);
    if (headLineText) headLineText->text = VELQMainSystem::GetEventCurrentRouteProgressTitle();
    if (limitText) limitText->text = Text(SystemTextManager::systemTextJson.etc.remainingTime);
    InitCharaImage();
    CreateItemList();
    InitBanner();
}

void EventMain::Update() {
    if (limitTimeText) limitTimeText->text = ShortRestTime(VELQMainSystem::GetEventCurrentRestTime());
    if (thumnailMyScroll && thumnailMyScroll->GetNum() != prevMyScrollNum) prevMyScrollNum = thumnailMyScroll->GetNum();
}

void EventMain::InitCharaImage() {
    if (characterImageObjects.empty()) return;
    const int n = VELQMainSystem::GetEventCurrentCharacterNumber();
    // Characters count from 1 and pictures from 0: character 3 shows picture 2, while 0 and 1 both
    // show picture 0. A number beyond the pictures also falls back to picture 0, with a warning.
    int shown = n == 0 ? 0 : n - 1;
    if (shown >= static_cast<int>(characterImageObjects.size())) {
        engine::Log::Warning("event hub: no picture for character " + std::to_string(n));
        shown = 0;
    }
    // Goes through all the pictures, so the one shown before is switched off too.
    for (size_t i = 0; i < characterImageObjects.size(); ++i)
        if (engine::GameObject* go = characterImageObjects[i].get()) go->SetActive(static_cast<int>(i) == shown);
}

// The namespace is needed here: without it the name would find this method and not the shared
// function.
void EventMain::InitBanner() { events::InitBanner(banner.get()); }

// A finished reward shows its outcome and an open one its remaining time, or nothing when it has
// none. The spelling "cleard" is compared here and in SetItemText, so the two must stay the same.
std::string EventMain::RewardCaption(const Reward& reward) {
    const auto& etc = SystemTextManager::systemTextJson.etc;
    if (reward.rewardStatus == "cleard") return Text(etc.alreadyAcquired);
    if (reward.rewardStatus == "failed") return Text(etc.timeout);
    return reward.remainTime ? LongRestTime(*reward.remainTime) : std::string();
}

void EventMain::CreateItemList() {
    rewardResultList.clear();
    readResultList.clear();
    BeginRows(content.get(), headerFooterObject);
    if (const auto& status = VELQMainSystem::eventRewardStatus) {
        for (const Reward& reward : status->rewardResults) {
            // Stored before the row is made, so a failed row doesn't drop the reward from the
            // list.
            rewardResultList.push_back(reward);
            if (ThumnailScript* row = AddRow(content.get(), thumnailObject)) {
                // A reward without a picture path keeps the template's own picture.
                if (!reward.imagePath.empty()) row->SetThumnailImage(economy::PictureName(reward.imagePath));
                row->SetText(RewardCaption(reward));
            }
        }
        for (const auto& read : status->readResults) {
            // Skipped before it is stored, so an entry without a picture counts neither as a row
            // nor in the selector's range.
            if (read.thumbnail.empty()) continue;
            readResultList.push_back(read);
            if (ThumnailScript* row = AddRow(content.get(), thumnailObject)) {
                row->SetThumnailImage(economy::PictureName(FirstPicture(read.thumbnail)));
                // An unread entry has no time of its own and shows the event's remaining time.
                row->SetText(read.status ? Text(SystemTextManager::systemTextJson.etc.alreadyAcquired)
                                         : LongRestTime(VELQMainSystem::GetEventCurrentRestTime()));
            }
        }
    }
    EndRows(content.get(), headerFooterObject);
    if (scrollRect) scrollRect->set_horizontalNormalizedPosition(0);
    // The selector runs over both lists: 3 rewards and 2 read results give numbers 0 to 4.
    SelectRow(thumnailMyScroll.get(), static_cast<int>(rewardResultList.size() + readResultList.size()), 0);
    prevMyScrollNum = 0;
    // Comes last because it reads both the filled reward list and the selector's number.
    SetItemText();
}

void EventMain::SetItemText() {
    if (!itemText) return;
    const int no = thumnailMyScroll ? thumnailMyScroll->GetNum() : 0;
    // Read results come after the rewards, so with 3 rewards row 3 ends up here, as does an empty
    // strip.
    if (no < 0 || no >= static_cast<int>(rewardResultList.size())) {
        // No reward row to describe.
        itemText->text = "";
        return;
    }
    const Reward& reward = rewardResultList[static_cast<size_t>(no)];
    if (reward.rewardStatus == "cleard" || reward.rewardStatus == "failed") {
        itemText->text = RewardCaption(reward);
        return;
    }
    const auto& status = VELQMainSystem::eventRewardStatus;
    // Prefers the reward's own time, then the rest time of the whole status; with neither the text
    // is empty. The row captions have no such second choice.
    const std::optional<int> t = reward.remainTime ? reward.remainTime : (status ? status->restTime : std::nullopt);
    itemText->text = t ? LongRestTime(*t) : std::string();
}

// Does nothing without a scene changer.
void EventMain::OpenWithReturn(const std::string& scene) {
    if (!changeSceneAsync) return;
    changeSceneAsync->LoadSceneAsync(scene);
    changeSceneAsync->SetReturnScene();
}

void EventMain::FAQ() { OpenWithReturn("EventFAQ"); }

void EventMain::EventData() { OpenWithReturn("EventData"); }

void EventMain::ALBUM() {
    OpenWithReturn("ScenarioAlbum");
    ScenarioAlbunManager::retTab1No = 2;
    const int n = VELQMainSystem::GetEventCurrentCharacterNumber();
    if (n < 1) engine::Log::Warning("event hub: the route's character is unknown; the album opens on its first tab");
    // Character 3 opens tab 2; an unknown character opens tab 0.
    ScenarioAlbunManager::retTab2No = n >= 1 ? n - 1 : 0;
}

void EventMain::NextScenarioStart() {
    // Once starting_ is set, further presses are ignored. Input is switched off before the
    // coroutine begins, so that nothing else is pressed meanwhile.
    if (starting_) return;
    MyWebRequest::SetInputActive(false);
    StartCoroutine(NextScenarioCoroutine());
}

}  // namespace events
