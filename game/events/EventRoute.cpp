/*
 * Lists the joined event's routes for one character, or for all when isAll is set, and stores the
 * chosen one for the hub. Start picks a character from the routes themselves; afterwards Update
 * watches the tab and the strip, rebuilding the list on a tab change and the progress on a row
 * change. scenarioStatusList ties it together: the strip's row number is used as an index into it,
 * both for the progress and for the decision. Tabs count from 0 but characters from 1, since entry
 * 0 of the character list has no tab.
 */
#include "game/events/EventRoute.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/MyWebRequest.h"
#include "game/economy/ItemPicture.h"

namespace events {
namespace {

using Route = VELQMainSystem::EventStatusScenarioStatus;

// The word may stand anywhere in the ID, but only in lower case.
bool IsPrologue(const Route& r) { return r.eventStoryID.find("prologue") != std::string::npos; }

// Falls back to a shared empty list while no event status is loaded, so callers can loop over the
// reference without a null check.
const std::vector<Route>& Routes() {
    static const std::vector<Route> none;
    return VELQMainSystem::eventStatus ? VELQMainSystem::eventStatus->scenarioStatus : none;
}

const std::vector<VELQMainSystem::CharacterData>& Characters() {
    static const std::vector<VELQMainSystem::CharacterData> none;
    return VELQMainSystem::characterGet ? VELQMainSystem::characterGet->characters : none;
}

// The index of the character with this id, searched from 0; -1 when none has it.
int CharacterIndex(const std::string& id) {
    const auto& characters = Characters();
    for (size_t j = 0; j < characters.size(); ++j)
        if (characters[j].characterID == id) return static_cast<int>(j);
    return -1;
}

}  // namespace

void EventRouteManager::Start() {
    VELQMainSystem::isEventStoryPlay = false;
    InitCharaTab();
    InitBanner();
    // -1 lets the routes choose the character, which may also switch the tab.
    SetEventRouteList(-1);
    // Read after the list is built, so that a tab chosen there is not taken for a change by the
    // player in the next Update.
    if (tabManager) prevTabNO = tabManager->tabNo;
}

void EventRouteManager::Update() {
    if (!isAll && tabManager && tabManager->tabNo != prevTabNO) {
        // Tab 0 stands for character 1, hence the + 1.
        SetEventRouteList(tabManager->tabNo + 1);
        prevTabNO = tabManager->tabNo;
    }
    if (!eventRouteThumnailMyScroll) return;
    const int index = eventRouteThumnailMyScroll->GetNum();
    if (index != prevMyScrollNum) {
        prevMyScrollNum = index;
        SetScoreText(index);
    }
}

void EventRouteManager::InitCharaTab() {
    if (!tabManager) return;
    const auto& characters = Characters();
    for (size_t i = 1; i < characters.size(); ++i) {
        const size_t tab = i - 1;
        if (tab >= tabManager->tabList.size()) {
            engine::Log::Warning("event route: no tab for character " + std::to_string(i));
            continue;
        }
        const std::string& id = characters[i].characterID;
        // A tab is shown only if at least one route names its character.
        const bool listed = std::any_of(Routes().begin(), Routes().end(), [&](const Route& r) {
            return std::find(r.characterIDs.begin(), r.characterIDs.end(), id) != r.characterIDs.end();
        });
        if (engine::GameObject* root = tabManager->tabList[tab].root.get()) root->SetActive(listed);
    }
}

void EventRouteManager::InitBanner() { events::InitBanner(banner.get()); }

// With charaNo -1, the first route ID found at index 1 or above fixes the character for the rest
// of the pass. If the list holds none, A and B and the first route names B, charaNo becomes 2, tab
// 1 is selected, and only routes naming B are listed. Prologues are left out of the rows in either
// mode.
void EventRouteManager::SetEventRouteList(int charaNo) {
    scenarioStatusList.clear();
    BeginRows(eventRouteContent.get(), eventRouteHeaderFooterObject);
    const auto& characters = Characters();
    for (const Route& route : Routes()) {
        bool appended = false;
        if (isAll) {
            if (IsPrologue(route)) continue;
            scenarioStatusList.push_back(route);
            appended = true;
        } else {
            for (const std::string& id : route.characterIDs) {
                if (charaNo == -1) {
                    const int j = CharacterIndex(id);
                    if (j >= 1) {
                        charaNo = j;
                        if (tabManager) tabManager->ChangeTab(j - 1);
                    } else if (j == 0) {
                        engine::Log::Warning("event route: " + route.eventStoryID + " names the list's first entry");
                    }
                }
                // The range test comes first because charaNo may still be -1 here, or may come
                // from a tab beyond the character list.
                const bool matches = charaNo >= 0 && charaNo < static_cast<int>(characters.size()) &&
                                     id == characters[static_cast<size_t>(charaNo)].characterID;
                if (matches && !IsPrologue(route)) {
                    scenarioStatusList.push_back(route);
                    appended = true;
                }
            }
        }
        if (!appended) continue;
        // Rows are added in the order of scenarioStatusList, because the row number is later used
        // as its index.
        if (ThumnailScript* row = AddRow(eventRouteContent.get(), eventRouteThumnailObject)) {
            row->SetThumnailImage(economy::PictureName(route.imagePath));
            row->SetText(route.currentStageTitle);  // the stage the route is at, under its card
        }
    }
    EndRows(eventRouteContent.get(), eventRouteHeaderFooterObject);
    // An empty list leaves nothing to decide, so the button is locked.
    if (decideButton) decideButton->set_interactable(!scenarioStatusList.empty());
    if (eventRouteScrollRect) eventRouteScrollRect->set_horizontalNormalizedPosition(0);
    SelectRow(eventRouteThumnailMyScroll.get(), static_cast<int>(scenarioStatusList.size()), 0);
    // The strip is back at its first row, so the remembered row is reset with it and the progress
    // is drawn here directly.
    prevMyScrollNum = 0;
    SetScoreText(0);
}

std::string EventRouteManager::ProgressText(const Route& route) {
    if (!route.story) return "0%";
    // A missing count is treated as 0 and caught below, before it can become a divisor.
    const int count = route.currentStageStoryCount.value_or(0);
    if (count == 0) {
        engine::Log::Warning("event route: " + route.eventStoryID + " has read scenarios but no stage count");
        return "0%";
    }
    // Divided as floats, since whole numbers would give 0 for any unfinished stage. 3 of 8 gives
    // 37.5, and the cast cuts it to "37%".
    const float share = static_cast<float>(*route.story) / static_cast<float>(count) * 100.0f;
    return std::to_string(static_cast<int>(share)) + "%";
}

void EventRouteManager::SetScoreText(int no) {
    // The whole progress box is hidden when the character has no routes.
    if (progress) progress->SetActive(!scenarioStatusList.empty());
    if (scenarioStatusList.empty()) return;
    if (no < 0 || no >= static_cast<int>(scenarioStatusList.size())) {
        engine::Log::Warning("event route: no row " + std::to_string(no));
        return;
    }
    if (progressText) progressText->text = ProgressText(scenarioStatusList[static_cast<size_t>(no)]);
}

void EventRouteManager::DecideRoute() {
    if (scenarioStatusList.empty()) return;
    // Without a strip the first route is taken.
    const int no = eventRouteThumnailMyScroll ? eventRouteThumnailMyScroll->GetNum() : 0;
    if (no < 0 || no >= static_cast<int>(scenarioStatusList.size())) {
        engine::Log::Warning("event route: no row " + std::to_string(no) + " to choose");
        return;
    }
    // The route is stored and saved before the hub is loaded, so the choice is already in place
    // when that scene starts.
    engine::PlayerPrefs::SetString("velq_event_route_id", scenarioStatusList[static_cast<size_t>(no)].eventStoryID);
    engine::PlayerPrefs::DeleteKey("velq_event_end_after_flag");
    engine::PlayerPrefs::Save();
    MyWebRequest::SetInputActive(true);
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("EventMain");
}

}  // namespace events
