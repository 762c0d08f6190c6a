// Quick save and quick load (one restore point in memory) and the jump to
// the next announced choice. Both restores restart the script, which
// replays silently to the point.
#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/NextChoice.h"
#include "game/story/SystemMenuLabels.h"

namespace {

// Each of the three commands checks that it is allowed, clears the screen, asks through the shared
// dialog and acts on dialogYes_. Quick save copies the play state into the quick_ members; quick
// load copies it back, and the jump works out a new position from a label. Those two then set
// _loadline and _loadblock and call StartRestart last, so whatever the new run reads has to be
// written before that call. The screen is put back only where play goes on: after a save with
// either answer, and after a no to the other two.
constexpr const char* kQuickSaveText = "クイックセーブしますか？";
constexpr const char* kQuickLoadText = "クイックロードしますか？\n（保存していないデータは失われます）";
constexpr const char* kJumpMarker = "選択肢スキップ";

// Can return null when neither source has a dialog; AskYesNo then takes the answer as no.
MyDialog* Dialog() {
    if (MyDialog* d = FileManager::myDialog.get()) return d;
    return MyDialog::Instance();
}

engine::EventSystem* Events() {
    engine::GameObject* go = VELQMainSystem::eventSystemObj.get();
    return go ? go->GetComponent<engine::EventSystem>() : nullptr;
}

}  // namespace

void ADVManager::ClearForDialog(bool choiceToo) {
    // Starts from an empty record, so PutBackAfterDialog undoes only what this call hid. At most
    // one of choice and window is set.
    dialogUndo_ = {};
    if (select && choiceToo) {
        dialogUndo_.choice = true;
        if (_selectobj) _selectobj->SetActive(false);
        if (auto* es = Events()) es->SetSelectedGameObject(nullptr);
    } else if (story::MessageWindow::show) {
        dialogUndo_.window = true;
        if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    }
    dialogUndo_.focus = Events() ? Events()->currentSelectedGameObject() : nullptr;
}

void ADVManager::PutBackAfterDialog() {
    if (dialogUndo_.choice) {
        if (_selectobj) _selectobj->SetActive(true);
    } else if (dialogUndo_.window && textType == TextType::Normal && messagescript) {
        messagescript->MessageShow();
    }
    // The focus is held as a reference across the dialog, so an object that went in the meantime
    // yields null and nothing is selected.
    if (auto* es = Events()) es->SetSelectedGameObject(dialogUndo_.focus.get());
}

Routine ADVManager::Refuse() {
    audiomanager->PlaySysSEStart("sysse_error");
    co_await NextFrame{};
}

Routine ADVManager::AskYesNo(std::string text) {
    // The answer travels in this member because the callers only await the routine. It is set to
    // false first, so each way out without an answer counts as no.
    dialogYes_ = false;
    audiomanager->PlaySysSEStart("sysse_ok");
    MyDialog* dialog = Dialog();
    if (!dialog) {
        Log::Warning("story: no dialog to ask \"" + text + "\"; taken as no");
        co_return;
    }
    // The dialog may be destroyed while it is open, so it is held by Ref and tested before the
    // answer is read; a lost dialog means no.
    engine::Ref<MyDialog> held = dialog;
    Routine asked = dialog->ShowDialogYESNO(text, "", MyDialog::M, 26, 1.0f, 36, 1.0f);
    co_await std::move(asked);
    dialogYes_ = held && held->GetReturnYESNO();
}

Routine ADVManager::QuickSave() {
    if (!isNormalPlay) {
        Routine refused = Refuse();
        co_await std::move(refused);
        co_return;
    }
    ClearForDialog(true);
    Routine ask = AskYesNo(kQuickSaveText);
    co_await std::move(ask);
    if (dialogYes_) {
        quickloadscenario = scenario;
        quickloadline = saveloadline;
        quick_loadblock = loadblock;
        quickloadname = playername;
        quick_scenarioRoot = scenarioRoot;
        quick_scenarioTitle = scenarioTitle;
        trustPoint_quick = trustPoint;
        quick_date_month = date_month;
        quick_date_day = date_day;
        quick_date_time = date_time;
        // Looked up with find so that saving does not add an empty entry for a script without
        // choices.
        auto route = routeChoices.find(scenario);
        quick_routeChoices = route == routeChoices.end() ? std::vector<RouteChoice>{} : route->second;
        quick_stageRecord = stageRecord;
        StartCoroutine(WarmReplayMemo());
        // The block on screen, or the block before the choice on screen, is
        // entered again when the load shows it again; a choice is entered only
        // once it is made, and the load goes straight to a choice that
        // follows one made after the block.
        const int kept = story::BackLogEntries::Count();
        const bool straightToChoice = select && ChoiceMadeAfterBlock(quick_routeChoices, loadblock);
        // With 12 entries kept and a block on screen, 11 are saved and the replay enters the
        // twelfth again. When the load goes straight to the choice, all 12 are saved, as nothing
        // would enter the last one again. The test for 0 keeps the count from becoming -1.
        quick_backlog = story::BackLogCopy::Take(straightToChoice || kept == 0 ? kept : kept - 1);
    }
    PutBackAfterDialog();
}

