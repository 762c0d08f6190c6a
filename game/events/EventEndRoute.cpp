/*
 * Runs the ending choice in either of its two forms, from filling the widgets to starting the
 * chosen scenario. Start fills the screen once, then Update polls the mission point (Pair) or the
 * tab and scroll position (List) and redraws only on a change. In List form the rows and
 * nextscenarioList are built together, so the scroll number serves as an index into that list. The
 * decide methods all pass a scenario ID to Decide, which locks input and posts the start, and only
 * a successful post leads on to the story scene.
 */
#include "game/events/EventEndRoute.h"

#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/economy/RefillPanel.h"
#include "game/events/EventGate.h"

using economy::RefillPanel;
using economy::ReplenishManager;
using VMS = VELQMainSystem;

namespace {

constexpr int kNoLimit = 999999;

void SetText(engine::Text* t, const std::string& text) {
    if (t) t->text = text;
}

// Switches the whole game object on or off, unlike set_interactable, which leaves the button
// visible.
void Show(engine::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

const char* EndTypeOf(int stage) {
    if (stage == events::EventEndRoute::kHappyStage) return "happy";
    if (stage == events::EventEndRoute::kNormalStage) return "normal";
    return "";
}

}  // namespace

// Returns a copy, and an empty list when there is no data, so callers can loop without a null
// test.
std::vector<events::NextScenario> EventEndRoute::Next() {
    const std::vector<events::NextScenario>* next = VMS::GetEventNextScenarios();
    return next ? *next : std::vector<events::NextScenario>{};
}

// missionPoint must be read before UpdateButton, which compares it with each ending's required
// points. The story flag is lowered here and raised again only when a scenario has been started.
void EventEndRoute::Start() {
    missionPoint = VMS::GetEventCurrentMissionPoint();
    VMS::isEventStoryPlay = false;
    events::SetEventBanner(banner.get());
    if (type == Type::Pair) {
        UpdateButton();
        SetCurrentEventPoint();
        ShowPictures();
        return;
    }
    SetEventRouteList(kHappyStage);
    // The happy list was just built, so the current tab is recorded as handled. Otherwise Update
    // would see a changed tab and build the list again.
    if (tabManager) prevTabNO = tabManager->tabNo;
}

void EventEndRoute::Update() {
    if (type == Type::Pair) {
        const int now = VMS::GetEventCurrentMissionPoint();
        // Buttons and text are touched only when the point differs from the stored one, not on
        // every frame.
        if (now == missionPoint) return;
        missionPoint = now;
        SetCurrentEventPoint();
        UpdateButton();
        return;
    }
    if (tabManager && tabManager->tabNo != prevTabNO && tabManager->tabNo >= 0) {
        // Turns the zero-based tab into its stage: tab 0 gives 100, tab 1 gives 200 and tab 2
        // gives 300. Negative tab numbers are filtered out above.
        SetEventRouteList(tabManager->tabNo * 100 + 100);
        prevTabNO = tabManager->tabNo;
    }
    if (thumnailMyScroll && thumnailMyScroll->GetNum() != prevMyScrollNum) {
        prevMyScrollNum = thumnailMyScroll->GetNum();
        SetScoreText(prevMyScrollNum);
    }
}

// Each card shows the first ending of its type.
void EventEndRoute::ShowPictures() {
    const auto* ends = VMS::GetEventCurrentEnds();
    if (!ends) return;
    for (const auto& [endType, picture] :
         {std::pair{"happy", thumnail.get()}, std::pair{"normal", thumnail_Normal.get()}})
        for (const auto& end : *ends)
            if (end.endType == endType) {
                if (picture) picture->SetThumnailImage(engine::Files::Stem(end.endID));
                break;
            }
}

void EventEndRoute::SetCurrentEventPoint() {
    SetText(currentEventPointText.get(), std::to_string(VMS::GetEventCurrentMissionPoint()));
}

// Decide and the earning buttons exclude each other: reaching the required point shows decide, and
// falling short shows the others. Null widgets are accepted, which lets the normal ending pass no
// mini-game button. If several scenarios share the stage, the last one sets the text and buttons.
void EventEndRoute::ShowEnding(int stage, engine::Text* need, engine::Button* decide, engine::Button* gems,
                               engine::Button* miniGame) {
    const std::vector<events::NextScenario> next = Next();
    for (const auto& n : next) {
        if (n.stage != stage) continue;
        SetText(need, events::PointText(n.route1RequiredMissionPoint));
        const bool open = CanStart(n.route1RequiredMissionPoint, missionPoint);
        Show(decide, open);
        Show(gems, !open);
        Show(miniGame, !open);
    }
    // A stage without a scenario would start nothing: its decide button stays off.
    if (decide) decide->set_interactable(!StageScenarioID(next, stage).empty());
}

void EventEndRoute::UpdateButton() {
    ShowEnding(kHappyStage, needPointText_Happy.get(), decideHappyButton.get(), gainWithGemsButton.get(),
               gainWithMiniGameButton.get());
    ShowEnding(kNormalStage, needPointText_Normal.get(), decideNormalButton.get(), gainWithGems_N_Button.get(),
               nullptr);
}

// The picture follows the first ending of this type not yet cleared. With A cleared and B not, the
// row ends up showing B without the clear icon. When no uncleared one is found, the loop runs out
// and the icon is set.
void EventEndRoute::FillRow(ThumnailScript* row, int stage) {
    if (!row) return;
    const std::string endType = EndTypeOf(stage);
    if (const auto* ends = VMS::GetEventCurrentEnds())
        for (const auto& end : *ends) {
            if (end.endType != endType) continue;
            row->SetThumnailImage(engine::Files::Stem(end.endID));
            if (!end.cleared) return;
        }
    row->SetClearIcon();
}

// Rows are added in the same order as nextscenarioList, between a header and a footer, so row
// number and list index stay equal. The list is emptied even when the templates are missing and no
// row can be built.
void EventEndRoute::SetEventRouteList(int stage) {
    nextscenarioList.clear();
    if (!thumnailObject || !headerFooterObject) return;
    events::StartRows(content.get(), *headerFooterObject);
    for (const auto& n : Next()) {
        if (n.stage != stage) continue;
        nextscenarioList.push_back(n);
        engine::GameObject* row = events::AddRow(content.get(), *thumnailObject);
        FillRow(row ? row->GetComponent<ThumnailScript>() : nullptr, stage);
    }
    events::EndRows(content.get(), *headerFooterObject);
    prevMyScrollNum = 0;
    if (thumnailMyScroll) {
        // The scroll maximum is the last index: four rows give 3, and an empty list gives 0
        // instead of -1.
        thumnailMyScroll->SetMax(std::max(0, static_cast<int>(nextscenarioList.size()) - 1));
        thumnailMyScroll->SetNum(0);
    }
    if (scrollRect) scrollRect->set_horizontalNormalizedPosition(0);
    SetScoreText(0);
}

// An empty list hides the whole point panel. A row number outside the list is logged and leaves
// the old text in place.
void EventEndRoute::SetScoreText(int no) {
    if (needPoint) needPoint->SetActive(!nextscenarioList.empty());
    if (nextscenarioList.empty()) return;
    if (no < 0 || no >= static_cast<int>(nextscenarioList.size())) {
        engine::Log::Warning("ending choice: row " + std::to_string(no) + " out of range");
        return;
    }
    SetText(needPointText.get(), NeedPointText(nextscenarioList[static_cast<size_t>(no)].route1RequiredMissionPoint));
}

// Without a scroll widget the first row is taken.
void EventEndRoute::DecideEnd() {
    Decide(RowScenarioID(nextscenarioList, thumnailMyScroll ? thumnailMyScroll->GetNum() : 0));
}

// Input is locked before anything else, so a second tap cannot start another request. Each path
// that stays on this screen has to unlock it: the empty ID here and the failed post in
// StartScenario.
void EventEndRoute::Decide(std::string scenarioID) {
    MyWebRequest::SetInputActive(false);
    if (scenarioID.empty()) {
        engine::Log::Warning("ending choice: no scenario to start");
        MyWebRequest::SetInputActive(true);
        return;
    }
    StartCoroutine(StartScenario(std::move(scenarioID)));
}

// The ID is taken by value because the coroutine outlives the call in Decide. A reference would
// dangle after the first suspension.
engine::Routine EventEndRoute::StartScenario(std::string scenarioID) {
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("eventID", events::JoinedEventID());
    form.AddField("scenarioID", scenarioID);
    engine::Routine post = MyWebRequest::Post("event/scenario/start", MyWebRequest::YESNO, form);
    if (!co_await std::move(post)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    VMS::isEventStoryPlay = true;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
    ADVManagerStatics::returnScene = "EventMain";
}

void EventEndRoute::AddPoint() {
    if (events::NoGems()) return;
    // This limit is static and shared with other users of the panel, so it is set before the panel
    // opens.
    ReplenishManager::limitEventAffection = kNoLimit;
    engine::Ref<EventEndRoute> self = this;
    ReplenishManager* panel =
        RefillPanel::Open(ReplenishManager::EventMission, {.refilled = [self](ReplenishManager::Type) {
                              // Only the number is redrawn here and missionPoint keeps its old
                              // value. In Pair form that difference is what makes Update refresh
                              // the buttons; storing the new value here would leave them stale.
                              if (self) self->SetCurrentEventPoint();
                          }});
    if (panel) POPUP_Replenish = panel->gameObject();
}

void EventEndRoute::MiniGame() {
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("MiniGame");
}
