/*
 * Shows the state of an event: a row of route pictures, the selected route's progress, the current
 * route's title and the mission points. It also leads to the album, to the refill panel and to the
 * end of the event. SetEventRouteList fills scenarioStatusList and the rows side by side, so the
 * scroller's number is an index into that list. Progress is refreshed when the selected row
 * changes, title and points on every frame.
 */
#include "game/events/EventData.h"

#include <array>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/StoryAlbum.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/RefillPanel.h"
#include "game/events/EventGate.h"
#include "game/ui/Thumbnail.h"

using economy::RefillPanel;
using economy::ReplenishManager;
using VMS = VELQMainSystem;

namespace {

constexpr int kNoLimit = 999999;
constexpr int kAlbumEventTab = 2;
// The album's character tab of each route character.
constexpr std::array<const char*, 6> kAlbumCharacters = {"chara_01", "chara_02", "chara_03",
                                                         "chara_04", "chara_05", "chara_06"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void EventData::Start() {
    if (eventEndText)
        eventEndText->text =
            SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.eventEndPOP);
    SetEventRouteList();
    TextUpdate();
    // Needed although SetEventRouteList already calls it, because that call comes before the
    // scroller moves to the current route. Update would not catch up, as prevMyScrollNum already
    // holds the new row.
    SetScoreText();
}

void EventData::Update() {
    if (SelectedRow() != prevMyScrollNum) {
        prevMyScrollNum = SelectedRow();
        SetScoreText();
    }
    TextUpdate();
}

// Without a scroller, row 0 counts as selected.
int EventData::SelectedRow() const { return eventRouteThumnailMyScroll ? eventRouteThumnailMyScroll->GetNum() : 0; }

void EventData::SetEventRouteList() {
    scenarioStatusList.clear();
    if (!eventRouteThumnailObject || !eventRouteHeaderFooterObject) return;
    events::StartRows(eventRouteContent.get(), *eventRouteHeaderFooterObject);
    if (VMS::eventStatus)
        for (const auto& route : VMS::eventStatus->scenarioStatus) {
            // Skipped before both the list entry and the row are added, which keeps their indexes
            // equal: prologue, A, B leaves A at 0 and B at 1.
            if (Contains(route.eventStoryID, "prologue")) continue;
            scenarioStatusList.push_back(route);
            engine::GameObject* row = events::AddRow(eventRouteContent.get(), *eventRouteThumnailObject);
            if (auto* thumnail = row ? row->GetComponent<ThumnailScript>() : nullptr)
                thumnail->SetThumnailImage(engine::Files::Stem(route.imagePath));
        }
    events::EndRows(eventRouteContent.get(), *eventRouteHeaderFooterObject);
    // Row 0 stays selected unless the current story is in the list; if its id occurs twice, the
    // later row wins.
    int select = 0;
    if (const auto current = VMS::GetEventCurrentStoryID())
        for (size_t i = 0; i < scenarioStatusList.size(); ++i)
            if (scenarioStatusList[i].eventStoryID == *current) select = static_cast<int>(i);
    // The highest index, held at 0 for an empty list: 3 routes give 2 and none gives 0.
    if (eventRouteThumnailMyScroll)
        eventRouteThumnailMyScroll->SetMax(std::max(0, static_cast<int>(scenarioStatusList.size()) - 1));
    if (eventRouteScrollRect) eventRouteScrollRect->set_horizontalNormalizedPosition(0);
    SetScoreText();
    if (eventRouteThumnailMyScroll) eventRouteThumnailMyScroll->SetNum(select);
    prevMyScrollNum = select;
}

// The share is cut to a whole number, so story 2 of 3 gives 66.6 and "66%". A route without a
// story number reads 0% silently; a missing or zero count is logged and returns before the
// division.
std::string EventData::ProgressText(const VMS::EventStatusScenarioStatus& route) {
    if (!route.story) return "0%";
    const int count = route.currentStageStoryCount.value_or(0);
    if (count == 0) {
        engine::Log::Warning("event data: route " + route.eventStoryID + " has no story count");
        return "0%";
    }
    const float share = static_cast<float>(*route.story) / static_cast<float>(count) * 100.0f;
    return std::to_string(static_cast<int>(share)) + "%";
}

void EventData::SetScoreText() {
    if (!progressText) return;
    const int row = SelectedRow();
    // An empty list ends up here too, since row 0 is then already out of range.
    if (row < 0 || row >= static_cast<int>(scenarioStatusList.size())) {
        engine::Log::Warning("event data: no route row " + std::to_string(row));
        progressText->text = "0%";
        return;
    }
    progressText->text = ProgressText(scenarioStatusList[static_cast<size_t>(row)]);
}

// Without a current character both texts keep what they last showed.
void EventData::TextUpdate() {
    if (!VMS::GetEventCurrentCharacterData()) return;
    if (routeText) routeText->text = VMS::GetEventCurrentRouteTitle();
    if (pointText) pointText->text = std::to_string(VMS::GetEventCurrentMissionPoint());
}

// The second tab is the character's position in kAlbumCharacters, so "chara_03" opens tab 2. With
// no current character, or one outside that table, the value set earlier stays.
void EventData::GoScenarioAlbum() {
    ScenarioAlbunManager::retTab1No = kAlbumEventTab;
    if (const VMS::CharacterData* chara = VMS::GetEventCurrentCharacterData())
        for (size_t i = 0; i < kAlbumCharacters.size(); ++i)
            if (chara->characterID == kAlbumCharacters[i]) ScenarioAlbunManager::retTab2No = static_cast<int>(i);
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("ScenarioAlbum");
}

void EventData::AddPoint() {
    if (events::NoGems()) return;
    // The limit is static and shared with the affection gate, which sets it to its own
    // requirement. Overwriting it keeps such a limit from carrying over to this panel.
    ReplenishManager::limitEventAffection = kNoLimit;
    // The refill may be reported after this screen has gone, so the callback tests the ref before
    // it touches any text.
    engine::Ref<EventData> self = this;
    ReplenishManager* panel =
        RefillPanel::Open(ReplenishManager::EventMission, {.refilled = [self](ReplenishManager::Type) {
                              if (!self) return;
                              self->TextUpdate();
                              self->SetScoreText();
                          }});
    if (panel) POPUP_Replenish = panel->gameObject();
}

// Input goes off before the coroutine starts, so a second tap cannot send the request twice. It
// comes back on here only if the post fails; after a success it is left off while the next scene
// loads.
void EventData::EventEnd() {
    MyWebRequest::SetInputActive(false);
    StartCoroutine(EndEvent());
}

engine::Routine EventData::EndEvent() {
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("eventID", events::JoinedEventID());
    engine::Routine post = MyWebRequest::Post("event/end", MyWebRequest::YESNO, form);
    if (!co_await std::move(post)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Event");
    // The event is forgotten only after the server has accepted its end. A failed post returns
    // earlier and keeps the event, so the player can try again.
    events::ForgetEvent();
}
