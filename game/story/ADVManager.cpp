/*
 * Runs the story scene: loads scripts, hands their text to MultiReadScript and turns keys and taps
 * into flags. Awake must come before Start, since it fills the services Start uses unchecked;
 * Start resets the play state and launches ReadScript, and Update reads the input. Input and
 * routines share flags such as enterkey, skip, skipend and autoend. An action asked for during a
 * skip is parked by Defer and run by SkipEndAfterFunction. Per-frame budgets keep a script that
 * loops on itself from holding a frame without end.
 */
#include "game/story/ADVManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <tuple>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/gfx/PictureCache.h"
#include "game/assets/AudioManager.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ADVManagerRun.h"
#include "game/story/Map.h"
#include "game/story/ScenarioTextBuilder.h"
#include "game/story/StoryPaths.h"

namespace {

// Enough of a script's start to hold its first block's tag lines.
constexpr size_t kFirstBlockBytes = 16 * 1024;

}  // namespace

// --- life cycle ------------------------------------------------------------------------

void ADVManager::Awake() {
    // Comes first because the services below are taken from StoryServices, and stage is used
    // without a test. A service that was set before Awake is kept.
    story::StoryServices::FillStandIns();
    if (!audiomanager) audiomanager = SoundService::Shared();
    if (!stage) stage = story::StoryServices::stage;
    if (!filemanager) filemanager = story::StoryServices::files;
    select = false;
    textType = TextType::Normal;
    stage->InitFaceInfo();
    stage->InitCharaInfo(CharaList);
    // Dereferenced without a test, so both default colour constants must parse as HTML colours.
    textColor = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_COLOR);
    textOutlineColor = *story::ParseHtmlColor(DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR);
    voicedata = {"", ""};
    presstime = 0;
    stagetime = "昼";
    stagetimeList = {"昼", "夕", "夕方", "夜", "早朝（明け方）", "深夜（消灯）"};
    // StageTable::TimeWords holds the same words and suffixes; a change to one table needs the
    // same change in the other.
    stagetimeDic = {{"昼", "_a"},          {"夕", "_b"}, {"夕方", "_b"}, {"夜", "_c"}, {"早朝（明け方）", "_d"},
                    {"深夜（消灯）", "_e"}};
    ReadStageTable();
    // The key is a plain name that RunAction looks up, not code that is run, so it must match the
    // callers' string letter for letter. An action registered before Awake is kept.
    if (!actions.count("MessageWindowShowHide()"))
        actions["MessageWindowShowHide()"] = [this] { MessageWindowShowHide(); };
    if (!actions.count("StartCoroutine(QuickSave())"))
        actions["StartCoroutine(QuickSave())"] = [this] { StartCoroutine(QuickSave()); };
    if (!actions.count("StartCoroutine(QuickLoad())"))
        actions["StartCoroutine(QuickLoad())"] = [this] { StartCoroutine(QuickLoad()); };
    if (!actions.count("StartCoroutine(SelectJump())"))
        actions["StartCoroutine(SelectJump())"] = [this] { StartCoroutine(SelectJump()); };
}

// Fills stageDic and stageList together. Unlike StageTable::Load, a row without a file name is
// kept here, with an empty file, so its stage name is still known.
void ADVManager::ReadStageTable() {
    auto text = engine::Resources::LoadText("Json/stage");
    if (!text) {
        Log::Warning("story: stage table Json/stage is missing; stage words show no background");
        return;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("stagedata") || !json["stagedata"].is_array()) {
        Log::Error("story: stage table Json/stage is unreadable");
        return;
    }
    for (const auto& e : json["stagedata"]) {
        if (!e.is_object() || !e.contains("stageName") || !e["stageName"].is_string()) continue;
        std::string name = e["stageName"].get<std::string>();
        std::string file = e.contains("fileName") && e["fileName"].is_string() ? e["fileName"].get<std::string>() : "";
        if (stageDic.count(name)) {
            Log::Warning("story: stage \"" + name + "\" is listed twice in Json/stage; the first entry is used");
            continue;
        }
        stageDic[name] = file;
        stageList.push_back(name);
    }
}

