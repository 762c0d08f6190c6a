/*
 * Picks and swaps the sprites that make up a character face. A frame part finds its ChangeFace two
 * levels up and its atlas in Awake; each Update then loads the sprites of a newly selected face
 * and shows the one its frame number points at. Blink and mouth coroutines merely write those
 * frame numbers, so a change becomes visible in a later step of Update, and eyebrows and chin read
 * the same numbers. Cheeks and extra layers have their own, simpler Update. Sprites found by name
 * are shared through FileManager::spriteDic, built-in atlases through FaceAtlases.
 */
#include "game/stage/FaceParts.h"

#include <charconv>
#include <map>
#include <random>

#include "engine/app/World.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/assets/FileManager.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/stage/CharaPictures.h"
#include "game/stage/Split.h"

namespace stage {

namespace {

// Built on first use with a fixed seed, so each process starts from the same sequence until Seed
// is called.
std::mt19937& Engine() {
    static std::mt19937 engine(20260101u);
    return engine;
}
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}

// Level 0 is t itself and level 1 its parent. A tree with too few levels gives null, so callers
// test just the result.
engine::RectTransform* Ancestor(engine::RectTransform* t, int levels) {
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}

std::string NameOf(engine::RectTransform* t) { return t ? t->gameObject()->name : std::string(); }

// The built-in face atlases by name, missing ones too (so each is looked for once).
std::map<std::string, engine::SpriteAtlasPtr>& FaceAtlases() {
    static std::map<std::string, engine::SpriteAtlasPtr> atlases;
    return atlases;
}
// The constant exists for the registration its initializer makes. Clearing the map also forgets
// missing names, so they are looked for and warned about again.
[[maybe_unused]] const bool kFaceAtlasStatics = engine::World::AddReset("FaceAtlases", [] { FaceAtlases().clear(); });

// Sprite name of an atlas; none (logged) when the atlas lacks it.
engine::SpritePtr FromAtlas(const engine::SpriteAtlas& atlas, const std::string& name) {
    engine::SpritePtr sprite = atlas.GetSprite(name);
    if (!sprite) engine::Log::Warning("face part " + name + " is not in the atlas " + atlas.name);
    return sprite;
}

}  // namespace

// A replacement's value is passed on as it is, so the source itself must keep to [0, 1).
double FaceRandom::Next() {
    if (Source()) return Source()();
    return std::uniform_real_distribution<double>(0.0, 1.0)(Engine());
}
void FaceRandom::Seed(uint32_t seed) { Engine().seed(seed); }
void FaceRandom::SetSource(std::function<double()> source) { Source() = std::move(source); }

engine::SpritePtr FacePartSprite(const std::string& name) {
    auto it = FileManager::spriteDic.find(name);
    // A null entry does not count as found: a name that failed before is loaded again on the next
    // call.
    if (it != FileManager::spriteDic.end() && it->second) return it->second;
    engine::SpritePtr sprite = engine::LoadSpriteResource("FaceParts/" + name);
    FileManager::spriteDic[name] = sprite;
    return sprite;
}

engine::SpriteAtlasPtr BuiltInFaceAtlas(const std::string& name) {
    // try_emplace puts a null under a new name before the load. If the load fails that null stays,
    // and added is false from then on, which prevents a second load and a second warning.
    auto [it, added] = FaceAtlases().try_emplace(name);
    if (added) {
        it->second = SpriteAtlasManager::LoadAtlasResource("Atlas/" + name);
        if (!it->second) engine::Log::Warning("face-part atlas Atlas/" + name + " is not in the store");
    }
    return it->second;
}

// With exactlyThree false, "a_b_c_d" gives "a_b_c_Atlas"; with it true the same name gives "".
// "a_b" gives "" in both cases.
std::string AtlasNameOf(const std::string& objectName, bool exactlyThree) {
    const std::vector<std::string> pieces = Split(objectName, '_');
    if (pieces.size() < 3 || (exactlyThree && pieces.size() != 3)) return "";
    return pieces[0] + "_" + pieces[1] + "_" + pieces[2] + "_Atlas";
}

