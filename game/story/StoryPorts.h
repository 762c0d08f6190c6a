#pragma once
// What the story player needs of its neighbours, as small interfaces: the
// stage display, the scenario file store and the hand-over to the hub scene.
// Sound is the process's sound service (SoundService). Files go to the file
// store; the stage display stays a recording stand-in until it exists.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "game/assets/IHubScene.h"
#include "game/core/services/ISoundService.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "game/story/ScriptText.h"
#include "game/story/StageRecord.h"

namespace story {

// Keys and pad buttons by the names the story uses, read from the engine's
// input: keys "Return", "Space", "B", "R", "T", "5", "F12", "Escape", "L",
// "H", "J", "K"; any other name is a pad
// button ("Circle", "Cross", "Select", "Start", "Left Shoulder", ...).
engine::KeyCode StoryKey(const std::string& name);  // KeyCode::None for a pad button
bool InputDown(const std::string& name);  // went down this frame
bool InputHeld(const std::string& name);  // is down this frame
bool SingleTouchBegan();  // exactly one touch, begun this frame

// The stage display's routines as the interpreter hands lines to them. Each
// takes the whole tag line and acts only on its own keyword.
class IStageDisplay {
public:
    virtual ~IStageDisplay() = default;
    virtual void InitFaceInfo() = 0;
    // Fills the character name list (table order).
    virtual void InitCharaInfo(std::vector<std::string>& charaList) = 0;
    virtual engine::Routine EVFunc(std::string line) = 0;
    virtual engine::Routine EFFunc(std::string line) = 0;
    virtual engine::Routine CutInFunc(std::string line) = 0;
    virtual engine::Routine BGFunc(std::string line) = 0;
    // A tag line the interpreter will reach later: its pictures may be
    // decoded off the frame meanwhile. Nothing on the stage changes.
    virtual void DecodeAhead(const std::string&) {}
    virtual engine::Routine AllImageDelete(std::string line) = 0;
    virtual engine::Routine CharaImageDelete(std::string line) = 0;
    virtual engine::Routine IconFunc(std::string line) = 0;
    virtual engine::Routine EnvAction(std::string line, std::string action) = 0;
    virtual engine::Routine CharaFunc(std::string line, int index) = 0;
    // The script still to play and the whole script, shared rather than
    // copied: this runs after every block.
    virtual engine::Routine CharaPreLoad(ScriptReader rest, std::shared_ptr<const std::string> whole, bool cache) = 0;
    virtual engine::Routine CacheClear() = 0;
    virtual engine::Routine AiCatch() = 0;
    // An appear, vanish or window-face word in a character tag line.
    virtual bool CheckBustUpShowAndHide(const std::string& line) = 0;

    // --- restores ---
    using StageRecord = story::StageRecord;
    // Builds the whole stage at once from a record (after a silent replay):
    // pictures, colour layer, cut-ins, icon, camera and characters. Music and
    // looping effects are the interpreter's.
    virtual engine::Routine RebuildStage(StageRecord record);
    // What a character line (before the appear word is added) does to the
    // record; the stage refines the plain rules with its tables.
    virtual void RecordCharacter(StageRecord& record, std::string_view line, int index,
                                 const std::vector<std::string>& charaList);
    // The same for a line known by `key` while the replay records: lines
    // given the same non-null key have the same text.
    virtual void RecordCharacter(StageRecord& record, std::string_view line, const void* /*key*/, int index,
                                 const std::vector<std::string>& charaList) {
        RecordCharacter(record, line, index, charaList);
    }
    // On while a silent replay records: its lines come in one go and the
    // stage's tables stay as they are, so what the stage read of a line may
    // be kept until it is off again.
    virtual void ReplayRecording(bool /*on*/) {}
    // Starts decoding the pictures a record shows, beside the frames: a
    // quick load knows its block's stage from the save before the replay
    // works it out, and the rebuild then finds them decoded.
    virtual void DecodeRecordAhead(const StageRecord& /*record*/) {}
};

// Records the calls and keeps the last background and CG words so that a
// headless picture can show something; every routine ends at once unless
// a frame count is set for its name.
class RecordingStage : public IStageDisplay {
public:
    std::vector<std::string> calls;
    std::vector<std::string> charaNames;
    std::map<std::string, int> framesFor;  // routine name -> frames it lasts
    std::string background;  // last [bg file=...] value
    bool cleared = false;

