// The story album's opening, its per-frame work, level 0 of each category,
// the rebuilding of a level, the unread filter and the category badges.
#include "game/album/StoryAlbum.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Layout.h"
#include "game/album/AlbumWidgets.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/TabManager.h"

namespace {

// The tab numbers of TAB1, used in the switch of InitScenarioList and for the badges; they must
// follow the order of the tabs.
constexpr int kMain = 0, kGacha = 1, kEvent = 2, kTrade = 3, kTech = 4;
constexpr const char* kCommonStory = "main_story_common";

bool Has(const std::vector<std::string>& ids, const std::string& id) {
    for (const auto& s : ids)
        if (s == id) return true;
    return false;
}

// The part before the first slash: "event/a" gives "event". Without a slash the whole category
// comes back, so "gacha" stays "gacha".
std::string CategoryHead(const std::string& category) { return category.substr(0, category.find('/')); }

void Input(bool on) { MyWebRequest::SetInputActive(on); }

}  // namespace

// --- opening and frame --------------------------------------------------------------------------

void ScenarioAlbunManager::Awake() {
    // The hub has reported the replayed side story: its entry comes back read.
    if (scenarioAlbumButton_ret && VELQMainSystem::isSideStoryPlay) scenarioAlbumButton_ret->isReaded = true;
    // Dropped after its one use, so a later opening does not mark the same entry again.
    scenarioAlbumButton_ret.reset();
    // The tabs are restored before any list is built, because the lists read the tab numbers. The
    // saved numbers then go back to 0, so the next opening starts on the first tabs unless they
    // are set again.
    if (TAB1) TAB1->ChangeTab(retTab1No);
    if (TAB2) TAB2->ChangeTab(retTab2No);
    retTab1No = retTab2No = 0;
    // The saved levels are moved to the working list and the static one is emptied, so they serve
    // one return only. CreateHierarchy then draws the top level from its entries.
    if (!hierarchyList_static.empty()) {
        hierarchyList_tmp = hierarchyList_static;
        hierarchyList_static.clear();
        // The saved levels hold the stage too: a later plain opening starts
        // at the top instead of an old stage's list.
        stage_static.reset();
        StartCoroutine(CreateHierarchy());
        VELQMainSystem::isSideStoryPlay = false;
        VELQMainSystem::isEventStoryPlay = false;
    } else {
        if (returnHierarchyButton) returnHierarchyButton->SetActive(false);
        if (stage_static) {
            // No saved levels to come back to: the stages first, so the
            // player can step back from the scenario list.
            const Stage stage = *stage_static;
            InitScenarioList();
            StartCoroutine(SetScenarioListRoutine(stage, true));
        } else {
            // A return from a side or event story uses up its flag and keeps the stored scroll
            // positions. Any other opening sets both to 1, the top of the list.
            if (VELQMainSystem::isSideStoryPlay)
                VELQMainSystem::isSideStoryPlay = false;
            else if (VELQMainSystem::isEventStoryPlay)
                VELQMainSystem::isEventStoryPlay = false;
            else
                verticalNormalizedPosition_stages = verticalNormalizedPosition_scenarios = 1;
            InitScenarioList();
        }
    }
    TabIconUpdate();
}

// Takes over the tabs as Awake left them, so the first Update does not see the restored tabs as a
// change and throw the rebuilt level away.
void ScenarioAlbunManager::Start() {
    tab1No = TAB1 ? TAB1->tabNo : 0;
    tab2No = TAB2 ? TAB2->tabNo : 0;
}

void ScenarioAlbunManager::Update() {
    if (returnHierarchyButton) returnHierarchyButton->SetActive(hierarchyList_tmp.size() >= 2);
    const int now1 = TAB1 ? TAB1->tabNo : 0;
    const int now2 = TAB2 ? TAB2->tabNo : 0;
    // Tabs are polled here. A change of either one drops all open levels and starts again at level
    // 0, while the unread filter is switched off only by a change of category.
    if (now1 != tab1No || now2 != tab2No) {
        if (now1 != tab1No) isUnReadOnly = false;
        tab1No = now1;
        tab2No = now2;
        if (returnStageButton) returnStageButton->set_interactable(false);
        InitScenarioList();
    }
    if (noHaveText) {
        // A missing content object counts as empty, so the text shows in that case too.
        const bool empty = !scenarioContent || scenarioContent->transform()->childCount() == 0;
        noHaveText->gameObject()->SetActive(empty);
        if (empty)
            noHaveText->text = tab1No == kTech ? "You have no acquired stories."
                                               : SystemTextManager::GetSystemTextAutoLanguageSelect(
                                                     SystemTextManager::systemTextJson.etc.noAcquiredStories);
    }
}

