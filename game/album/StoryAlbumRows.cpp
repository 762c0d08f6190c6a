// The story album's row kinds and its deeper levels: stages, a stage's
// scenarios, side stories, events, an event's stages and their scenarios.
#include "engine/core/Log.h"
#include "game/album/StoryAlbum.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/TabManager.h"
#include "game/flow/ServerCall.h"

namespace {

constexpr const char* kPrologueStory = "prologue_story_1";

// Exact, case-sensitive match by linear search. An empty list matches nothing, so a record without
// character ids shows up only where no filter applies.
bool Has(const std::vector<std::string>& ids, const std::string& id) {
    for (const auto& s : ids)
        if (s == id) return true;
    return false;
}

// Each routine below that turns input off has to turn it on again on every way out, the failed
// server call included, or the screen stays dead to presses.
void Input(bool on) { MyWebRequest::SetInputActive(on); }

// At least one scenario of the stage read, by the story status.
bool StageRead(const std::string& storyID, const std::string& stageID) {
    // Without a story status nothing counts as read, and the stage then depends on its `cleared`
    // flag or on `debug`.
    const auto& status = VELQMainSystem::storyStatus;
    if (!status) return false;
    for (const auto& story : status->scenarioData) {
        if (story.storyID != storyID) continue;
        for (const auto& stage : story.stages) {
            if (stage.stageID != stageID) continue;
            // A stage without scenarios leaves only this log line. The loop below finds nothing in
            // it, so it counts as unread.
            if (stage.scenarios.empty()) engine::Log::Info("あああああ");
            for (const auto& s : stage.scenarios)
                if (s.read) return true;
        }
    }
    return false;
}

// "event/<id>" split at "/": "event" first and `eventID` second.
bool OfEvent(const std::string& category, const std::string& eventID) {
    // Example: "event/12/3" gives slash 5 and next 8, so the id is the 2 characters from position
    // 6, "12". With "event/12" there is no second slash and the rest of the string is taken. A
    // category without a slash never matches.
    const size_t slash = category.find('/');
    if (slash == std::string::npos || category.substr(0, slash) != "event") return false;
    const size_t next = category.find('/', slash + 1);
    return category.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1) == eventID;
}

}  // namespace

// Adds one row per stage to the level it is given and leaves pushing that level to the caller. The
// stage kept across scenes is forgotten first, since the list is back at stage level.
void ScenarioAlbunManager::SetStage(const std::vector<Stage>& stages, const std::string& storyID, Level& level) {
    stage_static.reset();
    engine::Ref<ScenarioAlbunManager> self = this;
    for (size_t i = 0; i < stages.size(); ++i) {
        const Stage& stage = stages[i];
        // One read scenario is enough to open a stage that is not cleared yet.
        const bool usable = debug || stage.cleared || StageRead(storyID, stage.stageID);
        Row row = NewRow(stage.stageTitle);
        // A row that could not be made is skipped before anything is recorded, so buttonList and
        // unReadCheckList gain their items together.
        if (!row.obj) continue;
        ButtonPtr entry = Entry(SetScenarioList, stage.stageTitle, usable);
        entry->stage = stage;
        BindEntry(row, entry, "sysse_change");
        // Runs beside the listener that BindEntry adds. The stage is captured by value because the
        // source list may be gone by the time of the press.
        row.button->onClick.AddListener([self, stage] {
            if (self) self->stage_tmp = stage;
        });
        level.buttonList.push_back(entry);
        unReadCheckList.push_back({row.obj, usable, false});
        // The prologue's stages open the list.
        if (storyID == kPrologueStory) row.obj->transform()->SetSiblingIndex(static_cast<int>(i));
    }
    // The layout comes before the scroll because a normalized position is relative to the
    // content's height, which the new rows change.
    RefreshLayout();
    ScrollTo(verticalNormalizedPosition_stages);
}