Routine ADVManager::QuickLoad() {
    // An empty quickloadscenario means that nothing has been quick saved yet.
    if (!quickloadscenario || !isNormalPlay) {
        Routine refused = Refuse();
        co_await std::move(refused);
        co_return;
    }
    ClearForDialog(true);
    Routine ask = AskYesNo(kQuickLoadText);
    co_await std::move(ask);
    if (!dialogYes_) {
        PutBackAfterDialog();
        co_return;
    }
    playername = quickloadname;
    scenario = *quickloadscenario;
    _loadline = quickloadline;
    _loadblock = quick_loadblock;
    scenarioRoot = quick_scenarioRoot;
    scenarioTitle = quick_scenarioTitle;
    trustPoint = trustPoint_quick;
    date_month = quick_date_month;
    date_day = quick_date_day;
    date_time = quick_date_time;
    // Replaces the choices of the restored script only; those of other scripts stay. It relies on
    // scenario having been set above.
    routeChoices[scenario] = quick_routeChoices;
    inputDisable = true;
    sceneback = true;
    textType = TextType::Normal;
    quick_backlog.PutBack();
    // Only a hint: the rebuild shows what the replay records.
    if (stage) stage->DecodeRecordAhead(quick_stageRecord);
    // Ends this routine too, once it is suspended.
    StartRestart();
}

Routine ADVManager::SelectJump() {
    if (selJumpScenario.empty() || !isNormalPlay) {
        Routine refused = Refuse();
        co_await std::move(refused);
        co_return;
    }
    // Each name in the comma-separated list must be marked 1, and the first that is not refuses
    // the jump. An empty list sets no condition.
    if (!selJumpFlag.empty()) {
        std::string_view flags = selJumpFlag;
        // For "a,b" the first pass takes "a" and moves from to 2; the second finds no comma, takes
        // "b" and leaves the loop. The <= lets a trailing comma yield one last empty name, which
        // is looked up like the others.
        for (size_t from = 0; from <= flags.size();) {
            size_t comma = flags.find(',', from);
            std::string name(
                flags.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            auto it = AlreadyRead_SelectJump.find(name);
            if (it == AlreadyRead_SelectJump.end() || it->second != 1) {
                Routine refused = Refuse();
                co_await std::move(refused);
                co_return;
            }
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
    }
    // The announced script must exist before anything changes.
    const std::string target = selJumpScenario;
    std::optional<std::string> text;
    if (filemanager->FileExists(target)) text = filemanager->ReadText(target);
    if (!text) text = story::StorySources::BuiltInText(story::FileStem(target));
    if (!text) {
        Log::Error("script error: the next choice is announced in \"" + target + "\", which does not exist");
        Routine refused = Refuse();
        co_await std::move(refused);
        co_return;
    }
    // A choice panel stays as it is.
    ClearForDialog(false);
    Routine ask = AskYesNo(story::StoryLabel("JumpAsk"));
    co_await std::move(ask);
    if (!dialogYes_) {
        PutBackAfterDialog();
        co_return;
    }
    loadblock = 0;
    scenario = selJumpScenario;
    // With the name gone, another jump is refused until a new choice is announced.
    selJumpScenario.clear();
    // The label is searched for in the prepared text, not in the raw file, so place.line and
    // place.block count in the prepared form.
    std::string prepared = story::PrepareScriptText(std::move(*text), scenario);
    story::ChoiceLabelScan place = story::ScanChoiceLabel(prepared, selJumpLabel);
    if (place.found) {
        _loadline = place.line;
        _loadblock = place.block;
        // The replay goes the way play goes and stops at the label's line.
        skipToPointLine = place.line;
        skipToPointLineFlag = true;
    }
    date_month = selJump_date_month;
    date_day = selJump_date_day;
    date_time = selJump_date_time;
    // The jump's entry gets -1 for both line and block, where a choice made by the player records
    // selline - 1 and loadblock.
    backlogLine.push_back(-1);
    backlogBlock.push_back(-1);
    AppendBacklog("", kJumpMarker, "");
    inputDisable = true;
    sceneback = true;
    selJumpFlag.clear();
    // Cleared only now because the scan above still needed the label.
    selJumpLabel.clear();
    selJumpScenario.clear();
    textType = TextType::Normal;
    StartRestart();
}

namespace {
// The world reset between tests puts the kept backlog and stage back to none.
[[maybe_unused]] const bool kQuickBackLogStatics =
    engine::World::KeepStatics("ADVManagerQuickSave", ADVManager::quick_backlog, ADVManager::quick_stageRecord);
}  // namespace
