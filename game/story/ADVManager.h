#pragma once
// The story scene controller: reads a scenario script line by line, shows
// its message blocks under speaker names, follows labels, jumps and macros,
// hands display tags to the stage display and turns taps, keys and pad
// buttons into advance, skip and auto requests. One instance per story
// scene; the process-wide state is the statics it inherits.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/story/AlbumRecords.h"
#include "game/story/BackLog.h"
#include "game/story/ExtensionCommands.h"
#include "game/story/MacroCache.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryPorts.h"
#include "game/story/StoryWidgets.h"
#include "game/story/TagLineMemo.h"
#include "game/story/TagWords.h"

// The full-screen tap button (ButtonTapEvent) reaches it as its tap target.
class ADVManager : public engine::MonoBehaviour, public ADVManagerStatics, public IStoryTapTarget {
public:
    enum class ReadScriptMode : int { Normal = 0, SkipLine = 1, SkipBlock = 2, Convert = 3, Macro = 4 };

    static constexpr int BIT_FLAG_1 = 1, BIT_FLAG_2 = 2, BIT_FLAG_3 = 4, BIT_FLAG_4 = 8;
    static constexpr int BIT_FLAG_5 = 16, BIT_FLAG_6 = 32, BIT_FLAG_7 = 64, BIT_FLAG_8 = 128;
    static constexpr int DEFAULT_MESSAGE_TEXT_FONTSIZE = 35;
    static constexpr float DEFAULT_MESSAGE_TEXT_LINESPACING = 0.8f;
    static constexpr const char* DEFAULT_MESSAGE_TEXT_COLOR = "#003F69FF";
    static constexpr const char* DEFAULT_MESSAGE_TEXT_COLOR_READED = "#003F69FF";
    static constexpr const char* ALREADY_READ_MESSAGE_TEXT_COLOR = "#003F69FF";
    static constexpr const char* DEFAULT_MESSAGE_TEXT_OUTLINE_COLOR = "#000000FF";
    static constexpr float SkipDetectTime = 1.5f;
    static constexpr size_t kBacklogLimit = 999;
    // Work one frame may do before play goes on in the next frame, so a
    // script that loops on itself still lets every frame end.
    static constexpr int kMaxLoadsPerFrame = 4;  // scripts started by [next file=]
    static constexpr int kMaxRestartsPerFrame = 16;  // label searches from the top
    static constexpr int kMaxMacroRunsPerFrame = 256;
    // Script lines a shown frame reads at most; a longer run of lines that
    // never wait (a choice of thousands of options) goes on over the next
    // frames with story input held.
    static constexpr int kMaxLinesPerFrame = 1000;
    // Macro runs one tag line of the main script may set off in all; a body
    // calling itself more than once would otherwise grow as 2^depth.
    static constexpr int kMaxMacroRunsPerLine = 4096;

    // --- services (taken from story::StoryServices when the scene is built) ---
    std::shared_ptr<ISoundService> audiomanager;
    std::shared_ptr<story::IStageDisplay> stage;
    std::shared_ptr<story::IScriptFiles> filemanager;

    // --- scene references (set by the scene builder) --------------------------
    engine::Ref<story::MessageWindow> messagescript;
    engine::Ref<engine::CanvasGroup> messageCanvasGroup;
    engine::Ref<story::MessageText> maintext;
    engine::Ref<engine::Text> charaname, extratext;
    engine::Ref<engine::CanvasGroup> extraTextCanvasGroup;
    engine::Ref<engine::GameObject> nameplate, messagewait;
    engine::Ref<story::AutoSkip> autoskipscript;
    engine::Ref<engine::GameObject> _canvasobj, _selectobj, tapButton, backlogui;
    engine::Ref<engine::GameObject> transitionObj, alphaTransition, DateCutIn;
    engine::Ref<story::Transition> transition;
    engine::Ref<engine::GameObject> CameraLayer, _UITransition;
    // Choice panel templates: entry 0 lays out two choices, entry 1 three.
    std::vector<const engine::Template*> _selectprefab;
    bool convert = false;

