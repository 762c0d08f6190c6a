#pragma once
// The story stage: backgrounds, CGs, the colour layer, cut-ins, shakes and
// camera pans, as the interpreter hands tag lines to it.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaCaches.h"
#include "game/stage/CharaSlots.h"
#include "game/stage/CharaTables.h"
#include "game/stage/StageLayers.h"
#include "game/stage/StageObjects.h"
#include "game/stage/StageTable.h"
#include "game/story/StoryPorts.h"

namespace stage {

struct TagRun;
struct ExitPlan;

class StageDisplay : public story::IStageDisplay {
public:
    // --- stage state (one story scene at a time) ---
    StageTable table;
    std::string stagetime = "昼";  // the word itself until a tag names a time
    std::string prevBGFileName, prevBGFileNameWithOutStageTime;
    // The cast and the face words, read when the story controller is made.
    CharaTables chara;
    std::vector<FaceInfo> faceInfoList;
    Face CheckFace(std::string_view line) const { return stage::CheckFace(line, faceInfoList); }
    // Slots, stored positions and scene modes of the cast.
    CharaSlots slots;
    CharaPools pools;
    // The pre-load's look-ahead copy of the state records.
    std::map<std::string, std::vector<std::string>> PreLoadCharaStateDic;
    // The composition of the cast's bust-ups (kinds, look files, objects).
    BustUp bustup{*this};
    // The story canvas's reference size; its width scales the position words.
    engine::Vector2 canvasReferenceResolution{1920, 1080};
    engine::Vector2 CheckAndGetBustPosition(std::string_view line) const {
        return stage::CheckAndGetBustPosition(line, canvasReferenceResolution.x);
    }
    // CG name without extension -> 1, for the CG gallery (memory only).
    static inline std::map<std::string, int> AlreadyRead_CG;

    void InitFaceInfo() override;
    void InitCharaInfo(std::vector<std::string>& charaList) override;
    engine::Routine EVFunc(std::string line) override;
    engine::Routine EFFunc(std::string line) override;
    engine::Routine CutInFunc(std::string line) override;
    engine::Routine BGFunc(std::string line) override;
    void DecodeAhead(const std::string& line) override;
    engine::Routine AllImageDelete(std::string line) override;
    engine::Routine CharaImageDelete(std::string line) override;
    engine::Routine IconFunc(std::string line) override;
    engine::Routine EnvAction(std::string line, std::string action) override;
    engine::Routine CharaFunc(std::string line, int index) override;
    engine::Routine CharaPreLoad(story::ScriptReader rest, std::shared_ptr<const std::string> whole,
                                 bool cache) override;
    engine::Routine CacheClear() override;
    engine::Routine AiCatch() override;
    bool CheckBustUpShowAndHide(const std::string& line) override;
    // The pictures, colour layer, cut-ins, camera and cast of a record at once.
    engine::Routine RebuildStage(story::StageRecord record) override;
    void DecodeRecordAhead(const story::StageRecord& record) override;
    // The plain record of a character line with the cast's tables: dress,
    // direction and face words, face and cheek numbers, position words.
    void RecordCharacter(story::StageRecord& record, std::string_view line, int index,
                         const std::vector<std::string>& charaList) override;
    void RecordCharacter(story::StageRecord& record, std::string_view line, const void* key, int index,
                         const std::vector<std::string>& charaList) override;
    // While on, each character line is read once per character: a long
    // replay passes the same few lines many times.
    void ReplayRecording(bool on) override;

    // The layers of the current story scene (attached on first use).
    StageLayers& layers();
    // Icon, eye-catch, blackout and character layers (attached on first use).
    StageObjects& objects();