// Side story rows bypass BindEntry: they stay usable whether read or not, and the mark alone tells
// the unread ones.
void ScenarioAlbunManager::AddSideStoryRow(const SideStoryData& data, Level& level) {
    Input(false);
    Row row = NewRow(data.title);
    if (row.obj) {
        engine::Ref<ScenarioAlbunManager> self = this;
        auto entry = std::make_shared<ScenarioAlbumButton>();
        entry->funcType = SideStoryScenarioStart;
        entry->sideStoryData = data;
        entry->text = data.title;
        entry->isReaded = data.read;
        // The action is stored inside the entry itself, so a shared pointer here would make the
        // entry own itself and never be freed. The level's buttonList keeps it alive; once the
        // entry is gone, a press does nothing.
        std::weak_ptr<ScenarioAlbumButton> weak = entry;
        entry->clickedEvent = [self, weak] {
            if (auto e = weak.lock(); e && self) self->RowAction(e);
        };
        Bind(row, entry->clickedEvent, "sysse_ok");
        if (row.mark) row.mark->SetActive(!data.read);
        level.buttonList.push_back(entry);
        unReadCheckList.push_back({row.obj, data.read, true});
    }
    ApplyScenarioScroll();
    if (returnStageButton) returnStageButton->set_interactable(true);
    Input(true);
}

// One row per event that suits the open character tab. `kept` travels in every entry, unfiltered
// by event; SetEventStageRoutine later picks those that belong to the opened one.
void ScenarioAlbunManager::InitEventList(Level& level, const std::vector<SideStoryData>& kept) {
    if (!VELQMainSystem::eventGet) return;
    const auto& characters = VELQMainSystem::characterGet;
    // With seven character records, tabs 0 to 5 filter (5 + 1 < 7) and tab 6 lists everything (7 <
    // 7 fails). Missing character records also turn the filter off.
    const bool perCharacter = characters &&
                              static_cast<size_t>((TAB2 ? TAB2->tabNo : 0) + 1) < characters->characters.size();
    const std::string chara = TabCharacter();
    for (const auto& event : VELQMainSystem::eventGet->events) {
        // characterIDs is a list of lists, and a match in one of the inner lists is enough.
        bool listed = !perCharacter;
        for (const auto& ids : event.characterIDs) listed = listed || Has(ids, chara);
        if (!listed) continue;
        Row row = NewRow(event.title);
        if (!row.obj) continue;
        // An event that was not played is still listed, but its row is not usable.
        ButtonPtr entry = Entry(SetEventStage, event.title, event.played);
        entry->eventID = event.eventID;
        entry->sideStoryDataList = kept;
        BindEntry(row, entry, "sysse_change");
        level.buttonList.push_back(entry);
        unReadCheckList.push_back({row.obj, false, false});
    }
}

// Runs once per story record of the event and adds to the same level, so the rows of several
// records pile up in one list.
void ScenarioAlbunManager::CreateEventStage(const std::string& eventID,
                                            const std::vector<ServerRecords::EventReadGetEventStage>& stages,
                                            Level& level) {
    for (size_t i = 0; i < stages.size(); ++i) {
        const auto& stage = stages[i];
        bool usable = false;
        // One readable scenario opens the stage; a stage with no scenarios stays closed.
        for (const auto& s : stage.scenarios) usable = usable || s.readable;
        Row row = NewRow(stage.stageTitle);
        if (!row.obj) continue;
        ButtonPtr entry = Entry(SetEventScenarioList, stage.stageTitle, usable);
        entry->eventID = eventID;
        entry->eventStageScenarios = stage.scenarios;
        BindEntry(row, entry, "sysse_change");
        unReadCheckList.push_back({row.obj, usable, true});
        // A prologue goes ahead of rows already there, such as side stories: at i = 0 its row
        // moves to sibling 0 and its entry to the front of the list, which keeps screen and
        // buttonList in step.
        if (stage.eventStageID.find("_prologue") != std::string::npos) {
            row.obj->transform()->SetSiblingIndex(static_cast<int>(i));
            level.buttonList.insert(level.buttonList.begin(), entry);
        } else {
            level.buttonList.push_back(entry);
        }
    }
    ScrollTo(verticalNormalizedPosition_stages);
}