    // --- fields set by code -----------------------------------------------------
    int fontsize = DEFAULT_MESSAGE_TEXT_FONTSIZE;
    float lineSpacing = DEFAULT_MESSAGE_TEXT_LINESPACING;
    story::Rgba textColor, textOutlineColor;
    bool isTextColorChange = false;
    std::string playerdefaultname = "default";
    std::array<std::string, 2> voicedata{"", ""};
    // The script text still to play, a view into the running script's text
    // (kept alive by skipCheckText_).
    std::string_view skipCheckStr;
    std::shared_ptr<const std::string> skipCheckText_;
    // A skip pressed before the story's text was ready waits for it: only then is name entry ahead known.
    bool skipAsked_ = false;
    bool isSelectExist = false, isSkipNameEdit = false;
    bool caninput = false, inputDisable = false, inputed = false, longtapflag = false, longpress = false;
    float totalPressTime = 0;
    int presstime = 0;
    bool enterbreak = false;
    bool skipend = false, autoend = false;
    bool skipend_afterfuncFlag = false;
    std::string skipend_afterfunction;
    bool sceneback = false;
    int selline = 0;
    std::vector<std::string> seltextList, seltargetList, seleffectList;
    std::vector<int> seltrustList, seltrustTargetList;
    std::optional<std::string> target;
    bool targetcheck = false;
    std::vector<engine::Routine> coroutineList;
    bool begintrans = false;
    int beginEndTransTime = -1;
    bool showname = false;
    std::string showcharaname;
    bool cachewait = true;
    bool fpschanged = true;
    bool quickloadflag = false;
    int wait = 0;
    int autowait = 0;
    int targetLine = 0;  // line that asked for the pending jump, for the error when the label is missing
    int macroDepth = 0;
    int macroRunsThisLine = 0;  // macro runs set off by the current tag line of the calling script
    int pendingBacklogLine = 0;  // restore line of the speaker line before the coming block
    // Stage table: stage word -> background file, and the words in file order.
    std::map<std::string, std::string> stageDic;
    std::vector<std::string> stageList;
    std::string stagetime;
    std::vector<std::string> stagetimeList;
    std::map<std::string, std::string> stagetimeDic;
    engine::Vector2 canvasReferenceResolution{1920, 1080};
    // The open system menu; while it exists the story takes no input.
    engine::Ref<engine::GameObject> systemmenuobj;
    // Taken at the start of every input pass.
    bool systemmenuOpen = false;  // the system menu is up (it takes all story input)
    bool dialogShown = false;  // the common dialog is up
    bool movieLoaded = false;  // the movie scene is over the story

    // Actions the player asks for by name ("StartCoroutine(QuickSave())",
    // "MessageWindowShowHide()", ...). The window toggle is built in; the
    // others are filled by the parts of the story player that own them.
    std::map<std::string, std::function<void()>> actions;
    // The corner buttons with their keys (story::kCornerKeys), bound by the scene builder.
    struct CornerControl {
        std::string key, pad;
        bool padAtChoice = true;
        engine::Ref<engine::Button> button;
    };
    std::vector<CornerControl> cornerControls;

    // --- restores ---------------------------------------------------------------------
    // A choice made in the play of a scenario: the block shown before it, the
    // line of its first [seladd and the button pressed. A replay follows them.
    struct RouteChoice {
        int block = 0, line = 0, index = 0;
        // A line the command set above the story carried out (index unused):
        // the label it led to and the host's state after it.
        bool extension = false;
        std::string label;
        std::shared_ptr<const story::ExtensionState> state;
        bool operator==(const RouteChoice&) const = default;
    };
    // Per scenario, the choices of its current play in the order made.
    static inline std::map<std::string, std::vector<RouteChoice>> routeChoices;
    // A choice of the route was made after block `block` was shown.
    static bool ChoiceMadeAfterBlock(const std::vector<RouteChoice>& route, int block);
    // The quick save's block and route, kept with the rest of the record for
    // the whole run: a quick load from a later story scene lands on the saved
    // block, not on the first one.
    static inline int quick_loadblock = 0;
    static inline std::vector<RouteChoice> quick_routeChoices;
    // The backlog before the restore point: a quick load puts it back and
    // the replay adds the saved block again as it shows it.
    static inline story::BackLogCopy quick_backlog;
    // The stage record at the quick save: the load decodes its pictures
    // while the restart's frames and the replay pass.
    static inline story::StageRecord quick_stageRecord;
    // The scenario a rewind left; the restart clears the template cache when
    // it plays another one.
    static inline std::optional<std::string> scenario_bak;
    // The stage as the tags played so far leave it (visible play and silent
    // replays keep it alike).
    story::StageRecord stageRecord;