    void InitFaceInfo() override;
    void InitCharaInfo(std::vector<std::string>& charaList) override;
    engine::Routine EVFunc(std::string line) override;
    engine::Routine EFFunc(std::string line) override;
    engine::Routine CutInFunc(std::string line) override;
    engine::Routine BGFunc(std::string line) override;
    engine::Routine AllImageDelete(std::string line) override;
    engine::Routine CharaImageDelete(std::string line) override;
    engine::Routine IconFunc(std::string line) override;
    engine::Routine EnvAction(std::string line, std::string action) override;
    engine::Routine CharaFunc(std::string line, int index) override;
    engine::Routine CharaPreLoad(ScriptReader rest, std::shared_ptr<const std::string> whole, bool cache) override;
    engine::Routine CacheClear() override;
    engine::Routine AiCatch() override;
    bool CheckBustUpShowAndHide(const std::string& line) override;
    engine::Routine RebuildStage(StageRecord record) override;
    void DecodeRecordAhead(const StageRecord& record) override;

    // The record of the last rebuild and how many there were.
    StageRecord rebuilt;
    int rebuilds = 0;
    // The records whose pictures were asked ahead, with the rebuilds before each.
    std::vector<std::pair<StageRecord, int>> decodedAhead;

    // Calls whose text starts with the prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

private:
    engine::Routine Record(std::string name, std::string detail);
};

// Local scenario files (the file store's part).
class IScriptFiles {
public:
    virtual ~IScriptFiles() = default;
    virtual bool FileExists(const std::string& name) = 0;
    virtual std::optional<std::string> ReadText(const std::string& name) = 0;  // as UTF-8
    // The file ReadText reads for `name`, when it is a plain file; texts
    // without one are read anew at every use.
    virtual std::optional<std::string> PathOf(const std::string& /*name*/) { return std::nullopt; }
};

// Scripts of the file store: known by FileManager.FileExists, read from
// FileManager.ScenarioFilePath.
class FileManagerScriptFiles : public IScriptFiles {
public:
    bool FileExists(const std::string& name) override;
    std::optional<std::string> ReadText(const std::string& name) override;
    std::optional<std::string> PathOf(const std::string& name) override;
};

// Files in one folder; no folder means no local files at all.
class FolderScriptFiles : public IScriptFiles {
public:
    explicit FolderScriptFiles(std::string folder = {}) : folder_(std::move(folder)) {}
    bool FileExists(const std::string& name) override;
    std::optional<std::string> ReadText(const std::string& name) override;
    std::optional<std::string> PathOf(const std::string& name) override;

private:
    std::string folder_;
};

// The services the story scene takes when it is built. Unset ones get the
// file store and the recording stage.
struct StoryServices {
    static inline std::shared_ptr<IStageDisplay> stage;
    static inline std::shared_ptr<IScriptFiles> files;
    static void FillStandIns();
    static void Reset();
};

// Hand-over to the hub scene when the story ends: the hub reads nextScene.
// The storage is the screens' shared hand-over, below the story.
struct StoryExit {
    static inline std::string& nextScene = HubHandOver::nextScene;
    static inline bool& nowloading = HubHandOver::nowloading;
    static inline std::string& returnUIName = ReturnSelectUI::returnUIName;
    static inline std::string& returnShowType = ReturnSelectUI::returnShowType;
    // The movie scene's request ("Movie" plays movieFile, then loads movieNextScene).
    static inline std::string& movieFile = Movie::filename;
    static inline std::string& movieNextScene = Movie::nextscene;
    // Loads a scene through the scene-change service.
    static void Load(const std::string& scene);
};

// The hub's next scene is the story's hand-over target until the hub exists.
class StoryExitHub final : public IHubScene {
public:
    std::optional<std::string> NextScene() override;
};

// Texts the script loader can take from elsewhere.
struct StorySources {
    // The authoring tool's text (played while BoolDic["StoryManager"]).
    static inline std::string authoringText;
    // The route-scenario form's text (played while BoolDic["EventRoot_Scenario_Manager"]).
    static inline std::string routeScenarioText;
    enum Source { EventStory = 1, SideStory = 2, MainStory = 3 };
    // A built-in script by its name ("folder/name.txt" or "name"): the player's language version
    // ("scenario_<code>/") when there is one, else the plain (Japanese) text of "scenario/".
    static std::optional<std::string> BuiltInText(const std::string& filename);
};

}  // namespace story
