// Routines the interpreter starts that are not pictures: the tables, the
// stage set-up and the tags the stage leaves to others.
#include "game/stage/StageDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/ColourForm.h"
#include "game/stage/StagePictures.h"
#include "game/story/ADVManager.h"
#include "game/story/ScriptText.h"
#include "game/story/StoryScene.h"

namespace stage {

// Prepares the stage's tables and layers, records what character lines change, and rebuilds the
// stage from such a record. InitFaceInfo drops the old layers, and layers() and objects() attach
// new ones when next asked. A character line passes through ReadCharaLine, which only reads, and
// then ApplyCharaLine, which writes to the record; a replay keeps the reads and the record's
// entries from line to line. RebuildStage turns a finished record back into pictures, colours and
// positions.
bool FinishRequested() { return ADVManagerStatics::enterkey || ADVManagerStatics::skip || ADVManagerStatics::_config; }

// With time=1010 and a target rate of 60, 60.6 becomes 60 frames. A time of 10 gives 0 frames, for
// which LinearFade takes no step.
int FramesOf(const std::string& line, int otherwise) {
    auto value = story::Attribute(line, "time");
    if (!value) return otherwise;
    auto ms = story::ParseInt(*value);
    if (!ms) return otherwise;
    return static_cast<int>(static_cast<double>(*ms) / 1000.0 * engine::FramePacing::targetFrameRate);
}

void CopyToTwin(engine::Image& layer, engine::Image& twin) {
    twin.set_enabled(true);
    twin.sprite = layer.sprite;
    twin.color = layer.color;
    if (twin.sprite)
        twin.SetNativeSize();
    else
        twin.transform()->sizeDelta = layer.transform()->sizeDelta;
}

// The alpha moves from where it stands: from 0 with 4 frames it goes 0.25, 0.5, 0.75, 1. With 0
// frames the loop never runs and the alpha is untouched, so a caller that needs the end value must
// set it. The image is tested before each step because it may go away during a wait.
engine::Routine LinearFade(StageLayers::ImageRef image, int frames, bool up) {
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    for (int k = 0; k < frames; ++k) {
        if (!image) co_return;
        if (FinishRequested()) {
            image->color.a = up ? 1.0f : 0.0f;
            co_return;
        }
        image->color.a += up ? step : -step;
        co_await engine::NextFrame{};
    }
}

StageLayers& StageDisplay::layers() {
    // The starting colour and size are taken only at the moment of attaching, before a tag changes
    // them; RebuildStage gives them back for a record without a background.
    if (!layers_.live() && layers_.Attach() && layers_.bgimage) {
        bgStartColour_ = layers_.bgimage->color;
        bgStartSize_ = layers_.bgimage->transform()->sizeDelta;
    }
    return layers_;
}

StageObjects& StageDisplay::objects() {
    if (!objects_.live()) objects_.Attach();
    return objects_;
}

void StageDisplay::InitFaceInfo() {
    // A new story scene: its own table, time word and layers.
    table.LoadBuiltIn();
    stagetime = "昼";
    prevBGFileName.clear();
    prevBGFileNameWithOutStageTime.clear();
    layers_ = {};
    objects_ = {};
    faceInfoList.clear();
    if (auto text = engine::Resources::LoadText("config/face_info"))
        faceInfoList = stage::InitFaceInfo(*text);
    else
        engine::Log::Error("stage: \"config/face_info\" is missing; no face words");
}

void StageDisplay::InitCharaInfo(std::vector<std::string>& charaList) {
    chara = {};
    if (auto text = engine::Resources::LoadText("chara/chara_info"))
        stage::InitCharaInfo(*text, charaList, chara);
    else
        engine::Log::Error("stage: \"chara/chara_info\" is missing; no characters");
    // One slot per name of the list: a name without looks still has its index.
    slots.Resize(charaList.size());
    pools.Resize(charaList.size());
    bustup.Resize(charaList.size());
    RegisterTableTemplates(chara);
}

// The caches only borrow the store's registered templates: emptying them is
// the whole release, there is no collector to run.
engine::Routine StageDisplay::CacheClear() {
    if (ADVManager* adv = story::FindStoryController()) adv->cachewait = true;
    CharaCaches::TrimCaches();
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}
bool StageDisplay::CheckBustUpShowAndHide(const std::string& line) { return HasShowOrHideWord(line); }

namespace {

// An image without a sprite still paints its colour, which is how the colour forms work, so the
// alpha has to go to 0 as well.
void Empty(const StageLayers::ImageRef& image) {
    if (!image) return;
    image->sprite = nullptr;
    image->color = engine::Color(1, 1, 1, 0);
}

void EmptyTwin(const StageLayers::ImageRef& twin) {
    if (!twin) return;
    twin->sprite = nullptr;
    twin->set_enabled(false);
}

// A colour form paints the layer opaque at its size; false for a picture name.
bool PaintColour(const std::string& value, engine::Image& image) {
    if (!IsColourForm(value)) return false;
    ColourForm form = ReadColourForm(value);
    image.sprite = nullptr;
    image.color = form.colour;
    image.color.a = 1;
    if (form.sized) image.transform()->sizeDelta = {static_cast<float>(form.width), static_cast<float>(form.height)};
    return true;
}

void ShowPicture(engine::Image& image, engine::SpritePtr picture) {
    // The alpha is chosen before the move, which empties picture. A picture that was not found
    // leaves the layer fully clear.
    image.color = engine::Color(1, 1, 1, picture ? 1.0f : 0.0f);
    image.sprite = std::move(picture);
    if (image.sprite) image.SetNativeSize();
}

}  // namespace

namespace {

// Distinct character lines a replay keeps at most; later ones are read each time.
constexpr size_t kMaxCharaLineReads = 1 << 16;

}  // namespace

// The result depends only on the line, the name, the tables and the canvas width, and no record is
// touched. This is what lets a replay keep one read and apply it many times. A name without looks
// is read with empty word lists.
StageDisplay::CharaLineRead StageDisplay::ReadCharaLine(std::string_view line, const std::string& name) const {
    CharaLineRead r;
    // The line's words once: every table below looks among them.
    const story::TagWords words(line);
    r.face = stage::CheckFace(words, faceInfoList);
    static const std::vector<std::string> kNone;
    auto looks = chara.CharaDic.find(name);
    const bool known = looks != chara.CharaDic.end();
    r.dress = GetCharaStateWord(line, known && !looks->second.empty() ? looks->second[0] : kNone);
    r.direction = GetCharaStateWord(line, known && looks->second.size() > 1 ? looks->second[1] : kNone);
    r.words = story::ReadCharaWords(line, words);
    r.windowFaceWord = words.Has("顔");
    r.at = stage::CheckAndGetBustPosition(words, canvasReferenceResolution.x);
    return r;
}

// Switching on and switching off both start from nothing. The entries must go together with the
// reads, since lastRead points into them, and their other pointers lead into a record that may not
// outlive the replay.
void StageDisplay::ReplayRecording(bool on) {
    replayRecording_ = on;
    charaLineReads_.clear();
    keyedReads_.clear();
    charaLineReadCount_ = 0;
    recordEntries_.clear();
    entriesOf_ = nullptr;
}

// Map nodes do not move when the map grows, so the returned pointer stays good until
// ReplayRecording clears the maps. One count covers the text and keyed reads of the whole cast: at
// 65536 no new read is kept, but those already there are still found.
template <class Reads, class Key>
const StageDisplay::CharaLineRead* StageDisplay::KeptRead(Reads& reads, const Key& key, std::string_view line,
                                                          const std::string& name) {
    if (auto it = reads.find(key); it != reads.end()) return &it->second;
    if (charaLineReadCount_ >= kMaxCharaLineReads) return nullptr;
    ++charaLineReadCount_;
    return &reads.emplace(typename Reads::key_type(key), ReadCharaLine(line, name)).first->second;
}

void StageDisplay::RecordCharacter(story::StageRecord& record, std::string_view line, int index,
                                   const std::vector<std::string>& charaList) {
    if (index < 0 || static_cast<size_t>(index) >= charaList.size()) return;
    const size_t at = static_cast<size_t>(index);
    const std::string& name = charaList[at];
    if (!replayRecording_) {
        const CharaLineRead fresh = ReadCharaLine(line, name);
        RecordEntries none;
        ApplyCharaLine(record, fresh, index, charaList, none);
        return;
    }
    RecordEntries& entries = EntriesOf(record, at, charaList.size());
    if (charaLineReads_.size() < charaList.size()) charaLineReads_.resize(charaList.size());
    CharaLineRead fresh;
    const CharaLineRead* read = nullptr;
    // Compares the place and length of the text, not its letters, which saves even the hash. This
    // holds only while the replayed text stays where it is, unchanged.
    if (entries.lastRead && entries.lastLine.data() == line.data() && entries.lastLine.size() == line.size()) {
        read = entries.lastRead;
    } else {
        read = KeptRead(charaLineReads_[at], line, line, name);
        if (read) {
            entries.lastLine = line;
            entries.lastRead = read;
        } else {
            // A read past the limit lives only in this call, so it is not noted in
            // entries.lastRead, which would be left pointing at a dead object.
            fresh = ReadCharaLine(line, name);
            read = &fresh;
        }
    }
    ApplyCharaLine(record, *read, index, charaList, entries);
}

StageDisplay::RecordEntries& StageDisplay::EntriesOf(const story::StageRecord& record, size_t at, size_t cast) {
    if (entriesOf_ != &record) {
        recordEntries_.clear();
        entriesOf_ = &record;
    }
    if (recordEntries_.size() < cast) recordEntries_.resize(cast);
    return recordEntries_[at];
}

// The key stands for the text: a line is read only when its key is first met for a character, so
// one key must mean the same text throughout the replay. Without a key or outside a replay the
// version by text does the work, and it also turns away a bad index.
void StageDisplay::RecordCharacter(story::StageRecord& record, std::string_view line, const void* key, int index,
                                   const std::vector<std::string>& charaList) {
    if (!key || !replayRecording_ || index < 0 || static_cast<size_t>(index) >= charaList.size()) {
        RecordCharacter(record, line, index, charaList);
        return;
    }
    const size_t at = static_cast<size_t>(index);
    RecordEntries& entries = EntriesOf(record, at, charaList.size());
    if (keyedReads_.size() < charaList.size()) keyedReads_.resize(charaList.size());
    if (const CharaLineRead* read = KeptRead(keyedReads_[at], key, line, charaList[at]))
        ApplyCharaLine(record, *read, index, charaList, entries);
    else
        ApplyCharaLine(record, ReadCharaLine(line, charaList[at]), index, charaList, entries);
}

void StageDisplay::ApplyCharaLine(story::StageRecord& record, const CharaLineRead& read, int index,
                                  const std::vector<std::string>& charaList, RecordEntries& entries) {
    const std::string& name = charaList[static_cast<size_t>(index)];
    // During a replay the name is looked up once and then reached through the pointer. The lookup
    // creates a missing entry, so for numbers and positions it runs only when there is a value to
    // write.
    auto entry = [&](auto*& cached, auto& dic) -> auto& {
        if (!cached || !replayRecording_) cached = &dic[name];
        return *cached;
    };
    const Face& face = read.face;
    if (face.face >= 0) entry(entries.face, record.CharaFaceDic) = face.face;
    if (face.cheek >= 0) entry(entries.cheek, record.CharaCheekDic) = face.cheek;
    story::StageRecord::CharaState& state = entry(entries.state, record.CharaStateDic);
    if (state.size() < 3) state = {"", "", face.facename};
    // Each word written only when it changes the state.
    const bool newDress = !read.dress.empty() && read.dress != state[0];
    // Compared before the state is overwritten, since RecordCharaLine below is told whether the
    // look changed. Naming the dress already worn counts as no change.
    const bool newDirection = !read.direction.empty() && read.direction != state[1];
    if (newDress) state[0] = read.dress;
    if (newDirection) state[1] = read.direction;
    if (!face.facename.empty() && face.facename != state[2]) state[2] = face.facename;
    // entries.on points into layerCharaDic and is worthless once that was cleared. A clear shows
    // as a different count, say 5 against the 4 kept here, and the pointer is then dropped.
    if (!replayRecording_ || entries.clears != record.layerClears.n) {
        entries.on = nullptr;
        entries.clears = record.layerClears.n;
    }
    story::RecordCharaLine(record, read.words, index, charaList, newDress || newDirection, entries.on);
    if (read.windowFaceWord) return;  // the window face stands at 0, 0
    // Each axis is stored by itself, so a line that gives only x keeps the old y. The cast cuts
    // fractions: 412.8 is stored as 412.
    if (read.at.x != kNoPosition) entry(entries.x, record.CharaPosXDic) = static_cast<int>(read.at.x);
    if (read.at.y != kNoPosition) entry(entries.y, record.CharaPosYDic) = static_cast<int>(read.at.y);
}

// Everything before the single wait at the end runs in one go, so no frame shows the stage half
// rebuilt.
engine::Routine StageDisplay::RebuildStage(story::StageRecord record) {
    StageLayers& L = layers();
    stagetime = record.stagetime;
    DecodeRecordAhead(record);
    // The cast first, as the record has it: the characters' own pictures are
    // made in this frame while the background and CG go on decoding beside them.
    for (const auto& [name, state] : record.CharaStateDic) chara.CharaStateDic[name] = state;
    chara.CharaFaceDic = record.CharaFaceDic;
    chara.CharaCheekDic = record.CharaCheekDic;
    // The record holds whole numbers and the stage floats, so positions are copied one by one.
    // Clearing first removes those of characters the record does not place.
    chara.CharaPosXDic.clear();
    chara.CharaPosYDic.clear();
    for (const auto& [name, x] : record.CharaPosXDic) chara.CharaPosXDic[name] = static_cast<float>(x);
    for (const auto& [name, y] : record.CharaPosYDic) chara.CharaPosYDic[name] = static_cast<float>(y);
    slots.windowface = record.windowface;
    RebuildCharacters(record);
    for (const auto* twin : {&L.bgimage_prev, &L.cgimage_prev, &L.efimage_prev}) EmptyTwin(*twin);
    for (const auto& twin : L.cutinimage_prev) EmptyTwin(twin);
    // For a record without a background the names stay empty, so the next background tag is
    // carried out even if it names the picture shown before.
    prevBGFileName.clear();
    prevBGFileNameWithOutStageTime.clear();
    if (engine::Image* bg = L.bgimage.get()) {
        if (record.loadbg.empty()) {
            bg->sprite = nullptr;
            bg->color = bgStartColour_;
            bg->transform()->sizeDelta = bgStartSize_;
        } else if (PaintColour(record.loadbg, *bg)) {
            ColourForm form = ReadColourForm(record.loadbg);
            prevBGFileName = form.html + std::to_string(form.width) + std::to_string(form.height);
        } else {
            auto [first, second] = BackgroundCandidates(record.loadbg, stagetime);
            prevBGFileName = first;
            prevBGFileNameWithOutStageTime = second;
            ShowPicture(*bg, BackgroundPicture(first, second));
        }
    }
    if (engine::Image* cg = L.cgimage.get()) {
        if (record.loadcg.empty()) {
            Empty(L.cgimage);
        } else if (engine::SpritePtr picture = CGPicture(record.loadcg)) {
            ShowPicture(*cg, std::move(picture));
        }
    }
    if (engine::Image* ef = L.efimage.get()) {
        if (record.loadef.empty())
            Empty(L.efimage);
        else if (!PaintColour(record.loadef, *ef))
            ef->color.a = 1;
    }
    // The shorter list sets the end, so a record may hold fewer or more cut-ins than the stage has
    // layers.
    for (size_t j = 0; j < L.cutinimage.size() && j < record.loadCutin.size(); ++j) {
        engine::Image* image = L.cutinimage[j].get();
        engine::GameObject* layer = L.cutinlayer[j].get();
        if (!image || !layer) continue;
        const std::string& value = record.loadCutin[j];
        layer->SetActive(!value.empty());
        if (value.empty())
            Empty(L.cutinimage[j]);
        else if (!PaintColour(value, *image))
            ShowPicture(*image, CutinPicture(value));
    }
    if (engine::GameObject* camera = L.cameraLayer.get()) {
        auto* t = camera->transform();
        t->anchoredPosition = {record.cameraX, record.cameraY};
        // anchoredPosition is given only x and y, so the camera's depth goes into localPosition
        // separately.
        t->localPosition.z = record.cameraZ;
        t->MarkChanged();
    }
    RebuildIcon(record);
    co_await engine::NextFrame{};
}

}  // namespace stage