    // Restart at the restore point: clears the stage and starts the script
    // again; the starter has set the point and stopped the other routines.
    engine::Routine LoadScene(std::string _scenario);
    // Stops every routine of the controller and starts LoadScene.
    void StartRestart();
    engine::Routine QuickSave();
    engine::Routine QuickLoad();
    engine::Routine SelectJump();
    // The lines and stage records a silent replay went through, for tests.
    struct ReplayStats {
        long lines = 0;
        int blocks = 0;
        bool found = false;  // the restore point was reached
        double seconds = 0;  // the silent pass alone, wall time
    };
    ReplayStats lastReplay;
    // What the replay worked out of each tag line of the playing script.
    story::TagLineMemo& ReplayMemo() { return replayMemo_; }
    // Works out the playing script's tag lines for the memo, a slice a
    // frame, so that the next restore's replay finds them all: a quick save
    // announces a load. Ends early when the script or its lists change.
    engine::Routine WarmReplayMemo();

    // --- routines (each returns an unstarted routine; start it on the controller) ---
    engine::Routine ReadScript(std::string filename);
    engine::Routine MultiReadScript(ReadScriptMode readScriptMode, story::ScriptReader sr, bool main,
                                    std::string scenariofilename);
    engine::Routine Wait(int time);

    // --- the controller's interface that no step of the play starts ---------------
    // Asks the store for the template "PrefabManager" in the background and
    // waits until the request is done; the request stays in resReq.
    engine::Routine PreLoad();
    std::shared_ptr<engine::Resources::Request> resReq;
    // Plays the scene "Movie" over the story (unless it is loaded already)
    // until its movie ends or an advance is asked, then unloads it.
    engine::Routine PlayMovie();
    // Walks the chain of scripts each hands over to with its first
    // [next file=...] (or storage=), from `filename` on.
    engine::Routine LeaveTheCacheCheck(std::string filename);
    engine::Routine LeaveTheCache(story::ScriptReader tr, std::string filename);
    // Loads `path` from the built-in store in the background and hands the
    // request to `callback` (when given) once it is done.
    engine::Routine LoadAsyncAsset(std::string path, std::function<void(const engine::Resources::Request&)> callback);
    // The album records; null until something makes them.
    using CGData = story::CGData;
    using BGMData = story::BGMData;
    using MovieData = story::MovieData;
    using ReplayData = story::ReplayData;
    using EndData = story::EndData;
    static inline std::shared_ptr<CGData> cgData;
    static inline std::shared_ptr<BGMData> bgmData;
    static inline std::shared_ptr<MovieData> movieData;
    static inline std::shared_ptr<ReplayData> replayData;
    static inline std::shared_ptr<EndData> endData;

    // --- small operations -------------------------------------------------------
    void SetMainText(const std::string& text);
    void ShowMessageWindow(bool isShow);
    void PlayVoice();
    // Mute button: the master volume between -80 dB and 0 dB.
    void MutoOnOff();
    void StopAuto();
    void StopSkip();
    static int BitFLAGForNum(int num);

    // --- input (per frame while a block or choice waits) --------------------------
    void InputUpDate();
    // A corner control's key or pad button went down this frame.
    bool CornerKeyDown(const CornerControl& control) const;
    // Presses the corner button whose key went down; true when one did.
    bool PressCornerKeys();
    bool BackLogKeyDown() const;
    // A corner control's pad button went down this frame where the story
    // reads it: that press is the story's, not a move of the selection.
    bool CornerPadDown() const;
    void CheckEnter(bool tapflag) override;
    void CheckLongPress();
    void CheckSkip(bool flag);
    void CheckAuto(bool flag);
    void MessageWindowShowHide();
    void SetLongTapFlag(bool flag) override { longtapflag = flag; }
    void SetSkipEndAfterFunction(const std::string& func);
    void SkipEndAfterFunction();
    // The story screen's skip button: the rest of the story is not played
    // (refused with a notice while the story has a choice it may not skip).
    void SkipAPP();
    // The hub scene opens the return scene ("Story" when none) next.
    void HandOverToReturnScene();