// --- level 0 ------------------------------------------------------------------------------------

std::string ScenarioAlbunManager::TabCharacter() const {
    // Tab 0 stands for the record at index 1, so tab 2 gives index 3; the record at index 0 has no
    // tab of its own. Unloaded records or an index past the end give an empty string, on which the
    // side story and tip lists add no rows.
    const auto& characters = VELQMainSystem::characterGet;
    const size_t at = static_cast<size_t>((TAB2 ? TAB2->tabNo : 0) + 1);
    return characters && at < characters->characters.size() ? characters->characters[at].characterID : "";
}

// This tab has no single character, so callers ask here as well as TabCharacter before they give
// up on an empty ID.
bool ScenarioAlbunManager::AllCharacterTab() const { return TAB2 && TAB2->tabNo == 6; }

bool ScenarioAlbunManager::IsMatchTabAndStory(int tabNo, const std::string& characterId) const {
    // Under the all-characters tab every story matches.
    if (tabNo == 6) return true;
    const auto& characters = VELQMainSystem::characterGet;
    if (!characters) return false;
    const auto& list = characters->characters;
    // The same shift by one as in TabCharacter. The record at index 0 matches under every tab, so
    // under tab 1 a story passes with the ID of index 1 + 1 = 2 or of index 0.
    const size_t at = static_cast<size_t>(tabNo + 1);
    return (at < list.size() && list[at].characterID == characterId) ||
           (!list.empty() && list[0].characterID == characterId);
}

// Starts over at level 0: the old levels and rows go, the category's rows are made and noted in a
// new level, and that level is stored. Input is off meanwhile, so no press lands on a half-built
// list. Without TAB1 the main category is shown.
void ScenarioAlbunManager::InitScenarioList() {
    hierarchyList_tmp.clear();
    Level level;
    Input(false);
    ClearRows();
    switch (TAB1 ? TAB1->tabNo : 0) {
        case kMain: AddMainRows(level); break;
        case kGacha: AddSideRows(level, "gacha", false); break;
        case kEvent: AddEventCategoryRows(level); break;
        case kTrade: AddSideRows(level, "trade", true); break;
        case kTech:
            AddSideRows(level, "tech", true);
            AddTipRows();
            break;
        default: break;
    }
    // Stored once its entries are complete; CreateHierarchy can later redraw the rows from them.
    hierarchyList_tmp.push_back(std::move(level));
    // Comes after the rows, because it decides from the check list they filled.
    CheckUnReadButton();
    // Must follow the rows, since AddTipRows switches this button on and level 0 has no stage to
    // go back to.
    if (returnStageButton) returnStageButton->set_interactable(false);
    Input(true);
}

// In digest mode the prologue side stories come first, whatever the character tab, and the common
// main story is left out. The remaining main stories are filtered by the tab.
void ScenarioAlbunManager::AddMainRows(Level& level) {
    if (prologueType_Digest && VELQMainSystem::sideStoryGet)
        for (const auto& s : VELQMainSystem::sideStoryGet->sideStories)
            if (s.category == "prologue") AddSideStoryRow(s, level);
    if (!VELQMainSystem::storyGet) return;
    for (const auto& story : VELQMainSystem::storyGet->stories) {
        if (prologueType_Digest && story.storyID == kCommonStory) continue;
        if (IsMatchTabAndStory(TAB2 ? TAB2->tabNo : 0, story.characterID)) SetStage(story.stages, story.storyID, level);
    }
}

// Lists owned stories whose category matches exactly, so "event/a" is not taken for "event". With
// honourAll, a story marked "all" appears under every character tab; without it, such a story
// shows only under the all-characters tab unless it also names the character.
void ScenarioAlbunManager::AddSideRows(Level& level, const std::string& category, bool honourAll) {
    if (!VELQMainSystem::sideStoryGet) return;
    const std::string chara = TabCharacter();
    const bool all = AllCharacterTab();
    if (!all && chara.empty()) return;
    for (const auto& s : VELQMainSystem::sideStoryGet->sideStories) {
        if (!s.have || s.category != category) continue;
        if (all || Has(s.characterIDs, chara) || (honourAll && Has(s.characterIDs, "all"))) AddSideStoryRow(s, level);
    }
}