void ADVManager::Start() {
    if (_canvasobj) canvasReferenceResolution = {1920, 1080};
    ClearStoryCaches();
    cachewait = true;
    universal = false;
    skip = false;
    auto_ = false;
    audiomanager->StopAllAudio();
    // An index that is already filled is used again, which saves walking the scenario folder.
    if (ScenarioID.empty()) IndexBuiltInScenarios();
    // Cleared before the script starts: its first block may be logged at once.
    if (initbacklog) {
        initbacklog = false;
        InitBackLog();
    }
    // Started last: the routine may run at once up to its first wait and must find the flags above
    // already reset.
    StartCoroutine(ReadScript(scenario));
}

void ADVManager::Update() {
    // Written on a difference only, so a steady window is not touched every frame.
    if (messageCanvasGroup && messageCanvasGroup->alpha != messageTransparent)
        messageCanvasGroup->alpha = messageTransparent;
    if (maintext && maintext->color.a != messageTextTransparent) maintext->color.a = messageTextTransparent;
    if (charaname && charaname->color.a != messageTextTransparent) charaname->color.a = messageTextTransparent;
    // Keys are read while the script waits for the player or a choice is open, and not while
    // inputDisable holds them back.
    if ((caninput || select) && !inputDisable) InputUpDate();
    // Repeated every frame, so a StopSkip in between does not last while convert is set.
    if (convert) skip = true;
    // A wish to skip the story stays pending until skipCheckText_ is set, and is cleared before
    // SkipAPP so that it runs once.
    if (skipAsked_ && skipCheckText_) {
        skipAsked_ = false;
        SkipAPP();  // last: it may replace the scene
    }
}

