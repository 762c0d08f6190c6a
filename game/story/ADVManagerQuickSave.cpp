// Quick save and quick load (one restore point in memory) and the jump to
// the next announced choice. Both restores restart the script, which
// replays silently to the point.
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/NextChoice.h"

namespace {

constexpr const char* kQuickSaveText = "クイックセーブしますか？";
constexpr const char* kQuickLoadText = "クイックロードしますか？\n（保存していないデータは失われます）";
constexpr const char* kJumpText = "次の選択肢までジャンプしますか？";
constexpr const char* kJumpMarker = "選択肢スキップ";

MyDialog* Dialog() {
    if (MyDialog* d = FileManager::myDialog.get()) return d;
    return MyDialog::Instance();
}

engine::EventSystem* Events() {
    engine::GameObject* go = VELQMainSystem::eventSystemObj.get();
    return go ? go->GetComponent<engine::EventSystem>() : nullptr;
}

}  // namespace

Routine ADVManager::QuickSave() {
    if (!isNormalPlay) {
        audiomanager->PlaySysSEStart("sysse_error");
        co_await NextFrame{};
        co_return;
    }
    bool windowShown = false;
    if (select) {
        if (_selectobj) _selectobj->SetActive(false);
        if (auto* es = Events()) es->SetSelectedGameObject(nullptr);
    } else if (story::MessageWindow::show) {
        windowShown = true;
        if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    }
    engine::Ref<engine::GameObject> focus = Events() ? Events()->currentSelectedGameObject() : nullptr;
    audiomanager->PlaySysSEStart("sysse_ok");
    bool yes = false;
    if (MyDialog* dialog = Dialog()) {
        engine::Ref<MyDialog> held = dialog;
        co_await dialog->ShowDialogYESNO(kQuickSaveText, "", MyDialog::M, 26, 1.0f, 36, 1.0f);
        yes = held && held->GetReturnYESNO();
    } else {
        Log::Warning("story: no dialog to ask for the quick save; nothing saved");
    }
    if (yes) {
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
        auto route = routeChoices.find(scenario);
        quick_routeChoices = route == routeChoices.end() ? std::vector<RouteChoice>{} : route->second;
    }
    if (select) {
        if (_selectobj) _selectobj->SetActive(true);
    } else if (windowShown && textType == TextType::Normal && messagescript) {
        messagescript->MessageShow();
    }
    if (auto* es = Events()) es->SetSelectedGameObject(focus.get());
}

Routine ADVManager::QuickLoad() {
    if (!quickloadscenario || !isNormalPlay) {
        audiomanager->PlaySysSEStart("sysse_error");
        co_await NextFrame{};
        co_return;
    }
    bool windowShown = false;
    if (select) {
        if (_selectobj) _selectobj->SetActive(false);
        if (auto* es = Events()) es->SetSelectedGameObject(nullptr);
    } else if (story::MessageWindow::show) {
        windowShown = true;
        if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    }
    engine::Ref<engine::GameObject> focus = Events() ? Events()->currentSelectedGameObject() : nullptr;
    audiomanager->PlaySysSEStart("sysse_ok");
    bool yes = false;
    if (MyDialog* dialog = Dialog()) {
        engine::Ref<MyDialog> held = dialog;
        co_await dialog->ShowDialogYESNO(kQuickLoadText, "", MyDialog::M, 26, 1.0f, 36, 1.0f);
        yes = held && held->GetReturnYESNO();
    } else {
        Log::Warning("story: no dialog to ask for the quick load; nothing loaded");
    }
    if (!yes) {
        if (select) {
            if (_selectobj) _selectobj->SetActive(true);
        } else if (windowShown && textType == TextType::Normal && messagescript) {
            messagescript->MessageShow();
        }
        if (auto* es = Events()) es->SetSelectedGameObject(focus.get());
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
    routeChoices[scenario] = quick_routeChoices;
    inputDisable = true;
    sceneback = true;
    textType = TextType::Normal;
    InitBackLog();
    // Ends this routine too, once it is suspended.
    StartRestart();
}

Routine ADVManager::SelectJump() {
    auto refuse = [this] { audiomanager->PlaySysSEStart("sysse_error"); };
    if (selJumpScenario.empty() || !isNormalPlay) {
        refuse();
        co_await NextFrame{};
        co_return;
    }
    if (!selJumpFlag.empty()) {
        std::string_view flags = selJumpFlag;
        for (size_t from = 0; from <= flags.size();) {
            size_t comma = flags.find(',', from);
            std::string name(
                flags.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
            auto it = AlreadyRead_SelectJump.find(name);
            if (it == AlreadyRead_SelectJump.end() || it->second != 1) {
                refuse();
                co_await NextFrame{};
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
    if (!text) text = engine::Resources::LoadText("scenario/" + story::FileStem(target));
    if (!text) {
        Log::Error("script error: the next choice is announced in \"" + target + "\", which does not exist");
        refuse();
        co_await NextFrame{};
        co_return;
    }
    bool windowShown = false;
    if (story::MessageWindow::show) {
        windowShown = true;
        if (textType == TextType::Normal && messagescript) messagescript->MessageHide();
    }
    engine::Ref<engine::GameObject> focus = Events() ? Events()->currentSelectedGameObject() : nullptr;
    audiomanager->PlaySysSEStart("sysse_ok");
    bool yes = false;
    if (MyDialog* dialog = Dialog()) {
        engine::Ref<MyDialog> held = dialog;
        co_await dialog->ShowDialogYESNO(kJumpText, "", MyDialog::M, 26, 1.0f, 36, 1.0f);
        yes = held && held->GetReturnYESNO();
    }
    if (!yes) {
        if (windowShown && textType == TextType::Normal && messagescript) messagescript->MessageShow();
        if (auto* es = Events()) es->SetSelectedGameObject(focus.get());
        co_return;
    }
    loadblock = 0;
    scenario = selJumpScenario;
    selJumpScenario.clear();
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
    backlogLine.push_back(-1);
    backlogBlock.push_back(-1);
    AppendBacklog("", kJumpMarker, "");
    inputDisable = true;
    sceneback = true;
    selJumpFlag.clear();
    selJumpLabel.clear();
    selJumpScenario.clear();
    textType = TextType::Normal;
    StartRestart();
}