void ChangeFace::LateUpdate() {
    // Parts skip negative numbers, so after a -1 they keep their picture until they read the 0 set
    // here.
    if (face_range == -1) face_range = 0;
}

template <int N>
void FaceFrames<N>::Awake() {
    image_ = GetComponent<engine::Image>();
    if (engine::RectTransform* root = Ancestor(transform(), 2))
        changeface_ = root->gameObject()->GetComponent<ChangeFace>();
    // Must follow the ChangeFace lookup, because ResolveAtlas reads the face's type.
    ResolveAtlas();
    prev_range = -1;
    prev_facerange = -1;
}

template <int N>
void FaceFrames<N>::ResolveAtlas() {
    if (AtlasFromObjectName() && changeface_ && changeface_->type == ChangeFace::Type::Render) {
        const std::string atlas = AtlasNameOf(NameOf(Ancestor(transform(), 6)), true);
        // A null result replaces the template's atlas too; the part then falls through to the
        // shared SpriteAtlasManager::spriteAtlas.
        if (!atlas.empty()) spriteatlas = BuiltInFaceAtlas(atlas);
    }
    if (!spriteatlas) spriteatlas = SpriteAtlasManager::spriteAtlas;
}

template <int N>
void FaceFrames<N>::Update() {
    BeforeFaceStep();
    if (!started_) {
        started_ = true;
        Show(frames[static_cast<size_t>(FirstShownFrame())]);
        // Parts that start on frame 0 record it as shown. The mouth starts on 3 and leaves
        // prev_range at -1, so Display shows its current frame in this same Update.
        if (FirstShownFrame() == 0) prev_range = 0;
    }
    CheckType();
    Display();
}

template <int N>
void FaceFrames<N>::CheckType() {
    if (!changeface_) return;
    const int f = changeface_->face_range;
    if (f < 0 || f == prev_facerange) return;
    // Only the new number bounds the load: a number past the face count must
    // not keep the next valid face from showing.
    if (f < changeface_->faceCount) SetType(f);
    prev_facerange = f;
}

// Fills frames from nameList, or from spriteList while there are no names. An index past the list
// in use keeps the former sprites, and a name list shorter than N replaces just the first frames.
template <int N>
void FaceFrames<N>::SetType(int no) {
    const auto index = static_cast<size_t>(no);
    if (nameList.empty()) {
        if (index < spriteList.size()) frames = spriteList[index];
    } else if (index < nameList.size()) {
        const Names& names = nameList[index];
        if (names.empty()) {
            // Each frame gets the same sprite, so an eyebrow without names looks the same
            // throughout a blink.
            frames.fill(FacePartSprite("alphaOnly"));
        } else if (spriteatlas) {
            // No further fallback: a name the atlas lacks gives an empty picture.
            for (size_t k = 0; k < frames.size() && k < names.size(); ++k)
                frames[k] = FromAtlas(*spriteatlas, names[k]);
        } else {
            for (size_t k = 0; k < frames.size() && k < names.size(); ++k) frames[k] = FacePartSprite(names[k]);
        }
    }
    // Display compares frame numbers, not sprites. When the face changes but the frame number does
    // not, this is the place where the new sprite gets shown.
    const int v = FrameNumber();
    if (v >= 0 && v < N) Show(frames[static_cast<size_t>(v)]);
}

template <int N>
void FaceFrames<N>::Display() {
    const int v = FrameNumber();
    // Also covers an eyebrow without an eye or a chin without a mouth: their FrameNumber returns
    // prev_range itself, so they stay on the frame first shown.
    if (v == prev_range) return;
    if (v >= 0 && v < N) {
        Show(frames[static_cast<size_t>(v)]);
        prev_range = v;
    } else if (image_) {
        // The picture is kept for a number outside 0 .. N-1. prev_range is not updated, so this
        // branch repeats each frame until the number is valid.
        image_->SetNativeSize();
    }
}

template <int N>
void FaceFrames<N>::Show(const engine::SpritePtr& sprite) {
    if (!image_) return;
    ShowOrHide(image_, sprite);  // an empty frame shows nothing rather than a plain rectangle
    image_->SetNativeSize();
}