void ADVManager::OnDestroy() {
    selJumpFlag.clear();
    selJumpLabel.clear();
    selJumpScenario.clear();
    FaceObjDic.clear();
    BodyObjDic.clear();
    BodyObjCacheDic.clear();
    FaceObjCacheDic.clear();
    ClearStoryCaches();
    engine::FramePacing::targetFrameRate = 60;
    // A press cut off by the end of the scene must not leave every screen deaf.
    if (pressing_ && VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
    pressing_ = false;
    // Leaving the story undoes a mute.
    if (AudioManager::Mixer) AudioManager::Mixer->SetFloat("MasterVolume", 0);
}

void ADVManager::MutoOnOff() {
    if (!AudioManager::Mixer) return;
    float level = 0;
    AudioManager::Mixer->GetFloat("MasterVolume", level);
    // Mixer levels are in decibels: 0 is unchanged volume and -80 is silence. The exact comparison
    // works because -80 is the very value written here.
    AudioManager::Mixer->SetFloat("MasterVolume", level == -80.0f ? 0.0f : -80.0f);
}

// Puts back what a stopped run may have left half done: macro depth, a wanted label, a transition,
// a press and an open choice.
void ADVManager::ResetRunState() {
    macroDepth = 0;
    macroRunsThisLine = 0;
    target.reset();
    targetcheck = false;
    begintrans = false;
    coroutineList.clear();
    if (pressing_) {
        // The press was stopped between its steps: give the input back.
        if (VELQMainSystem::eventSystemObj) VELQMainSystem::eventSystemObj->SetActive(true);
        pressing_ = false;
    }
    ClearChoice();
}

// The choice's lists are emptied together with its flag and panel, so no entry of an old choice
// can turn up in the next one.
void ADVManager::ClearChoice() {
    select = false;
    if (auto* panel = selectPanel_.get()) engine::Destroy(panel);
    selectPanel_ = nullptr;
    selline = 0;
    seltextList.clear();
    seltargetList.clear();
    seleffectList.clear();
    seltrustList.clear();
    seltrustTargetList.clear();
}

// A server story is known by its kind and id, such as "main:" and the id; a built-in script by its
// index as text. A script that is not in the index gives an empty key.
std::string ADVManager::ReadMarkKey() const {
    if (serverScript_) return serverReadKey_;
    auto id = ScenarioID.find(story::FileStem(scenario));
    return id == ScenarioID.end() ? std::string() : std::to_string(id->second);
}

void ADVManager::IndexBuiltInScenarios() {
    // Names only: the texts are read when a script is played. Same files and
    // order as the resource store's folder listing.
    const auto& extensions = engine::Resources::TextExtensions();
    int index = 0;
    for (const auto& path :
         engine::Files::ListRecursive(engine::Files::Join(engine::Paths::ResourcesPath(), "scenario"))) {
        if (std::find(extensions.begin(), extensions.end(), engine::Files::Extension(path)) == extensions.end())
            continue;
        std::string name = story::FileStem(path);
        if (ScenarioID.count(name)) {
            Log::Warning("story: two built-in scripts are named \"" + name + "\"; read marks use the first");
        } else {
            // The index is the script's place in the listing, and repeats count too: files a, b,
            // b, c give a 0, b 1 and c 3. Adding a file therefore moves the read keys of the
            // scripts after it.
            ScenarioID[name] = index;
        }
        ++index;
    }
}

void ADVManager::SetPreloadGate(bool open) {
    if (auto* files = FileManager::Existing()) files->preload = open;
}

void ADVManager::ClearStoryCaches() {
    FileManager::InitSpriteDic();
    FileManager::objlist.clear();
}

void ADVManager::InitBackLog() {
    // There are two loops because the pointers in one braced list must share one type: this one
    // holds the text lists, the next the number lists.
    for (auto* list : {&backlogText, &backlogName, &backlogVoice, &backlogScenario, &backlogSelectJumpScenario,
                       &backlogSelectJumpLabel, &backLogSelectJumpFlag, &scenarioTitle_back})
        list->clear();
    for (auto* list : {&backlogLine, &backlogBlock, &backLogSelectJumpMonth, &backLogSelectJumpDay,
                       &backLogSelectJumpTime, &scenarioRoot_back, &date_month_back, &date_day_back, &date_time_back})
        list->clear();
    trustPoint_back.clear();
}

// Counts one more piece of work of this kind and returns true once the frame's limit is passed.
// The caller then waits for the next frame and asks again, as ReadScript does.
bool ADVManager::OverFrameBudget(Work kind) {
    // The first call in a new frame starts a fresh set of counts, shared with LineBudgetSpent.
    if (work_.frame != engine::Time::frameCount) work_ = FrameWork{engine::Time::frameCount};
    // Indexed by the value of Work, so the rows must stay in the order of that enum.
    static constexpr struct {
        int FrameWork::*count;
        int limit;
        const char* what;
    } kBudgets[] = {
        {&FrameWork::loads, kMaxLoadsPerFrame, "scripts started by [next] in one frame"},
        {&FrameWork::restarts, kMaxRestartsPerFrame, "label searches from the top in one frame"},
        {&FrameWork::macroRuns, kMaxMacroRunsPerFrame, "macro runs in one frame"},
    };
    const auto& budget = kBudgets[static_cast<size_t>(kind)];
    if (++(work_.*budget.count) <= budget.limit) return false;
    int& last = lastOverFrame_[static_cast<size_t>(kind)];
    // Logs at the start of a run of frames over the limit: over in frames 10, 11 and 12 gives one
    // line, at 10, and over again in frame 20 gives another.
    if (last != work_.frame - 1 && last != work_.frame)
        Log::Error("script error: " + Where() + ": more than " + std::to_string(budget.limit) + " " + budget.what +
                   "; the script loops on itself, play goes on frame by frame");
    last = work_.frame;
    return true;
}

bool ADVManager::LineBudgetSpent() {
    if (work_.frame != engine::Time::frameCount) work_ = FrameWork{engine::Time::frameCount};
    if (++work_.lines <= kMaxLinesPerFrame) return false;
    // Input is held while the remaining lines wait for later frames. The mark is set only if the
    // hold began here, so ReleaseHeldInput does not lift someone else's hold on its account.
    if (!inputDisable) {
        inputDisable = true;
        linesHoldInput_ = true;
    }
    return true;
}

void ADVManager::ReleaseHeldInput() {
    if (sceneback || linesHoldInput_) inputDisable = false;
    sceneback = false;
    linesHoldInput_ = false;
}

std::string ADVManager::Where() const { return scenario + " line " + std::to_string(loadline); }

// Bit for a number from 1 to 8: 1 gives 1, 3 gives 4, 8 gives 128. Anything outside that range
// gives 0, which sets no flag.
int ADVManager::BitFLAGForNum(int num) { return num >= 1 && num <= 8 ? 1 << (num - 1) : 0; }

// --- small operations -----------------------------------------------------------------------

void ADVManager::SetMainText(const std::string& text) {
    if (!maintext) return;
    maintext->gameObject()->SetActive(false);
    maintext->text = text;
    maintext->visibleCharacters = -1;
    maintext->gameObject()->SetActive(true);
}

void ADVManager::ShowMessageWindow(bool isShow) {
    // Centred text is drawn without the message window, so requests to show or hide it are
    // dropped.
    if (textType == TextType::Center || !messagescript) return;
    if (isShow)
        messagescript->MessageShow();
    else
        messagescript->MessageHide();
}

void ADVManager::PlayVoice() {
    // An empty first entry, as Awake sets it, means the block has no voice.
    if (!voicedata[0].empty()) StartCoroutine(audiomanager->PlayVoice(voicedata[0], voicedata[1], 0));
}

// Ends the mode at once and also raises autoend, which stays up until CheckAuto switches auto on
// again. StopSkip does the same with skipend.
void ADVManager::StopAuto() {
    auto_ = false;
    autoend = true;
}
void ADVManager::StopSkip() {
    skip = false;
    skipend = true;
}
void ADVManager::StopSkipAndAuto() {
    StopSkip();
    StopAuto();
}

void ADVManager::StartIndicatorShow() {
    if (autoskipscript) StartCoroutine(autoskipscript->AutoSkipShow());
}
void ADVManager::StartIndicatorHide() {
    if (autoskipscript) StartCoroutine(autoskipscript->AutoSkipHide());
}

void ADVManager::ClearTexts() {
    if (charaname) charaname->text.clear();
    if (maintext) {
        maintext->gameObject()->SetActive(false);
        maintext->text.clear();
        maintext->visibleCharacters = -1;
        maintext->gameObject()->SetActive(true);
    }
    if (extratext) extratext->text.clear();
}

void ADVManager::ApplyBlockFont() {
    // The cast gives both branches of the conditional the same pointer type.
    engine::Text* label = textType == TextType::Center ? extratext.get() : static_cast<engine::Text*>(maintext.get());
    if (!label) return;
    label->fontSize = fontsize;
    label->lineSpacing = lineSpacing;
    if (isTextColorChange) {
        // Alpha is kept out of the colour change because Update drives it for the main text from
        // messageTextTransparent.
        float a = label->color.a;
        label->color = story::ToEngineColor(textColor);
        label->color.a = a;
        if (auto* outline = label->GetComponent<engine::Outline>())
            outline->effectColor = story::ToEngineColor(textOutlineColor);
    }
}

std::string ADVManager::ParseMacro(const std::string& macro) {
    story::MacroTable* table = CurrentMacros();
    return table ? table->Body(macro) : std::string();
}

// Finds the macro table once a frame and answers later calls in that frame from macroTable_, also
// when the answer is null. A local macro.txt goes before the built-in "macro" text. The pointer
// should not be kept past the frame, as the next search may replace the table.
story::MacroTable* ADVManager::CurrentMacros() {
    if (macroFrame_ == engine::Time::frameCount) return macroTable_;
    macroFrame_ = engine::Time::frameCount;
    macroTable_ = nullptr;
    if (filemanager && filemanager->FileExists("macro.txt")) {
        auto read = [this] { return filemanager->ReadText("macro.txt"); };
        // With a known path the table comes from macroCache_, which gets a reader to call instead
        // of the text itself.
        if (auto path = filemanager->PathOf("macro.txt")) return macroTable_ = macroCache_.Table(*path, read);
        if (auto text = read()) {
            // Without a path the text is parsed anew in each frame that asks. The member owns the
            // table, so the pointer outlives this call.
            unindexedMacros_ = story::MacroTable(std::move(*text));
            macroTable_ = &unindexedMacros_;
        }
        // A local file that cannot be read ends here with null; the built-in macros do not step in
        // for it.
        return macroTable_;
    }
    auto file = engine::Resources::FindFile("macro", engine::Resources::TextExtensions());
    if (!file) return nullptr;
    return macroTable_ = macroCache_.Table(*file, [&file] { return engine::Files::ReadText(*file); });
}

// --- input ------------------------------------------------------------------------------------

bool ADVManager::CanvasFree() const {
    auto* g = _canvasobj ? _canvasobj->GetComponent<engine::CanvasGroup>() : nullptr;
    // A story canvas without a canvas group counts as not free.
    return g && !g->blocksRaycasts;
}

// Works through the states that take input away, strongest first: forced auto or a dialog, an open
// menu or a parked action, a movie, the backlog. Only then do the normal keys count. The inputed
// flag lets one of the guarded actions through in a frame.
void ADVManager::InputUpDate() {
    dialogShown = FileManager::myDialog && FileManager::myDialog->GetShowDialog();
    systemmenuOpen = systemmenuobj.get() != nullptr;
    auto* movie = engine::SceneManager::GetSceneByName("Movie");
    movieLoaded = movie && movie->isLoaded();
    if (forceauto || dialogShown) return;
    auto* selectGroup = _selectobj ? _selectobj->GetComponent<engine::CanvasGroup>() : nullptr;
    // A parked action shuts the tap area and the choice just as an open menu does, so nothing else
    // starts before it has run.
    if (systemmenuOpen || skipend_afterfuncFlag) {
        if (tapButton && tapButton->activeSelf()) tapButton->SetActive(false);
        if (_selectobj && _selectobj->activeSelf()) _selectobj->SetActive(false);
        if (auto* g = _canvasobj ? _canvasobj->GetComponent<engine::CanvasGroup>() : nullptr) {
            if (_config && g->blocksRaycasts) g->blocksRaycasts = false;
            if (!_config && !g->blocksRaycasts) g->blocksRaycasts = true;
        }
        if (selectGroup) selectGroup->blocksRaycasts = false;
        return;
    }
    inputed = false;
    if (tapButton && !tapButton->activeSelf()) tapButton->SetActive(true);
    if (movieLoaded) {
        // During a movie the enter key is the only one passed on.
        CheckEnter(false);
        return;
    }
    // Blocked raycasts off is the mark left by the menu branch above. A choice the player hid with
    // MessageWindowShowHide is merely inactive and keeps its raycasts, so it is not brought back
    // here.
    if (selectGroup && !selectGroup->blocksRaycasts) {
        selectGroup->blocksRaycasts = true;
        _selectobj->SetActive(true);
    }
    if (backlogui && backlogui->activeInHierarchy()) {
        // The backlog's own key closes it as its button does.
        if (!inputed && (story::InputDown("B") || story::InputDown("Cross") || BackLogKeyDown())) {
            inputed = true;
            StopSkipAndAuto();
            talkobjname.clear();
            audiomanager->PlaySysSEStart("sysse_cancel");
            RunAction("BackLogChangeActive()");
            if (textType == TextType::Normal && !select && messagescript) messagescript->MessageShow();
        }
        // Closes a backlog that stands over a visible choice. Its state is asked again because the
        // key handling above may have just closed it, and a second BackLogChangeActive() would
        // then be wrong.
        if (select && _selectobj && _selectobj->activeSelf() && backlogui && backlogui->activeInHierarchy()) {
            StopSkipAndAuto();
            talkobjname.clear();
            RunAction("BackLogChangeActive()");
        }
        return;
    }
    for (auto [key, pad, action] : {std::tuple{"R", "Left Shoulder", "StartCoroutine(QuickSave())"},
                                    std::tuple{"T", "Right Shoulder", "StartCoroutine(QuickLoad())"}}) {
        if (inputed || !(story::InputDown(key) || story::InputDown(pad))) continue;
        inputed = true;
        if (skip) {
            // Saving or loading has to wait for the skip to end, so the action is parked;
            // otherwise skip and auto stop and it runs at once.
            Defer(action);
        } else {
            StopSkipAndAuto();
            RunAction(action);
        }
    }
    if (!inputed) PressCornerKeys();
    if (!inputed && (story::InputDown("B") || story::InputDown("Cross"))) {
        inputed = true;
        if (skip) {
            if (textType == TextType::Normal) Defer("MessageWindowShowHide()");
        } else {
            StopSkipAndAuto();
            if (textType == TextType::Normal) MessageWindowShowHide();
        }
    }
    // This order matters: CheckSkip reads the enterkey and longpress flags that the two calls
    // before it set, so a press takes effect in the same frame. These checks run even if an action
    // was taken above.
    CheckEnter(false);
    CheckLongPress();
    CheckSkip(false);
    CheckAuto(false);
}

bool ADVManager::CornerKeyDown(const CornerControl& control) const {
    // The keyboard key counts at any time, the pad button during a choice only if the control
    // allows it, since a choice may need the pad for itself.
    return story::InputDown(control.key) || ((control.padAtChoice || !select) && story::InputDown(control.pad));
}

// The first control in list order whose key is down and whose button can be pressed wins, and the
// rest are left for another frame.
bool ADVManager::PressCornerKeys() {
    for (const CornerControl& control : cornerControls) {
        engine::Button* button = control.button.get();
        // The key first: most frames press none, and the button checks walk the tree.
        if (!CornerKeyDown(control) || !button || !button->IsActive() || !button->IsInteractable()) continue;
        // The button's handler takes the frame's one action itself where it asks.
        button->Press();
        inputed = true;
        return true;
    }
    return false;
}

bool ADVManager::CornerPadDown() const {
    for (const CornerControl& control : cornerControls) {
        engine::Button* button = control.button.get();
        if (button && button->IsActive() && button->IsInteractable() && (control.padAtChoice || !select) &&
            story::InputDown(control.pad))
            return true;
    }
    return false;
}

// Asks just for the key, not whether the button can be pressed as PressCornerKeys does. Without a
// control of that name the answer is false.
bool ADVManager::BackLogKeyDown() const {
    for (const CornerControl& control : cornerControls)
        if (control.button && control.button->gameObject()->name == story::paths::kBackLogButton)
            return CornerKeyDown(control);
    return false;
}

// A tap passes true and needs no key. During a skip the press asks for its end instead of moving
// the text on, and enterbreak holds back a normal press.
void ADVManager::CheckEnter(bool tapflag) {
    if (forceauto) return;
    if (!tapflag && !(story::InputDown("Return") || story::InputDown("Circle"))) return;
    if (skip) {
        skipend = true;
    } else if (!enterbreak) {
        enterkey = true;
    }
}

void ADVManager::CheckLongPress() {
    if (forceauto) return;
    if (longtapflag || story::InputHeld("Return") || story::InputHeld("Circle")) {
        // Adds up the time held, frame by frame. Letting go for one frame sets it back to 0, so
        // short presses do not add up to a long one.
        totalPressTime += engine::Time::deltaTime;
        if (totalPressTime >= SkipDetectTime) longpress = true;
    } else {
        longpress = false;
        totalPressTime = 0;
    }
}

void ADVManager::CheckSkip(bool flag) {
    if (forceauto) return;
    if (enterkey) skipend = true;
    if (flag || story::InputDown("Space") || story::InputDown("Select")) {
        if (skip) {
            // This only asks for the end: skip itself stays set until the skip is wound up, for
            // example by StopSkip.
            skipend = true;
        } else {
            skipend = false;
            skip = true;
            StartIndicatorShow();
        }
    }
    // A held press turns skip on without clearing skipend or showing the indicator, unlike the key
    // above.
    if (longpress) skip = true;
}

void ADVManager::CheckAuto(bool flag) {
    if (forceauto) return;
    if (flag || story::InputDown("5") || story::InputDown("Start")) {
        if (auto_) {
            // As with skip, switching off is a request, and auto_ stays set until StopAuto or a
            // like step clears it.
            autoend = true;
        } else {
            autoend = false;
            auto_ = true;
            StartIndicatorShow();
        }
    }
}

void ADVManager::MessageWindowShowHide() {
    // While a choice is open the same key hides or shows the choice instead of the window.
    if (select) {
        if (_selectobj) _selectobj->SetActive(!_selectobj->activeSelf());
        return;
    }
    if (!messagescript || textType != TextType::Normal) return;
    if (story::MessageWindow::show)
        messagescript->MessageHide();
    else
        messagescript->MessageShow();
}

// There is one place for a parked action, so a second call before the skip ends replaces the
// first.
void ADVManager::Defer(const std::string& name) {
    skipend_afterfunction = name;
    skipend_afterfuncFlag = true;
}

void ADVManager::SetSkipEndAfterFunction(const std::string& func) {
    // Play already waits for the player: a deferred action would hold the
    // story's input until a block that cannot come.
    if (!skip && (caninput || select)) {
        StopSkipAndAuto();
        RunAction(func);
        return;
    }
    Defer(func);
}

void ADVManager::SkipEndAfterFunction() {
    StopSkipAndAuto();
    // The name is copied and the place cleared before the action runs, so an action that parks
    // another one does not have it wiped afterwards.
    std::string name = skipend_afterfunction;
    skipend_afterfunction.clear();
    skipend_afterfuncFlag = false;
    RunAction(name);
}

void ADVManager::RunAction(const std::string& name) {
    auto it = actions.find(name);
    // An empty function is treated like an unknown name, because calling it would throw.
    if (it != actions.end() && it->second) {
        it->second();
        return;
    }
    Log::Info("story: \"" + name + "\" is not available in this build");
}

// --- routines ------------------------------------------------------------------------------------

Routine ADVManager::Wait(int time) {
    // Milliseconds per frame in whole numbers, with the rate held to at least 1 against a division
    // by zero. At 60 frames a second the step is 16, so Wait(100) goes 84, 68, 52, 36, 20, 4 and
    // returns on the next step, after six frames.
    int step = 1000 / std::max(1, engine::FramePacing::targetFrameRate);
    for (;;) {
        if (time <= 0) co_return;
        // Asked again every frame, so enter, a skip or open settings cut the wait short.
        if (enterkey || skip || _config) co_return;
        time -= step;
        if (time < 1) co_return;
        co_await NextFrame{};
    }
}

Routine ADVManager::ReadScript(std::string filename) {
    // A script whose [next] leads back to itself without a wait would start
    // loads in this frame without end.
    while (OverFrameBudget(Work::Loads)) co_await NextFrame{};
    // Waited for before any text is chosen, so the new script does not start on the stage's old
    // caches.
    co_await stage->CacheClear();
    // A server record becomes script text and leaves its pending finish
    // record, once per story scene: a restart must keep the finish record
    // that holds the choice made.
    auto record = [this](int source) -> std::string {
        // The prefix keeps equal ids of different story kinds apart in the read marks; ReadMarkKey
        // returns this key.
        serverReadKey_ =
            source == story::StorySources::EventStory  ? "event:" + VELQMainSystem::eventScenarioStart->eventScenarioID
            : source == story::StorySources::SideStory ? "side:" + VELQMainSystem::sideStoryStart->sideStoryID
                                                       : "main:" + VELQMainSystem::scenarioStart->scenarioID;
        story::ScenarioText converted = source == story::StorySources::EventStory
                                            ? story::ScenarioTextBuilder::Convert(*VELQMainSystem::eventScenarioStart)
                                        : source == story::StorySources::SideStory
                                            ? story::ScenarioTextBuilder::Convert(*VELQMainSystem::sideStoryStart)
                                            : story::ScenarioTextBuilder::Convert(*VELQMainSystem::scenarioStart);
        isSelectExist = converted.isSelectExist;
        // The flag is only raised here: a record without it leaves an earlier true in place.
        if (converted.skipNameEdit) isSkipNameEdit = true;
        return std::move(converted.text);
    };
    int source = 0;
    // A replay from a label plays its own file: a server record left from an
    // earlier story is not the scene asked for.
    // So does a place chosen on the map, for the whole of this story scene.
    if (Map::placeChosen) {
        // The choice is moved into this scene's own flag and the shared one cleared. Scripts
        // loaded later in the scene still count as the chosen place, while the next scene does
        // not.
        playsChosenPlace_ = true;
        Map::placeChosen = false;
    }
    if (!isNormalPlay || playsChosenPlace_)
        source = 0;
    else if (VELQMainSystem::isEventStoryPlay && VELQMainSystem::eventScenarioStart)
        source = story::StorySources::EventStory;
    else if (VELQMainSystem::isSideStoryPlay && VELQMainSystem::sideStoryStart)
        source = story::StorySources::SideStory;
    else if (VELQMainSystem::scenarioStart)
        source = story::StorySources::MainStory;
    // Source 0 means a script file or a text handed over; the others are server records, tried in
    // the order event, side, main.
    const bool fromRecord = source != 0;
    if (!fromRecord) scenario = filename;
    // A restart plays the text this scene read before: no file is read again.
    const std::string key = fromRecord ? std::string("\x01server story") : filename;
    std::shared_ptr<const story::ScriptWithLabels> script;
    // Only texts that were found and prepared are in scripts_, so a script missing last time is
    // searched for again.
    if (auto known = scripts_.find(key); known != scripts_.end()) script = known->second;
    if (!script) {
        // The last story's screen pictures no one shows would be held with the new text.
        engine::PictureCache::LetGoUnshown();
        std::optional<std::string> text;
        if (fromRecord) {
            text = record(source);
            // From here on ReadMarkKey answers with the server key instead of the index.
            serverScript_ = true;
        } else if (filemanager->FileExists(filename)) {
            // A local file goes before all other texts. If it exists but cannot be read, the load
            // ends; no built-in script of the same name is played in its place.
            text = filemanager->ReadText(filename);
            if (!text) Log::Error("script error: local script \"" + filename + "\" could not be read");
        } else if (auto it = BoolDic.find("StoryManager"); it != BoolDic.end() && it->second) {
            text = story::StorySources::authoringText;
        } else if (auto rs = BoolDic.find("EventRoot_Scenario_Manager"); rs != BoolDic.end() && rs->second) {
            text = story::StorySources::routeScenarioText;
        } else {
            text = story::StorySources::BuiltInText(filename);
            if (!text) {
                const std::string folder = engine::Files::Parent(filename);
                Log::Error("script error: no script \"" + filename + "\" (looked for the built-in text scenario/" +
                           (folder.empty() ? "" : folder + "/") + story::FileStem(filename) +
                           " and its version in the player's language)");
            }
        }
        // Without a text the routine ends here and does not reach the final co_yield true.
        if (!text) co_return;
        // The first block's pictures decode while the text is prepared and
        // its first frames run: the stage waits for them once, not in turn.
        if (!skip) DecodeAheadOfBlock(ScriptReader(std::string(story::LeadingLines(*text, kFirstBlockBytes))));
        // The text is moved away here, so the look at its first block has to come before.
        script = std::make_shared<const story::ScriptWithLabels>(
            story::PrepareScriptText(std::move(*text), fromRecord ? std::string("server story") : filename));
        scripts_[key] = script;
    }
    mainLabels_ = story::ScriptWithLabels::Labels(script);
    // A bare pointer into the script; it stays valid because scripts_ shares ownership of it.
    mainLabelsText_ = &script->text;
    // Plays from the first character and comes back when this script's reading has ended.
    co_await MultiReadScript(ReadScriptMode::Normal, ScriptReader(story::ScriptWithLabels::Text(script), 0), true, "");
    co_await NextFrame{};
    // Reached one frame after the reading ends, and gives the value true to whoever runs this
    // routine.
    co_yield true;
}
