/*
 * Connects the story player to input, the stage display, script files and the hand-over to the
 * next scene. Input is asked by name, a name without a key going to the pad. The recording stage
 * writes every routine call into one list and then waits the frames set for that name, so the
 * story can run without real pictures. Script files come from the file store or from one folder,
 * and built-in texts from the resources by language. The services, the exit values and the source
 * texts are process-wide statics, registered at the end for the reset between tests.
 */
#include "game/story/StoryPorts.h"

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/services/ISceneChangeService.h"
#include "game/story/ScriptText.h"

namespace story {

// --- input ------------------------------------------------------------------

engine::KeyCode StoryKey(const std::string& name) {
    // Names must match exactly, case included: "escape" gives None and is then asked as a pad
    // button.
    if (name == "Return") return engine::KeyCode::Return;
    if (name == "Space") return engine::KeyCode::Space;
    if (name == "B") return engine::KeyCode::B;
    if (name == "R") return engine::KeyCode::R;
    if (name == "T") return engine::KeyCode::T;
    if (name == "5") return engine::KeyCode::Alpha5;
    if (name == "F12") return engine::KeyCode::F12;
    if (name == "Escape") return engine::KeyCode::Escape;
    if (name == "L") return engine::KeyCode::L;
    if (name == "H") return engine::KeyCode::H;
    if (name == "J") return engine::KeyCode::J;
    if (name == "K") return engine::KeyCode::K;
    return engine::KeyCode::None;
}

bool InputDown(const std::string& name) {
    // Asked many times a frame by name; most frames nothing went down.
    if (!engine::Input::anyKeyDown()) return false;
    // "L" gives a key and is read from the keyboard; "Circle" gives None, so the name itself goes
    // to the pad lookup.
    auto key = StoryKey(name);
    return key != engine::KeyCode::None ? engine::Input::GetKeyDown(key) : engine::Input::GetButtonDown(name);
}

// There is no early return on anyKeyDown here, since a key held from an earlier frame is still
// down when nothing new was pressed.
bool InputHeld(const std::string& name) {
    auto key = StoryKey(name);
    return key != engine::KeyCode::None ? engine::Input::GetKey(key) : engine::Input::GetButton(name);
}

// The count is tested first, so touch 0 is read only when it exists; a second finger makes this
// false.
bool SingleTouchBegan() {
    return engine::Input::touchCount() == 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

// --- restores ---------------------------------------------------------------------

engine::Routine IStageDisplay::RebuildStage(StageRecord) { co_return; }

void IStageDisplay::RecordCharacter(StageRecord& record, std::string_view line, int index,
                                    const std::vector<std::string>& charaList) {
    // Leaves lookChanged at its default of false, as no dress or direction table is at hand here.
    // The overload with a key ends here too unless a stage overrides it.
    RecordCharaLine(record, line, index, charaList);
}

// --- recording stage -----------------------------------------------------------

engine::Routine RecordingStage::Record(std::string name, std::string detail) {
    // Noted before the wait, so a routine that is cut short is still in the list.
    calls.push_back(name + ":" + detail);
    auto it = framesFor.find(name);
    // The count is looked up by routine name alone, not by line: framesFor["BGFunc"] = 10 lets
    // each background call last up to 10 frames.
    const int frames = it == framesFor.end() ? 0 : it->second;
    // Ends early on the finish request of every stage routine.
    engine::Routine wait = engine::UntilOrFrames(
        [] { return ADVManagerStatics::enterkey || ADVManagerStatics::skip || ADVManagerStatics::_config; }, frames);
    co_await std::move(wait);
}

void RecordingStage::InitFaceInfo() { calls.push_back("InitFaceInfo:"); }
// Replaces the caller's list rather than adding to it; the place of a name in charaNames becomes
// its index.
void RecordingStage::InitCharaInfo(std::vector<std::string>& charaList) {
    calls.push_back("InitCharaInfo:");
    charaList = charaNames;
}
engine::Routine RecordingStage::EVFunc(std::string line) { return Record("EVFunc", std::move(line)); }
engine::Routine RecordingStage::EFFunc(std::string line) { return Record("EFFunc", std::move(line)); }
engine::Routine RecordingStage::CutInFunc(std::string line) { return Record("CutInFunc", std::move(line)); }
// Not a coroutine itself, so the background changes at the call and not after the recorded wait. A
// line without a file attribute, or with another tag, is recorded but leaves the old background.
engine::Routine RecordingStage::BGFunc(std::string line) {
    if (StartsWith(TrimStart(line), "[bg")) {
        if (auto file = Attribute(line, "file")) background = *file;
    }
    return Record("BGFunc", std::move(line));
}
// Without one of the two words the line is only recorded. Once set, cleared stays true until a
// rebuild.
engine::Routine RecordingStage::AllImageDelete(std::string line) {
    if (Contains(line, " hide") || Contains(line, " delete")) {
        background.clear();
        cleared = true;
    }
    return Record("AllImageDelete", std::move(line));
}
engine::Routine RecordingStage::CharaImageDelete(std::string line) {
    return Record("CharaImageDelete", std::move(line));
}
engine::Routine RecordingStage::IconFunc(std::string line) { return Record("IconFunc", std::move(line)); }
// The action comes first, so a test can look for the prefix "EnvAction:" plus the action without
// knowing the line.
engine::Routine RecordingStage::EnvAction(std::string line, std::string action) {
    return Record("EnvAction", action + "|" + line);
}
engine::Routine RecordingStage::CharaFunc(std::string line, int index) {
    return Record("CharaFunc", std::to_string(index) + "|" + line);
}
// The script arguments are ignored; the entry tells only which of the two modes was asked for.
engine::Routine RecordingStage::CharaPreLoad(ScriptReader, std::shared_ptr<const std::string>, bool cache) {
    return Record("CharaPreLoad", cache ? "cache" : "load");
}
engine::Routine RecordingStage::CacheClear() { return Record("CacheClear", ""); }
engine::Routine RecordingStage::AiCatch() { return Record("AiCatch", ""); }

// Tries 10 words with 3 speed endings, each needing a space before it and a space or "]" after it.
// " 出速]" matches as 出 with 速, while " 出右]" is not taken for 出 because 右 follows.
bool RecordingStage::CheckBustUpShowAndHide(const std::string& line) {
    static const char* words[] = {"出", "出右", "出左", "立ち上がり",   "しゃがみ",
                                  "消", "消右", "消左", "立ち上がり消", "しゃがみ消"};
    static const char* speeds[] = {"", "速", "遅"};
    for (const char* w : words)
        for (const char* s : speeds) {
            std::string word = std::string(" ") + w + s;
            if (Contains(line, word + " ") || Contains(line, word + "]")) return true;
        }
    // The window-face word takes no speed ending, so it stands outside the loops.
    return Contains(line, " 顔 ") || Contains(line, " 顔]");
}

// The count stored is that of the rebuilds done so far: 0 means the record was asked for before
// the first rebuild.
void RecordingStage::DecodeRecordAhead(const StageRecord& record) { decodedAhead.emplace_back(record, rebuilds); }

// Does not go through Record, so framesFor has no effect on it: it takes one frame whatever is
// set.
engine::Routine RecordingStage::RebuildStage(StageRecord record) {
    ++rebuilds;
    background = record.loadbg;
    cleared = false;
    calls.push_back("RebuildStage:" + record.loadbg);
    // The move comes last because loadbg is still read for the background and the call entry
    // above.
    rebuilt = std::move(record);
    co_await engine::NextFrame{};
}

std::vector<std::string> RecordingStage::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (StartsWith(c, prefix)) out.push_back(c);
    return out;
}

// --- local files -----------------------------------------------------------------

bool FileManagerScriptFiles::FileExists(const std::string& name) {
    if (name.empty()) return false;
    if (FileManager::Instance()->FileExists(name)) return true;
    // A script of the development tree (the staff's script work title plays
    // these); a player's install has no such tree.
    const std::string path = FileManager::Instance()->ScenarioFilePath(name);
    // The closing slash keeps a sibling folder out: with the tree "/a/dev", the path "/a/dev2/x"
    // does not start with "/a/dev/".
    const std::string tree = FileManager::DevelopmentTreePath() + "/";
    return path.rfind(tree, 0) == 0 && engine::Files::Exists(path) && !engine::Files::IsDirectory(path);
}
std::optional<std::string> FileManagerScriptFiles::ReadText(const std::string& name) {
    if (!FileExists(name)) return std::nullopt;
    return engine::Files::ReadText(FileManager::Instance()->ScenarioFilePath(name));
}
// Gives the path without testing that the file is there, so a result does not mean FileExists is
// true.
std::optional<std::string> FileManagerScriptFiles::PathOf(const std::string& name) {
    if (name.empty()) return std::nullopt;
    std::string path = FileManager::Instance()->ScenarioFilePath(name);
    if (path.empty()) return std::nullopt;
    return path;
}

// With no folder set every name is unknown, and no path is joined.
bool FolderScriptFiles::FileExists(const std::string& name) {
    return !folder_.empty() && !name.empty() && engine::Files::Exists(engine::Files::Join(folder_, name));
}
std::optional<std::string> FolderScriptFiles::ReadText(const std::string& name) {
    if (!FileExists(name)) return std::nullopt;
    return engine::Files::ReadText(engine::Files::Join(folder_, name));
}
std::optional<std::string> FolderScriptFiles::PathOf(const std::string& name) {
    if (folder_.empty() || name.empty()) return std::nullopt;
    return engine::Files::Join(folder_, name);
}

// --- services ---------------------------------------------------------------------

void StoryServices::FillStandIns() {
    // Only empty slots are filled, so a stage or file store set beforehand stays and a second call
    // changes nothing.
    if (!stage) stage = std::make_shared<RecordingStage>();
    if (!files) files = std::make_shared<FileManagerScriptFiles>();
}

// Drops only these references; an object someone else still holds lives on. The next FillStandIns
// makes new ones.
void StoryServices::Reset() {
    stage.reset();
    files.reset();
}

void StoryExit::Load(const std::string& scene) { SceneChangeService::Get().LoadScene(scene); }

// Reading does not empty the value, so repeated calls give the same scene until nextScene is
// changed.
std::optional<std::string> StoryExitHub::NextScene() {
    if (StoryExit::nextScene.empty()) return std::nullopt;
    return StoryExit::nextScene;
}

std::optional<std::string> StorySources::BuiltInText(const std::string& filename) {
    const std::string folder = engine::Files::Parent(filename);
    // Keeps the folder and drops the extension: "main/ch1.txt" becomes "main/ch1", and a bare
    // "ch1" gets no leading slash.
    const std::string inside = (folder.empty() ? "" : folder + "/") + FileStem(filename);
    const std::string lang = Config::GetLanguageCode();
    // With the language "en", "scenario_en/main/ch1" is tried first and "scenario/main/ch1" after
    // it, so one untranslated script falls back by itself. Japanese or an empty code goes straight
    // to the plain text.
    if (!lang.empty() && lang != "ja")
        if (auto text = engine::Resources::LoadText("scenario_" + lang + "/" + inside)) return text;
    return engine::Resources::LoadText("scenario/" + inside);
}

}  // namespace story

// The world reset between tests puts these back to their start-up values.
namespace {
// The bool is there only so that its initialiser runs at start-up and registers the statics. A new
// static must be added to these lists to be put back with the others.
[[maybe_unused]] const bool kStoryServicesStatics =
    engine::World::KeepStatics("StoryServices", story::StoryServices::stage, story::StoryServices::files);
// These members are references, so what is registered is the shared hand-over storage that other
// screens use too.
[[maybe_unused]] const bool kStoryExitStatics = engine::World::KeepStatics(
    "StoryExit", story::StoryExit::nextScene, story::StoryExit::nowloading, story::StoryExit::returnUIName,
    story::StoryExit::returnShowType, story::StoryExit::movieFile, story::StoryExit::movieNextScene);
[[maybe_unused]] const bool kStorySourcesStatics = engine::World::KeepStatics(
    "StorySources", story::StorySources::authoringText, story::StorySources::routeScenarioText);
}  // namespace