    // --- choices ---------------------------------------------------------------------
    // Puts up the panel for the pending choice lists.
    void SetSelectButton();
    // Click handler of choice button `no`: starts the press routine.
    void PushSelectButton(int no);
    engine::Routine PushSelectButtonCoroutine(int no);
    // The panel on screen (null when none).
    engine::GameObject* SelectPanel() const { return selectPanel_.get(); }
    // The backlog text of a choice: every label on its own line, the chosen
    // one after "→", the others after an ideographic space.
    static std::string ChoiceBacklogText(const std::vector<std::string>& labels, int chosen);

    // --- macros --------------------------------------------------------------------------
    // Body of a macro: "macro.txt" of the file store when it exists, else the
    // built-in text "macro". Each text is read again only when its file's
    // size or modification time changes.
    std::string ParseMacro(const std::string& macro);
    // Tells the stage the tag lines ahead of a block (their pictures decode meanwhile).
    void DecodeAheadOfBlock(const story::ScriptReader& at);
    // The label index of the main script when text is that script, else null.
    const story::LabelIndex* LabelsOf(const std::string* text) const {
        return text && text == mainLabelsText_ ? mainLabels_.get() : nullptr;
    }

    // Built-in scripts by name, in the order the resource store lists them.
    static void IndexBuiltInScenarios();
    // Empties every backlog list.
    static void InitBackLog();