// Plain "event" stories become rows of their own through AddSideRows. Those with a slash, such as
// "event/a", are collected first and handed to InitEventList after those rows. The collection
// checks ownership but not the character.
void ScenarioAlbunManager::AddEventCategoryRows(Level& level) {
    std::vector<SideStoryData> kept;
    if (VELQMainSystem::sideStoryGet)
        for (const auto& s : VELQMainSystem::sideStoryGet->sideStories) {
            const size_t slash = s.category.find('/');
            if (s.have && slash != std::string::npos && s.category.substr(0, slash) == "event") kept.push_back(s);
        }
    AddSideRows(level, "event", false);
    InitEventList(level, kept);
}

// Tips are bound straight to a dialog and take no entry in the level. Their character test has no
// "all" case, unlike the side stories of the same tab.
void ScenarioAlbunManager::AddTipRows() {
    if (!VELQMainSystem::mentalTipsGet) return;
    const std::string chara = TabCharacter();
    const bool all = AllCharacterTab();
    if (!all && chara.empty()) return;
    engine::Ref<ScenarioAlbunManager> self = this;
    for (const auto& tip : VELQMainSystem::mentalTipsGet->tips) {
        if (!all && !Has(tip.characterIDs, chara)) continue;
        Input(false);
        Row row = NewRow(tip.title);
        if (!row.obj) continue;
        // The text is copied into the listener, so the press does not depend on the tips record
        // still being loaded.
        Bind(
            row,
            [self, content = tip.content] {
            if (!self) return;
            if (MyDialog* dialog = MyDialog::Instance())
                self->StartCoroutine(dialog->ShowDialogCLOSE(content, "", MyDialog::LL));
            },
            "sysse_ok");
        // Neither read nor a target: the filter never hides a tip, and tips alone do not bring up
        // the unread button.
        unReadCheckList.push_back({row.obj, false, false});
        ApplyScenarioScroll();
        if (returnStageButton) returnStageButton->set_interactable(true);
        Input(true);
    }
}

// --- rebuilding a level -------------------------------------------------------------------------

void ScenarioAlbunManager::RowAction(const ButtonPtr& entry) {
    // Entries carry a kind and its data, so one saved in a level can be bound to a new row and
    // still do its work. An entry lacking the record its kind needs does nothing, and kinds not
    // listed run their own clickedEvent.
    switch (entry->funcType) {
        case SetEventStage: StartCoroutine(SetEventStageRoutine(entry->eventID, entry->sideStoryDataList)); break;
        case SetEventScenarioList:
            StartCoroutine(SetEventScenarioListRoutine(entry->eventID, entry->eventStageScenarios));
            break;
        case EventStoryScenarioStart:
            StartCoroutine(EventStoryScenarioStartRoutine(entry->eventID, entry->eventScenarioID));
            break;
        case SideStoryScenarioStart:
            if (entry->sideStoryData) StartCoroutine(SideStoryScenarioStartRoutine(*entry->sideStoryData, entry));
            break;
        case SetScenarioList:
            if (entry->stage) StartCoroutine(SetScenarioListRoutine(*entry->stage, false));
            break;
        case ScenarioStart:
            if (entry->stageScenario) StartCoroutine(ScenarioStartRoutine(*entry->stageScenario));
            break;
        default:
            if (entry->clickedEvent) entry->clickedEvent();
            break;
    }
}