template <int N>
engine::Routine FaceFrames<N>::PreLoadType(int no) {
    if (nameList.empty() || no < 0 || no >= static_cast<int>(nameList.size())) co_return;
    // A copy, because the coroutine is suspended between loads and a reference into nameList would
    // dangle if the list changed meanwhile.
    const Names names = nameList[static_cast<size_t>(no)];
    for (size_t k = 0; k < names.size() && k < static_cast<size_t>(N); ++k) {
        auto it = FileManager::spriteDic.find(names[k]);
        if (it != FileManager::spriteDic.end() && it->second) continue;
        // One load a frame, so that a face's sprites never cost one frame much.
        co_await engine::NextFrame{};
        FacePartSprite(names[k]);
    }
}

template <int N>
engine::Routine FaceFrames<N>::PreLoadType() {
    for (int no = 0; no < static_cast<int>(nameList.size()); ++no) {
        if (nameList[static_cast<size_t>(no)].empty()) continue;
        // Read anew on each turn, so the face skipped is the one selected when the loop reaches
        // it, not when preloading began.
        if (changeface_ && changeface_->face_range == no) continue;
        engine::Routine face = PreLoadType(no);
        co_await std::move(face);
    }
}

// The member templates are defined in this source file, so a part with another frame count needs
// its own instantiation here to link.
template class FaceFrames<3>;
template class FaceFrames<4>;

void MoveEye::OnEnable() {
    // A blink that is stopped midway does not reach the line that clears ismove; without this
    // reset the eye would not blink again.
    ismove = false;
    StopAllCoroutines();
}

void MoveEye::BeforeFaceStep() {
    const double r = FaceRandom::Next();  // drawn every frame, also mid-blink
    // A chance of 0.005 a frame means one start in 200 idle frames on average, about 3.3 seconds
    // at 60 frames a second. ismove is set before the coroutine starts, so two blinks cannot step
    // eye_range at once.
    if (r < kBlinkChance && !ismove) {
        ismove = true;
        StartCoroutine(AutoMoveEye());
    }
}

engine::Routine MoveEye::AutoMoveEye() {
    // Five steps of 0.05 s make a blink of about 0.25 s. The final 0 is held for a step as well
    // before another blink may start.
    for (int frame : {0, 1, 2, 1, 0}) {
        eye_range = frame;
        co_await engine::WaitForSeconds{kBlinkStep};
    }
    ismove = false;
}

engine::Routine MoveMouse::AutoMoveMouse() {
    for (int frame : {0, 1, 2, 1, 0}) {
        mouse_range = frame;
        co_await engine::WaitForSeconds{kMoveStep};
    }
    mouse_range = 3;
    ismove = false;
}

// The mouth is looked up as "mouse" under the chin's own parent. Without one the chin stays on
// frame 0.
void ChangeChin::Awake() {
    FaceFrames<4>::Awake();
    if (engine::RectTransform* parent = transform()->parent())
        if (engine::RectTransform* mouth = parent->Find("mouse"))
            mouse_ = mouth->gameObject()->GetComponent<MoveMouse>();
}

void ChangeCheek::FirstFrame() {
    image_ = GetComponent<engine::Image>();
    if (copy)
        if (engine::RectTransform* third = Ancestor(transform(), 3))
            if (engine::RectTransform* m = third->Find("cheek")) master_ = m->gameObject()->GetComponent<ChangeCheek>();
    prev_range = -1;
    // The master fills its image_ in its own first Update, so it may still be null here;
    // LateUpdate then makes the first copy.
    if (copy && master_ && image_ && master_->image_) {
        image_->sprite = master_->image_->sprite;
        image_->SetNativeSize();
    }
}

void ChangeCheek::Update() {
    if (!started_) {
        started_ = true;
        FirstFrame();
    }
    if (!base || copy || !image_) return;
    if (cheek_range == prev_range) return;
    // Other states keep the current sprite and leave prev_range alone, so returning to the state
    // shown before needs no swap.
    if (cheek_range == 0 || cheek_range == 1) {
        image_->sprite = cheek_range == 0 ? cheek_00 : cheek_01;
        prev_range = cheek_range;
    }
    image_->SetNativeSize();
}