// Opens a stage's scenarios. A fresh entry asks the server first; a return (isReturned) reuses the
// record already in stageGet. The stage is taken by value because the coroutine needs it after its
// caller has moved on.
engine::Routine ScenarioAlbunManager::SetScenarioListRoutine(Stage stage, bool isReturned) {
    StoreScroll();
    Level level;
    Input(false);
    if (!isReturned) {
        // Read while the stage rows still stand; SetStage scrolls back to this position when the
        // stages are listed again.
        verticalNormalizedPosition_stages = ScrollPosition();
        bool ok = co_await flow::Call("user/stage/get", MyWebRequest::YESNO, flow::Form("stageID", stage.stageID));
        // The old rows are still in place at this point, so a failed call only has to give input
        // back.
        if (!ok) {
            Input(true);
            co_return;
        }
    } else {
        RefreshLayout();
        ScrollTo(1);
    }
    ClearRows();
    // With no record the level is empty, but it is still entered, so going back works as usual.
    const auto record = VELQMainSystem::stageGet;
    for (const StageScenario& scenario : record ? record->scenarios : std::vector<StageScenario>{}) {
        Row row = NewRow(scenario.title);
        if (!row.obj) continue;
        // Neither route read: unusable; otherwise the template's state.
        const bool usable = scenario.readRoute1 || scenario.readRoute2 || debug ? row.button->interactable() : false;
        ButtonPtr entry = Entry(ScenarioStart, scenario.title, usable);
        entry->stageScenario = scenario;
        BindEntry(row, entry, "sysse_ok");
        level.buttonList.push_back(entry);
        unReadCheckList.push_back({row.obj, false, false});
    }
    // Input stays off through the frame that this waits for, so no press lands before the scroll
    // is set.
    engine::Routine finish = EnterScenarioLevel(std::move(level));
    co_await std::move(finish);
    if (returnStageButton) returnStageButton->set_interactable(true);
    Input(true);
}

// Opens an event: its side stories first, then its stages, all in one level. If the call fails,
// the rows and the hierarchy stay as they were.
engine::Routine ScenarioAlbunManager::SetEventStageRoutine(std::string eventID, std::vector<SideStoryData> kept) {
    Input(false);
    bool ok = co_await flow::Call("event/read/get", MyWebRequest::YESNO, flow::Form("eventID", eventID));
    if (ok) {
        // The position at the press, before the rows go.
        StoreScroll();
        ClearRows();
        Level level;
        const std::string chara = TabCharacter();
        const bool all = AllCharacterTab();
        for (const auto& s : kept)
            if ((all || Has(s.characterIDs, chara)) && OfEvent(s.category, eventID)) AddSideStoryRow(s, level);
        if (const auto record = VELQMainSystem::eventReadGet)
            for (const auto& story : record->events)
                if (all || Has(story.characterIDs, chara)) CreateEventStage(eventID, story.stages, level);
        hierarchyList_tmp.push_back(std::move(level));
        CheckUnReadButton();
    }
    Input(true);
}

// Needs no server call, because the scenarios came with the event's stages and were carried in the
// pressed entry.
engine::Routine ScenarioAlbunManager::SetEventScenarioListRoutine(std::string eventID,
                                                                  std::vector<EventStageScenario> scenarios) {
    StoreScroll();
    Level level;
    ClearRows();
    for (const auto& scenario : scenarios) {
        Row row = NewRow(scenario.title);
        if (!row.obj) continue;
        ButtonPtr entry = Entry(EventStoryScenarioStart, scenario.title, scenario.readable);
        entry->eventID = eventID;
        entry->eventScenarioID = scenario.eventScenarioID;
        BindEntry(row, entry, "sysse_ok");
        level.buttonList.push_back(entry);
        unReadCheckList.push_back({row.obj, scenario.readable, false});
    }
    engine::Routine finish = EnterScenarioLevel(std::move(level));
    co_await std::move(finish);
}

// The rows must exist before this is called. The wait gives the layout a frame to settle, as a
// position set earlier would be measured against the old height.
engine::Routine ScenarioAlbunManager::EnterScenarioLevel(Level level) {
    hierarchyList_tmp.push_back(std::move(level));
    CheckUnReadButton();
    RefreshLayout();
    co_await engine::NextFrame{};
    ScrollTo(verticalNormalizedPosition_scenarios);
    // The kept position serves one entry only; the next list starts from the default again.
    verticalNormalizedPosition_scenarios = 1;
}
