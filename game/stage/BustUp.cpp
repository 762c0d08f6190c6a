// Kinds, look files, the character layers and the face lookups of the
// bust-up composition.
#include "game/stage/BustUp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"
#include "game/stage/StageDisplay.h"
#include "game/story/StoryPaths.h"

namespace stage {

namespace {

// Paths inside a rendered face object, which carries a canvas of its own. They are searched from
// that object's top, unlike the two scene paths below.
constexpr const char* kRenderFaceRoot = "Canvas/chara/base/face";
constexpr const char* kRenderCheek = "Canvas/chara/base/cheek";
constexpr const char* kUITransition = "Canvas/CameraLayer/_UITransition";
constexpr const char* kCanvas = "Canvas";
// Attach uses this to lower the layer. In a 1080 high layer a centred 900 high body ends (1080 -
// 900) / 2 = 90 above the lower edge, so the layer is moved down by 90.
constexpr float kBodyHeight = 900;  // the cast's body templates

constexpr std::array<std::pair<const char*, CharaPrefabType>, 5> kCommonStems{{
    {"common_typeA", CharaPrefabType::CommonTypeA},
    {"common_typeB", CharaPrefabType::CommonTypeB},
    {"common_typeC", CharaPrefabType::CommonTypeC},
    {"common_typeD", CharaPrefabType::CommonTypeD},
    {"common_typeE", CharaPrefabType::CommonTypeE},
}};

template <class T>
T* At(engine::GameObject* root, const char* path) {
    // A null root, a path that leads nowhere and an object without the component all give null, so
    // callers need a single test.
    if (!root) return nullptr;
    engine::RectTransform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// A full-stage layer under parent, made when parent has none of that name.
engine::GameObject* LayerUnder(engine::RectTransform* parent, const std::string& name) {
    // Reusing a layer of that name lets Attach run again in the same scene without making doubles.
    if (engine::RectTransform* t = parent->Find(name)) return t->gameObject();
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->sizeDelta = {1920, 1080};
    return go;
}

// Just above the sibling named `after` when there is one.
void PlaceAfter(engine::GameObject* go, engine::RectTransform* parent, const char* after) {
    engine::RectTransform* below = parent->Find(after);
    // Sibling indexes can be compared only under one parent, so a match that lies elsewhere is
    // ignored and go keeps its place.
    if (!below || below->parent() != parent) return;
    // With the named sibling at index 2 the wanted place is 3; an object already there is left
    // alone.
    const int at = below->GetSiblingIndex() + 1;
    if (go->transform()->GetSiblingIndex() != at) go->transform()->SetSiblingIndex(at);
}

}  // namespace

// The caches borrow templates of the resource store, which the world reset forgets.
[[maybe_unused]] const bool kCharaCachesStatics = engine::World::KeepStatics(
    "CharaCaches", CharaCaches::BodyObjDic, CharaCaches::FaceObjDic, CharaCaches::BodyObjCacheDic,
    CharaCaches::FaceObjCacheDic, CharaCaches::BodyObjAlwaysCacheDic, CharaCaches::FaceObjAlwaysCacheDic,
    CharaCaches::MadeBodyDic, CharaCaches::MadeFaceDic);

CharaPrefabType CharaPrefabTypeOf(std::string_view imagefile) {
    const std::string stem = engine::Files::Stem(std::string(imagefile));
    // The whole stem must be equal: "common_typeB.prefab" gives CommonTypeB, while
    // "common_typeB_x.prefab" is an ordinary designated body.
    for (const auto& [name, kind] : kCommonStems)
        if (stem == name) return kind;
    return CharaPrefabType::Designated;
}

bool ComposesBody(CharaPrefabType kind) {
    return kind == CharaPrefabType::Designated || kind == CharaPrefabType::CommonTypeA ||
           kind == CharaPrefabType::CommonTypeB;
}

bool IsTemplateFile(std::string_view file) {
    std::string ext = engine::Files::Extension(std::string(file));
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".PREFAB";
}

std::string CompleteFaceFileName(const std::string& bodyFile, const std::optional<std::string>& faceFile) {
    // An empty face file counts as missing. For the body "anna.prefab" the result is then
    // "anna_face.prefab".
    if (faceFile && !faceFile->empty()) return *faceFile;
    return engine::Files::Stem(bodyFile) + "_face" + engine::Files::Extension(bodyFile);
}

ChangeFace* OwnChangeFace(engine::GameObject* faceObj) {
    return faceObj ? faceObj->GetComponent<ChangeFace>() : nullptr;
}

ChangeFace* FaceRootOf(engine::GameObject* faceObj) {
    // The top is tried first because it tells the two face kinds apart; the path inside the canvas
    // is only the fallback.
    if (ChangeFace* own = OwnChangeFace(faceObj)) return own;
    return At<ChangeFace>(faceObj, kRenderFaceRoot);
}

ChangeCheek* CheekOf(engine::GameObject* faceObj) {
    if (!faceObj) return nullptr;
    // Only a direct child named "cheek" marks the child kind. If it is there without a ChangeCheek
    // the result is null, and the rendered path is not tried.
    if (engine::RectTransform* child = faceObj->transform()->Find("cheek");
        child && child->parent() == faceObj->transform())
        return child->gameObject()->GetComponent<ChangeCheek>();
    return At<ChangeCheek>(faceObj, kRenderCheek);
}

void SetFaceNumbers(engine::GameObject* faceObj, int face, int cheek) {
    // Zero is a real number and is written. With face 3 and cheek -1 the face changes and the
    // cheek keeps its template's value.
    if (face >= 0)
        if (ChangeFace* f = FaceRootOf(faceObj)) f->face_range = face;
    if (cheek >= 0)
        if (ChangeCheek* c = CheekOf(faceObj)) c->cheek_range = cheek;
}

void ShowRenderedFace(engine::GameObject* body, engine::GameObject* faceObj) {
    // A face with its own ChangeFace is joined into the body by the caller, so it must not be
    // shown a second time as a texture.
    if (!body || !faceObj || OwnChangeFace(faceObj)) return;
    if (auto* target = At<charatest>(body, "base/face")) target->SetRawImage(faceObj);
}

engine::RectTransform* BodyBase(engine::GameObject* body) {
    if (!body) return nullptr;
    engine::RectTransform* base = body->transform()->Find("base");
    // A "base" deeper in the hierarchy is refused, because faces are parented to the result and
    // have to sit directly below the body's top.
    return base && base->parent() == body->transform() ? base : nullptr;
}

void SetBodyAlpha(engine::GameObject* body, float alpha) {
    if (!body) return;
    // The group is looked for before one is added, so repeated calls during a fade work on the
    // same component.
    auto* group = body->GetComponent<engine::CanvasGroup>();
    if (!group) group = body->AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
}

bool CharaLayers::Attach() {
    // Both objects are needed, and the test comes before anything is made, so a failed call leaves
    // the scene and the four references as they were.
    engine::GameObject* trans = engine::GameObject::Find(kUITransition);
    engine::GameObject* canvas = engine::GameObject::Find(kCanvas);
    if (!trans || !canvas) return false;
    // Characters stand over the background and under CGs, colour layers and cut-ins.
    engine::RectTransform* stageRoot = trans->transform()->Find("StageLayers");
    engine::RectTransform* charaParent = stageRoot ? stageRoot : trans->transform();
    // Must be asked before LayerUnder, which makes the layer and would hide the difference. A
    // layer that already stood keeps its position; only a new one is lowered.
    const bool made = !charaParent->Find("_CharaLayer");
    _CharaLayer = LayerUnder(charaParent, "_CharaLayer");
    PlaceAfter(_CharaLayer.get(), charaParent, "bgimage");
    // A body stands on the screen's lower edge: centred it would end above it,
    // cut off in plain sight whenever the message window is away.
    if (made) _CharaLayer->transform()->anchoredPosition.y = -(1080 - kBodyHeight) / 2;
    // The story screen frames the window face in its face window; a canvas
    // without one gets the layer just above the message window.
    if (engine::RectTransform* framed = canvas->transform()->Find(story::paths::kWindowCharaLayer)) {
        _windowCharaLayer = framed->gameObject();
    } else {
        _windowCharaLayer = LayerUnder(canvas->transform(), "_windowCharaLayer");
        PlaceAfter(_windowCharaLayer.get(), canvas->transform(), "MessageWindow");
    }
    _CharaLayer_PreLoad = LayerUnder(canvas->transform(), "_CharaLayer_PreLoad");
    engine::GameObject* renderer = engine::GameObject::Find("_CharaRenderer");
    // The renderer has to be a root of the same scene as the canvas. One that belongs to another
    // scene, or that sits under a parent, is passed over and a new one is made.
    if (!renderer || renderer->scene() != canvas->scene() || renderer->transform()->parent()) {
        renderer = engine::GameObject::Create("_CharaRenderer");
        renderer->transform()->sizeDelta = {1920, 1080};
    }
    _CharaRenderer = renderer;
    return true;
}

bool CharaLayers::live() const {
    // A reference can still be set while its object is waiting to be destroyed, so the request is
    // checked too. One dying layer makes the whole set count as dead, and layers() then attaches
    // the four again.
    auto alive = [](const engine::Ref<engine::GameObject>& r) { return r && !r->IsDestroyRequested(); };
    return alive(_CharaLayer) && alive(_windowCharaLayer) && alive(_CharaRenderer) && alive(_CharaLayer_PreLoad);
}

// Uses assign and not resize, so kinds left from earlier tables are reset even if the number of
// characters is the same.
void BustUp::Resize(size_t characters) { CharaPrefabTypeList.assign(characters, CharaPrefabType::Designated); }

CharaPrefabType BustUp::KindOf(int i) const {
    // An index outside the list gets the same answer as a character whose kind was not set yet.
    if (i < 0 || static_cast<size_t>(i) >= CharaPrefabTypeList.size()) return CharaPrefabType::Designated;
    return CharaPrefabTypeList[static_cast<size_t>(i)];
}

CharaLayers& BustUp::layers() {
    if (!layers_.live()) {
        stage_.layers();  // the picture layers first: the characters go above the background
        // The result is not checked here: without a story scene the references stay empty or dead,
        // and the next call tries again.
        layers_.Attach();
    }
    return layers_;
}

void BustUp::CheckAndSetCharaPrefabTypeList(int index, const std::string& imagefile) {
    if (index < 0) return;
    // The list grows to reach the index and the gap is filled with the default. With 2 entries and
    // index 4 it becomes 5 long, and entries 2 and 3 are Designated.
    if (static_cast<size_t>(index) >= CharaPrefabTypeList.size())
        CharaPrefabTypeList.resize(static_cast<size_t>(index) + 1, CharaPrefabType::Designated);
    CharaPrefabTypeList[static_cast<size_t>(index)] = CharaPrefabTypeOf(imagefile);
}

// The pointer leads into the shared list, so it must not be kept across a change of that list.
const std::string* BustUp::NameOf(int i) const {
    const auto& list = ADVManagerStatics::CharaList;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(i)];
}

std::optional<std::string> BustUp::LookFile(int i, const StateDic& states, bool face) const {
    const std::string* name = NameOf(i);
    if (!name) return std::nullopt;
    // The key is the name followed by at most the first two entries of the state record, without
    // separators: "anna" with {"school", "left", "x"} gives "annaschoolleft". A character without
    // a record is looked up by name alone.
    std::string key = *name;
    if (auto it = states.find(*name); it != states.end())
        for (size_t k = 0; k < it->second.size() && k < 2; ++k) key += it->second[k];
    const auto& files = face ? stage_.chara.CharaFaceImageDic : stage_.chara.CharaImageDic;
    auto it = files.find(key);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> BustUp::GetBustUpFileName(int i) const {
    return LookFile(i, stage_.chara.CharaStateDic, false);
}
std::optional<std::string> BustUp::GetBustUpFileName(int i, const StateDic& _CharaStateDic) const {
    return LookFile(i, _CharaStateDic, false);
}
std::optional<std::string> BustUp::GetBustUpFaceFileName(int i) const {
    return LookFile(i, stage_.chara.CharaStateDic, true);
}
std::optional<std::string> BustUp::GetBustUpFaceFileName(int i, const StateDic& _CharaStateDic) const {
    return LookFile(i, _CharaStateDic, true);
}

std::string BustUp::PartsTableStem(CharaPrefabType kind, int i) const {
    return PartsTableStem(kind, i, stage_.chara.CharaStateDic);
}

std::string BustUp::PartsTableStem(CharaPrefabType kind, int i, const StateDic& looks) const {
    const std::string* name = NameOf(i);
    // Kinds other than CommonTypeB get the type A stem, so the caller must ask for common bodies
    // only.
    std::string stem = kind == CharaPrefabType::CommonTypeB ? "common_typeB_" : "common_typeA_";
    if (name) {
        stem += *name;
        // Here the parts are joined with underscores, unlike the key in LookFile: type B, "anna"
        // and {"school", "left"} give "common_typeB_anna_school_left". With an index outside the
        // list the stem ends after the type.
        if (auto it = looks.find(*name); it != looks.end())
            for (size_t k = 0; k < it->second.size() && k < 2; ++k) stem += "_" + it->second[k];
    }
    return stem;
}

}  // namespace stage