// Redraws the top level from its entries after a return to the album or a step back. The rows are
// made at once; the scroll position follows a frame later.
engine::Routine ScenarioAlbunManager::CreateHierarchy() {
    ClearRows();
    if (hierarchyList_tmp.empty()) co_return;
    for (const ButtonPtr& entry : hierarchyList_tmp.back().buttonList) {
        Row row = NewRow(entry->text);
        if (!row.obj) continue;
        const bool opensLevel = entry->funcType == SetEventStage || entry->funcType == SetEventScenarioList ||
                                entry->funcType == SetScenarioList;
        // Relies on the order of the enum: a new kind with a sound must lie between SetEventStage
        // and ScenarioStart. Kinds that open a level get the change sound, those that start a
        // story the ok sound, others none.
        const bool known = entry->funcType >= SetEventStage && entry->funcType <= ScenarioStart;
        BindEntry(row, entry, known ? (opensLevel ? "sysse_change" : "sysse_ok") : nullptr);
        if (row.mark) row.mark->SetActive(!entry->isReaded);
        // Main story rows do not count for the unread button, though the filter still hides them
        // once they are read.
        const bool target = entry->funcType != SetScenarioList && entry->funcType != ScenarioStart;
        unReadCheckList.push_back({row.obj, entry->isReaded, target});
    }
    if (returnHierarchyButton) returnHierarchyButton->SetActive(hierarchyList_tmp.size() >= 2);
    CheckUnReadButton();
    // The scroll position is a fraction of the content's height, so the rows must be laid out
    // before it is set.
    co_await engine::NextFrame{};
    RefreshLayout();
    // The levels may have been changed during the wait, and reading the last one of an empty list
    // is undefined.
    if (hierarchyList_tmp.empty()) co_return;
    const float position = hierarchyList_tmp.back().verticalNormalizedPosition;
    ScrollTo(position);
    engine::Log::Info("ScenarioAlbum: verticalNormalizedPosition = " + std::to_string(position));
}

// Drops the current level and redraws the one below at its own stored scroll position. With three
// levels open, two remain and the second is shown.
void ScenarioAlbunManager::ReturnHierarchy() {
    if (hierarchyList_tmp.size() < 2) return;  // level 0 stays
    hierarchyList_tmp.pop_back();
    engine::Log::Info("hierarchyList_tmp.Count = " + std::to_string(hierarchyList_tmp.size()));
    StartCoroutine(CreateHierarchy());
}

// --- unread filter and badges -------------------------------------------------------------------

void ScenarioAlbunManager::PushUnRead() {
    isUnReadOnly = !isUnReadOnly;
    ChangeActiveForUnReaded();
}

// Works on the rows already there instead of rebuilding them. With the filter on, a row stays only
// if it is unread; with it off, all come back. A hidden unread button means there is nothing to
// filter, so the rows are left alone.
void ScenarioAlbunManager::ChangeActiveForUnReaded() {
    if (!unReadButton || !unReadButton->activeSelf()) return;
    for (auto& check : unReadCheckList)
        if (check.obj) check.obj->SetActive(!isUnReadOnly || !check.isReaded);
}

// One target row is enough to show the button, read or not. An all-read list therefore keeps it,
// and a filter that hides everything can be switched off again.
void ScenarioAlbunManager::CheckUnReadButton() {
    if (!unReadButton) return;
    unReadButton->SetActive(false);
    for (const auto& check : unReadCheckList)
        if (check.isTarget) unReadButton->SetActive(true);
}

// Puts all badges out, then lights one for each category with an owned, unread side story,
// whatever the character. The main category is not in the map, so its badge stays off.
void ScenarioAlbunManager::TabIconUpdate() {
    if (!TAB1) return;
    auto badge = [this](int tab) -> engine::GameObject* {
        // A screen with fewer tabs than categories gives null here instead of reading past the
        // list.
        return tab < TAB1->TabCount() ? TAB1->tabList[tab].Icon.get() : nullptr;
    };
    for (int i = 0; i < TAB1->TabCount(); ++i)
        if (engine::GameObject* icon = badge(i)) icon->SetActive(false);
    if (!VELQMainSystem::sideStoryGet) return;
    const std::map<std::string, int> tabs = {{"gacha", kGacha}, {"event", kEvent}, {"trade", kTrade}, {"tech", kTech}};
    for (const auto& s : VELQMainSystem::sideStoryGet->sideStories) {
        if (!s.have || s.read) continue;
        // Looked up by the head, so an unread "event/a" lights the event badge.
        auto it = tabs.find(CategoryHead(s.category));
        if (it == tabs.end()) continue;
        if (engine::GameObject* icon = badge(it->second)) icon->SetActive(true);
    }
}

void ScenarioAlbunManager::Test() { engine::Log::Info("Test"); }

// --- rows and scrolling -------------------------------------------------------------------------