    // The shakes' offsets: a fixed seed keeps runs repeatable.
    std::mt19937 random{20261218};

private:
    // What a character line says of one character, with the cast's tables.
    struct CharaLineRead {
        Face face;
        std::string dress, direction;
        story::CharaWords words;
        bool windowFaceWord = false;
        engine::Vector2 at;
    };
    CharaLineRead ReadCharaLine(std::string_view line, const std::string& name) const;
    struct LineHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return static_cast<size_t>(story::HashLine(s)); }
    };
    using CharaLineReads = std::unordered_map<std::string, CharaLineRead, LineHash, std::equal_to<>>;
    // Per character index; kept only while a replay records.
    std::vector<CharaLineReads> charaLineReads_;
    // The same by the key the replay gives a line's text.
    std::vector<std::unordered_map<const void*, CharaLineRead>> keyedReads_;
    size_t charaLineReadCount_ = 0;
    bool replayRecording_ = false;
    // While a replay records into one record, each character's entries of
    // it are looked up once: the replay erases none of them, so map nodes
    // stay where they are. Made on first write, as the record's own are.
    struct RecordEntries {
        story::StageRecord::CharaState* state = nullptr;
        int* face = nullptr;
        int* cheek = nullptr;
        int* x = nullptr;
        int* y = nullptr;
        bool* on = nullptr;  // in layerCharaDic, while its clears are `clears`
        uint32_t clears = 0;
        // The line read last, by place: a macro body's lines come back at the same one.
        std::string_view lastLine;
        const CharaLineRead* lastRead = nullptr;
    };
    std::vector<RecordEntries> recordEntries_;
    const story::StageRecord* entriesOf_ = nullptr;
    // The read kept for `key` in `reads`, made now while the count allows; null past it.
    template <class Reads, class Key>
    const CharaLineRead* KeptRead(Reads& reads, const Key& key, std::string_view line, const std::string& name);
    // The entries of character `at` in `record` while a replay records.
    RecordEntries& EntriesOf(const story::StageRecord& record, size_t at, size_t cast);
    void ApplyCharaLine(story::StageRecord& record, const CharaLineRead& read, int index,
                        const std::vector<std::string>& charaList, RecordEntries& entries);
    engine::Routine ShowBackground(engine::SpritePtr picture);
    void DecodeCharacterAhead(int i, const std::string& line);
    void DecodeLookAhead(int i, const std::string& dress, std::string dir);
    // The background, CG and cut-in of a tag line.
    void DecodeSceneryAhead(const std::string& line);
    // A "[next target=" jump within the script: the tag lines after its label.
    void DecodeAheadAtJump(const std::string& line);
    // The script the pre-load scans and where its last scan began: a jump ahead is looked for from there.
    // The story owns it: a stage kept across scenes must not hold it after the story ends.
    std::weak_ptr<const std::string> aheadScript_;
    size_t aheadFrom_ = 0;
    bool followingJump_ = false;
    // A block's look-ahead ran since the last scan; else the scan decodes what it reads.
    bool lookedAhead_ = false;
    bool decodeInScan_ = true;
    // The dress and direction a character line names, else those of the record.
    std::pair<std::string, std::string> LineLook(const std::string& name, const std::string& line,
                                                 const std::vector<std::string>& record);
    engine::Routine BackgroundFade();
    // Resets every state record; the bodies and faces on stage.
    std::vector<engine::Ref<engine::GameObject>> ResetCharacterRecords();
    void ClearStagePictures();
    // Composes the record's characters on stage, shown, in its drawing order (StageRebuildChara.cpp).
    void RebuildCharacters(const story::StageRecord& record);
    void RebuildIcon(const story::StageRecord& record);
    // The character tag's steps (CharaTag.cpp).
    enum class TagGoesOn { Verbs, CrossFade, Ended };
    TagGoesOn ApplyTagAtOnce(TagRun& r);
    engine::Routine CrossFade(TagRun r);
    engine::Routine VerbChain(TagRun r);
    engine::Routine RiseOrSquatExit(TagRun r, ExitPlan p);
    // The pre-load's steps (CharaPreLoad.cpp).
    void PreLoadReset();
    engine::Routine PreLoadScan(story::ScriptReader sr, std::shared_ptr<const std::string> whole, int depth);
    engine::Routine PreLoadCharacter(int i, std::string tmp);
    engine::Routine PreLoadPictureCharacter(int i, std::string bodyFile, Face facetmp, bool faceOnly);
    engine::GameObject* ParkBody(int i, const engine::Template* t);
    engine::Routine ParkFace(int i, const engine::Template* ft, Face facetmp, bool faceOnly,
                             engine::Ref<engine::GameObject> body);
    StageLayers layers_;
    // The background as the scene made it, for a record without one.
    engine::Color bgStartColour_{1, 1, 1, 0};
    engine::Vector2 bgStartSize_{1920, 1080};
    StageObjects objects_;
};

// The end-of-animation request: a tap, skip mode or the settings screen.
bool FinishRequested();
// A layer's old picture goes to its twin: sprite and colour, at the
// sprite's natural size (a colour rectangle keeps the layer's size).
void CopyToTwin(engine::Image& layer, engine::Image& twin);
// Steps the alpha by 1/frames per frame (up or down) for `frames` frames; a
// finish request sets the final alpha at once.
engine::Routine LinearFade(StageLayers::ImageRef image, int frames, bool up);
// time= milliseconds -> frames at the target rate, truncated; `otherwise`
// when the line has no readable time.
int FramesOf(const std::string& line, int otherwise);
// Fade steps of the character fades: ms / ((60 / rate) x 16.7); 0 for 0 ms.
float StepsOfMilliseconds(int ms);
// The story waits for the icon and the all-characters fade: a longer time=
// is cut to this (logged), so a slip in a script cannot hold the story.
inline constexpr int kLongestAwaitedMs = 60000;
int AwaitedMilliseconds(int ms, const std::string& line);

}  // namespace stage