void ChangeCheek::LateUpdate() {
    if (!copy || !master_ || !image_) return;
    // Mirroring waits for LateUpdate so that the master's Update has already chosen its sprite,
    // whichever of the two updates first.
    cheek_range = master_->cheek_range;
    if (cheek_range != prev_range) prev_range = cheek_range;
    if (master_->image_) image_->sprite = master_->image_->sprite;
    image_->SetNativeSize();
}

void ChangeEXTRAParts::Awake() {
    // The name matters just when spriteAtlasFileName is empty. It may have more than three pieces
    // here, unlike the name a frame part uses.
    const std::string name = parentObj ? parentObj->name : NameOf(Ancestor(transform(), 6));
    // The atlases loaded by name first, then the built-in store.
    const std::string key = spriteAtlasFileName.empty() ? AtlasNameOf(name, false) : spriteAtlasFileName;
    if (!key.empty()) {
        auto it = SpriteAtlasManager::spriteAtlasDic.find(key);
        const bool loaded = it != SpriteAtlasManager::spriteAtlasDic.end() && it->second;
        spriteatlas = loaded ? it->second : BuiltInFaceAtlas(key);
    }
    prev_facerange = -1;
    if (engine::RectTransform* root = Ancestor(transform(), 2))
        changeface_ = root->gameObject()->GetComponent<ChangeFace>();
}

engine::SpritePtr ChangeEXTRAParts::BuiltIn(const std::string& name) const {
    // A name the atlas lacks falls back to "FaceParts/" without a warning, whereas SetType accepts
    // an empty frame.
    if (spriteatlas)
        if (engine::SpritePtr sprite = spriteatlas->GetSprite(name)) return sprite;
    return FacePartSprite(name);
}

engine::SpritePtr ChangeEXTRAParts::Named(const std::string& name) const {
    engine::SpritePtr sprite = CharaPicture(name, false, [&] { return BuiltIn(name); });
    // Overwrites the shared entry, so later FacePartSprite calls for this name get the picture
    // found here.
    if (sprite) FileManager::spriteDic[name] = sprite;
    return sprite;
}

void ChangeEXTRAParts::Update() {
    // Tried again each frame until it succeeds, for a layer that woke before its ChangeFace was
    // there.
    if (!changeface_)
        if (engine::RectTransform* root = Ancestor(transform(), 2))
            changeface_ = root->gameObject()->GetComponent<ChangeFace>();
    if (!changeface_) return;
    const int f = changeface_->face_range;
    if (f < 0 || f == prev_facerange) return;
    auto* image = GetComponent<engine::Image>();
    const auto index = static_cast<size_t>(f);
    if (image && f < changeface_->faceCount) {
        if (!parts.empty()) {
            if (index < parts.size()) image->sprite = parts[index] ? parts[index] : noneSprite;
            image->SetNativeSize();
        } else if (index < parts2.size()) {
            const std::string& name = parts2[index];
            if (name.empty()) {
                image->sprite = noneSprite;
            } else if (engine::SpritePtr s = Named(name)) {
                image->sprite = s;  // a name found nowhere keeps the previous picture
            }
            image->SetNativeSize();
        }
    }
    // Recorded even when no picture was found, so a failed name is not looked up again until the
    // face number changes.
    prev_facerange = f;
}

// Empty pieces are kept because a value's position is its time: "1,,2" gives "1", "", "2", and an
// empty text gives one empty value.
std::vector<std::string> SplitLipSync(const std::string& text) {
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        values.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return values;
}

bool ParseLipSyncValue(const std::string& value, int& out) {
    const char* ws = " \t\r\n\f\v";
    const size_t b = value.find_first_not_of(ws);
    if (b == std::string::npos) return false;
    const size_t e = value.find_last_not_of(ws) + 1;
    const char* first = value.data() + b;
    const char* last = value.data() + e;
    // std::from_chars rejects a leading plus, so " +3 " is read from the 3. For "+-3" and a lone
    // "+" the sign stays and the parse fails.
    if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
    int v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // ptr must reach the end, so "3x" fails, as does a number too large for int. out is written on
    // success alone.
    if (ec != std::errc() || ptr != last || first == last) return false;
    out = v;
    return true;
}

}  // namespace stage