    // Script position for error lines: "<scenario> line <n>".
    std::string Where() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Run;
    story::TagLineMemo replayMemo_;
    int memoWarmings_ = 0;  // a later quick save's warm-up ends an earlier one
    // Counts of the bounded kinds of work done in the current frame.
    struct FrameWork {
        int frame = -1;
        int loads = 0, restarts = 0, macroRuns = 0, lines = 0;
    };
    enum class Work { Loads, Restarts, MacroRuns };
    FrameWork work_;
    std::array<int, 3> lastOverFrame_{-2, -2, -2};
    // Counts one unit of work of that kind. True when the frame's share is
    // used up: the caller waits for the next frame and counts again. The
    // first frame of a run of such frames logs a script error.
    bool OverFrameBudget(Work kind);
    // Counts one line read in a shown frame; true when the frame has read
    // its share. Story input is then held until play next waits for the player.
    bool LineBudgetSpent();
    bool linesHoldInput_ = false;
    void ReleaseHeldInput();
    // The tag chain: a table of named steps run in order (ADVManagerTags.cpp).
    struct TagLine;
    struct TagStep;
    enum class StepEnd { GoOn, EndLine, Suspend };
    struct Silent;
    struct ReplaySteps;
    static const ReplaySteps& ReplayStepTable();
    static const TagStep kTagSteps[];
    static const size_t kTagStepCount;
    engine::Routine TagChain(Run* run, std::string line, size_t firstStep = 0);
    // A display routine for the caller to start or await, or none when
    // [begintrans holds it back until [endtrans.
    std::optional<engine::Routine> Hold(engine::Routine r);
    engine::Routine TagExtension(Run* run, TagLine* tag);
    engine::Routine TagReplayEnd(Run* run, TagLine* tag);
    StepEnd TagMovie(Run* run, TagLine& tag);
    StepEnd TagNameEdit(Run* run, TagLine& tag);
    StepEnd TagRouteSelect(Run* run, TagLine& tag);
    engine::Routine TagAiCatch(Run* run, TagLine* tag);
    engine::Routine TagClearVoice(Run* run, TagLine* tag);
    engine::Routine TagDateCutIn(Run* run, TagLine* tag);
    StepEnd TagRouteChange(Run* run, TagLine& tag);
    StepEnd TagMessageWindow(Run* run, TagLine& tag);
    StepEnd TagForcedAuto(Run* run, TagLine& tag);
    StepEnd TagEnterLock(Run* run, TagLine& tag);
    StepEnd TagTextMode(Run* run, TagLine& tag);
    StepEnd TagFont(Run* run, TagLine& tag);
    engine::Routine TagCacheClear(Run* run, TagLine* tag);
    engine::Routine TagBeginTrans(Run* run, TagLine* tag);
    engine::Routine TagEndTrans(Run* run, TagLine* tag);
    engine::Routine TagMacro(Run* run, TagLine* tag);
    StepEnd TagSelAdd(Run* run, TagLine& tag);
    StepEnd TagMapPoints(Run* run, TagLine& tag);
    engine::Routine TagMapSelect(Run* run, TagLine* tag);
    engine::Routine TagSelect(Run* run, TagLine* tag);
    StepEnd TagNext(Run* run, TagLine& tag);
    StepEnd TagEnv(Run* run, TagLine& tag);
    engine::Routine TagAllImage(Run* run, TagLine* tag);
    engine::Routine TagCharaImage(Run* run, TagLine* tag);
    StepEnd TagSe(Run* run, TagLine& tag);
    StepEnd TagLse(Run* run, TagLine& tag);
    engine::Routine TagBgm(Run* run, TagLine* tag);
    StepEnd TagVoice(Run* run, TagLine& tag);
    StepEnd TagNextVoice(Run* run, TagLine& tag);
    engine::Routine TagPictures(Run* run, TagLine* tag);
    engine::Routine TagIcon(Run* run, TagLine* tag);
    engine::Routine TagWait(Run* run, TagLine* tag);
    engine::Routine TagCharacters(Run* run, TagLine* tag);
    engine::Routine MessageBlock(Run* run, std::string first);
    engine::Routine Typewriter(Run* run, std::string text);
    engine::Routine CenterText(Run* run, std::string text);
    engine::Routine WaitForPlayer(Run* run);
    engine::Routine EndBlock(Run* run);
    engine::Routine EndOfRun(Run* run);
    // The stage's pre-load over the run's text, from the top or from the
    // reader's place; a plain function so no temporary sits in a co_await.
    engine::Routine PreLoad(const Run& run, bool fromTop, bool cache);
    void SystemCommand(bool visible, std::string_view line);
    // --- silent replay (ADVManagerRestore.cpp) ---
    // The replay to the restore point at the start of a main run, then the
    // rebuild; the run goes on visibly from the point.
    engine::Routine RestoreAtStart(Run* run);
    // Plays the script up to the point without a frame passing and without
    // drawing: state and the stage record only.
    void SilentReplay(Silent& s);
    void SilentLine(Silent& s, std::string_view line);
    // `opens`, `keys`: the line's "[" places and spaces when the caller found
    // them already; `meaning`: what the memo keeps of the line.
    void SilentChain(Silent& s, std::string_view line, size_t firstStep, const story::TagOpens* opens = nullptr,
                     const story::TagKeys* keys = nullptr, const story::TagLineMeaning* meaning = nullptr);
    // The same for a line the memo knows whose steps all have a silent form.
    void SilentKnownChain(Silent& s, std::string_view line, size_t firstStep, const story::TagLineMeaning& meaning);
    // The line's meaning to the replay (its steps, places, cast and the
    // values its record steps read); false when it does not fit a memo entry.
    bool WorkOutLine(Silent& s, std::string_view line, story::TagLineMeaning& m);
    void SilentBlock(Silent& s, bool speaker);
    bool SilentJump(Silent& s, std::string_view line);
    StepEnd SilentClearVoice(Silent& s, std::string_view line);
    StepEnd SilentBeginTrans(Silent& s, std::string_view line);
    StepEnd SilentEndTrans(Silent& s, std::string_view line);
    StepEnd SilentMacro(Silent& s, std::string_view line);
    StepEnd SilentSelAdd(Silent& s, std::string_view line);
    StepEnd SilentMapPoints(Silent& s, std::string_view line);
    StepEnd SilentStopHere(Silent& s, std::string_view line);
    StepEnd SilentSelect(Silent& s, std::string_view line);
    StepEnd SilentNext(Silent& s, std::string_view line);
    StepEnd SilentExtension(Silent& s, std::string_view line);
    StepEnd SilentAllImage(Silent& s, std::string_view line);
    StepEnd SilentCharaImage(Silent& s, std::string_view line);
    StepEnd SilentBgm(Silent& s, std::string_view line);
    StepEnd SilentVoice(Silent& s, std::string_view line);
    StepEnd SilentNextVoice(Silent& s, std::string_view line);
    StepEnd SilentPictures(Silent& s, std::string_view line);
    StepEnd SilentIcon(Silent& s, std::string_view line);
    StepEnd SilentCharacters(Silent& s, std::string_view line);
    StepEnd SilentSe(Silent& s, std::string_view line);
    StepEnd SilentLse(Silent& s, std::string_view line);
    // The sound steps on a line as it is, for both kinds of run.
    StepEnd SeLine(Run* run, const story::TagKeys& line);
    StepEnd LseLine(Run* run, const story::TagKeys& line);
    // The record steps visible play and the replay share.
    void RecordClearVoice(std::string_view line);
    void RecordBgm(const story::TagKeys& line);
    static story::StageRecord::Music MusicOf(const story::TagKeys& line);
    void RecordPictures(std::string_view line);
    // `stages`: the stage names sorted once, with a list to work in.
    void RecordPictures(std::string_view line, const story::TagOpens& opens, const story::OpenNames* stages = nullptr,
                        std::vector<uint32_t>* scratch = nullptr, const story::TagKeys* keys = nullptr);
    void RecordCharacters(std::string_view line);
    void RecordCharacters(std::string_view line, const story::TagOpens& opens);
    void SetVoice(std::string_view line);
    // The voice of the line, spoken by CharaList[speaker] (none when below 0).
    void SetVoice(const story::TagKeys& line, int speaker);
    // The speaker of the voice in voicedata[0].
    void SetSpeaker(int speaker);
    void EndBlockState();
    // The choice press's entry in the route of the playing scenario.
    void RememberChoice(int index);
    // Where the restarted run goes on visibly after a replay stopped inside
    // macro bodies: the rest of each body, innermost first, and the rest of
    // the calling line's chain.
    // The quick save's, quick load's and jump's confirmation: what the screen
    // hid for the dialog, and the answer.
    struct DialogUndo {
        bool choice = false, window = false;
        engine::Ref<engine::GameObject> focus;
    };
    DialogUndo dialogUndo_;
    bool dialogYes_ = false;
    void ClearForDialog(bool choiceToo);
    void PutBackAfterDialog();
    engine::Routine AskYesNo(std::string text);
    engine::Routine Refuse();  // the error sound, then the routine ends
    struct Continuation {
        std::string bodyRest;
        std::string callerLine;
        size_t callerStep = 0;
    };
    std::vector<Continuation> continuations_;
    std::shared_ptr<const story::LabelIndex> mainLabels_;  // of the script ReadScript hands the main run
    const std::string* mainLabelsText_ = nullptr;  // the text they index
    bool resumingMacro_ = false;  // the next visible macro run goes on where a replay stopped
    bool canAddLoadBlock_ = false;  // the next speaker or text line begins a new block
    // Script texts of this story scene with their label indexes, by source:
    // a restart reads neither the file nor the record again.
    std::map<std::string, std::shared_ptr<const story::ScriptWithLabels>> scripts_;
    void ClearTexts();
    void AppendBacklog(const std::string& name, const std::string& text, const std::string& voice);
    void ApplyMapTag(const std::string& line);
    engine::Ref<engine::GameObject> selectPanel_;
    story::MacroFileCache macroCache_;
    // The macro text is found and its file checked at most once per frame:
    // every tag line asks for a macro.
    story::MacroTable* CurrentMacros();
    int macroFrame_ = -1;
    story::MacroTable* macroTable_ = nullptr;
    story::MacroTable unindexedMacros_;
    bool pressing_ = false;  // a choice press is between its two steps
    void TrimBacklog();
    void StopSkipAndAuto();
    void Defer(const std::string& name);
    void RunAction(const std::string& name);
    void ApplyBlockFont();
    // The file store's preload gate (when the store exists).
    static void SetPreloadGate(bool open);
    // The file store's shared sprite cache and its warmed templates.
    static void ClearStoryCaches();
    void ApplyModeEnds();
    void StartIndicatorShow();
    void StartIndicatorHide();
    bool CanvasFree() const;
    void ReadStageTable();
    // Per-run state that a stopped run may have left behind.
    void ResetRunState();
    // Takes the choice panel down and empties the pending choice lists.
    void ClearChoice();
    // Server story conversions are done once per story start: a restart
    // must not replace the finish record that holds the choice made.
    bool serverScript_ = false;
    bool playsChosenPlace_ = false;  // the scene plays a place confirmed on the map
    std::string serverReadKey_;
    // First part of the already-read keys of the playing script; empty when
    // it has none.
    std::string ReadMarkKey() const;
};