ScenarioAlbunManager::Row ScenarioAlbunManager::NewRow(const std::string& label) {
    // A row without an object means failure, and callers skip it. A returned object always comes
    // with a button, while text and mark may be null.
    Row row;
    const engine::Template* templ = engine::Resources::LoadTemplate(scenario_frame_prefab);
    if (!templ || !scenarioContent) {
        engine::Log::Error("ScenarioAlbum: no row template \"" + scenario_frame_prefab + "\"");
        return row;
    }
    row.obj = engine::Instantiate(*templ, scenarioContent->transform());
    // The template's own references are preferred; the fixed child paths below are tried only for
    // a button or text they did not give.
    if (auto* holder = row.obj->GetComponent<CommonReferenceScript>()) {
        row.button = holder->button.get();
        row.text = holder->text.get();
        row.mark = holder->markIcon ? holder->markIcon->gameObject() : nullptr;
    }
    if (!row.button)
        if (engine::RectTransform* b = row.obj->transform()->Find("Button"))
            row.button = b->gameObject()->GetComponent<engine::Button>();
    if (!row.text)
        if (engine::RectTransform* t = row.obj->transform()->Find("Button/Text"))
            row.text = t->gameObject()->GetComponent<engine::Text>();
    // A row that cannot be pressed is of no use, so the object goes and the caller gets the empty
    // row.
    if (!row.button) {
        engine::Destroy(row.obj);
        return Row{};
    }
    if (row.text) row.text->text = label;
    return row;
}

// Needs a row with a button, as NewRow gives when it has an object. The action is added ahead of
// the sound; a null sound leaves the row silent. The name is copied, so the listener does not keep
// the pointer.
void ScenarioAlbunManager::Bind(const Row& row, std::function<void()> action, const char* sound) {
    row.button->onClick.AddListener(std::move(action));
    if (sound)
        row.button->onClick.AddListener([name = std::string(sound)] { SoundService::Get().PlaySysSEStart(name); });
}

// The listener shares ownership of the entry, so it stays valid after its level is dropped. The
// manager is held by a reference that is tested at the press.
void ScenarioAlbunManager::BindEntry(const Row& row, const ButtonPtr& entry, const char* sound) {
    engine::Ref<ScenarioAlbunManager> self = this;
    Bind(
        row,
        [self, entry] {
        if (self) self->RowAction(entry);
        },
        sound);
    row.button->set_interactable(entry->interactable);
}

ScenarioAlbunManager::ButtonPtr ScenarioAlbunManager::Entry(FuncType type, std::string text, bool interactable) {
    auto entry = std::make_shared<ScenarioAlbumButton>();
    entry->funcType = type;
    entry->text = std::move(text);
    entry->interactable = interactable;
    return entry;
}

// Rows and check list are emptied together, since the list refers to the row objects and decides
// whether the unread button shows.
void ScenarioAlbunManager::ClearRows() {
    album_widgets::DestroyRows(scenarioContent.get());
    unReadCheckList.clear();
}

// Done at once and not left to the next layout pass, because the callers set the scroll position
// right after it.
void ScenarioAlbunManager::RefreshLayout() {
    if (scenarioContent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scenarioContent->transform());
}

// Without a scroll view the answer is 1, the top.
float ScenarioAlbunManager::ScrollPosition() const {
    return scenarioScrollRect ? scenarioScrollRect->verticalNormalizedPosition() : 1.0f;
}

void ScenarioAlbunManager::ScrollTo(float position) {
    if (scenarioScrollRect) scenarioScrollRect->set_verticalNormalizedPosition(position);
}

// The stored position serves once: with 0.4 stored, the first call scrolls to 0.4 and the next to
// 1, the top. The layout comes first because the position depends on the content's height.
void ScenarioAlbunManager::ApplyScenarioScroll() {
    RefreshLayout();
    ScrollTo(verticalNormalizedPosition_scenarios);
    verticalNormalizedPosition_scenarios = 1;
}

// Writes to the top level, so it must run before another level is pushed; CreateHierarchy reads
// the value when the player steps back.
void ScenarioAlbunManager::StoreScroll() {
    if (!hierarchyList_tmp.empty()) hierarchyList_tmp.back().verticalNormalizedPosition = ScrollPosition();
}
