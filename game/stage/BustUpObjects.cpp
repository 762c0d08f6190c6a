// Making, reusing, naming and placing the body and face objects of a bust-up.
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"
#include "game/stage/StageDisplay.h"

namespace stage {

namespace {

// An object whose destruction is already requested still has a non-null Ref, so both tests are
// needed before it is reused or destroyed again.
bool Live(const engine::Ref<engine::GameObject>& r) { return r && !r->IsDestroyRequested(); }

// Gives a pointer to the slot itself, or null when i is outside the vector. A non-null result can
// still hold an empty or dying Ref, so callers also ask Live.
engine::Ref<engine::GameObject>* Slot(std::vector<engine::Ref<engine::GameObject>>& slots, int i) {
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (i < 0 || static_cast<size_t>(i) >= slots.size()) return nullptr;
    return &slots[static_cast<size_t>(i)];
}

// The first parked copy of a pool, taken out of it; null when the pool is
// empty or its first copy is gone.
engine::GameObject* TakeParked(std::vector<std::vector<engine::Ref<engine::GameObject>>>& pools, int i) {
    if (i < 0 || static_cast<size_t>(i) >= pools.size()) return nullptr;
    auto& pool = pools[static_cast<size_t>(i)];
    if (pool.empty() || !Live(pool.front())) return nullptr;
    // The pointer is read before the erase, which removes the Ref it comes from.
    engine::GameObject* go = pool.front().get();
    pool.erase(pool.begin());
    return go;
}

}  // namespace

// Prefers a parked copy and instantiates the prefab only when there is none or preload is set. The
// result isn't written to the slots here, so the caller has to store it. Null means there was
// neither a parked copy nor a usable prefab.
engine::GameObject* BustUp::GetAndInstantiateBustUpObject(int i, float startposx, float startposy,
                                                          const engine::Template* prefab, bool preload,
                                                          bool ischangediff) {
    CharaLayers& L = layers();
    int oldIndex = -1;
    if (engine::Ref<engine::GameObject>* slot = Slot(stage_.slots.CharaObjects, i); slot && Live(*slot)) {
        // The old body's sibling index is read before its destruction is requested, so that the
        // new body can take over its place. With ischangediff the old body stays alive beside the
        // new one.
        oldIndex = (*slot)->transform()->GetSiblingIndex();
        if (!ischangediff) engine::Destroy(slot->get());
    }
    const std::string name = "chara" + std::to_string(i);
    // The character named in windowface goes under the window layer, the others under the normal
    // character layer.
    engine::GameObject* parent = stage_.slots.windowface == name ? L._windowCharaLayer.get() : L._CharaLayer.get();
    engine::GameObject* body = preload ? nullptr : TakeParked(stage_.pools.PreLoadCharaObjectList, i);
    if (body) {
        body->transform()->SetParent(parent ? parent->transform() : nullptr);
    } else {
        if (!prefab) return nullptr;
        body = engine::Instantiate(*prefab, parent ? parent->transform() : nullptr);
        if (!body) return nullptr;
    }
    // Puts the new body at the old one's index; without a live predecessor it stays where
    // parenting put it.
    if (oldIndex >= 0) SetBustUpLayer(body, true, oldIndex, false, false);
    // The casts cut the fraction toward zero: 120.7 becomes 120 and -3.9 becomes -3.
    body->transform()->anchoredPosition = {static_cast<float>(static_cast<int>(startposx)),
                                           static_cast<float>(static_cast<int>(startposy))};
    body->transform()->localPosition.z = 0;
    body->transform()->MarkChanged();
    body->name = name;
    // A parked copy may already carry the component, so it is added only when absent and never
    // doubled.
    if (!body->GetComponent<TalkCharaColorChange>()) body->AddComponent<TalkCharaColorChange>();
    body->SetActive(true);
    return body;
}

// The face counterpart of GetAndInstantiateBustUpObject: same slot, pool and prefab order, but no
// position or sibling index is carried over. A newly instantiated face starts under the chara
// renderer; BustUpShowCompose may move it later.
engine::GameObject* BustUp::GetAndInstantiateFaceObject(int i, const engine::Template* prefab, bool preload,
                                                        bool ischangediff) {
    CharaLayers& L = layers();
    if (engine::Ref<engine::GameObject>* slot = Slot(stage_.slots.CharaFaceObjects, i);
        slot && Live(*slot) && !ischangediff)
        engine::Destroy(slot->get());
    const std::string name = "chara" + std::to_string(i) + "_face";
    engine::GameObject* face = preload ? nullptr : TakeParked(stage_.pools.PreLoadCharaFaceObjectList, i);
    if (!face) {
        if (!prefab) return nullptr;
        face = engine::Instantiate(*prefab, L._CharaRenderer ? L._CharaRenderer->transform() : nullptr);
        if (!face) return nullptr;
    }
    face->name = name;
    face->SetActive(true);
    return face;
}

// The steps run in order and the last one set wins: with frontlayer and islayer both true and
// layer 2, the object ends at index 2, not in front. With all flags false the order is left alone.
void BustUp::SetBustUpLayer(engine::GameObject* obj, bool islayer, int layer, bool frontlayer, bool backlayer) {
    if (!obj) return;
    engine::RectTransform* t = obj->transform();
    if (frontlayer) t->SetAsLastSibling();
    if (backlayer) t->SetAsFirstSibling();
    if (islayer) t->SetSiblingIndex(layer);
}

// Does nothing for a body without a "base/face" child that carries ChangeFace.
void BustUp::SetFaceType(engine::GameObject* obj, int face) {
    if (!obj) return;
    if (engine::RectTransform* t = obj->transform()->Find("base/face"))
        if (auto* cf = t->gameObject()->GetComponent<ChangeFace>()) cf->face_range = face;
}

// Builds the objects first, then sets face, layer, alpha and pictures on them. When the body
// fails, a face already made is still returned, and the caller must dispose of it.
BustUp::Objects BustUp::BustUpShowCreateObjectFunc(int no, float startposx, float startposy, int face, int cheek,
                                                   bool islayer, int layer, bool frontlayer, bool backlayer,
                                                   const engine::Template* bodyPrefab,
                                                   const engine::Template* facePrefab, bool ischangediff) {
    const CharaPrefabType kind = KindOf(no);
    engine::GameObject* faceObj = nullptr;
    if (kind == CharaPrefabType::Designated) faceObj = GetAndInstantiateFaceObject(no, facePrefab, false, ischangediff);
    engine::GameObject* body = GetAndInstantiateBustUpObject(no, startposx, startposy, bodyPrefab, false, ischangediff);
    // The results are recorded even when null. A null entry makes CharaCaches::HasBody or HasFace
    // answer false although a template is stored, so a failed creation doesn't count as ready.
    if (const std::string* name = NameOf(no)) {
        if (kind == CharaPrefabType::Designated) CharaCaches::MadeFaceDic[*name] = faceObj;
        CharaCaches::MadeBodyDic[*name] = body;
    }
    if (!body) return {nullptr, faceObj};
    const bool common = kind == CharaPrefabType::CommonTypeA || kind == CharaPrefabType::CommonTypeB;
    if (face >= 0 && common) SetFaceType(body, face);
    if (kind == CharaPrefabType::Designated && faceObj) SetFaceNumbers(faceObj, face, cheek);
    ShowRenderedFace(body, faceObj);
    // Comes after GetAndInstantiateBustUpObject has restored the old index, so an explicit layer
    // request overrides it and no request keeps it.
    SetBustUpLayer(body, islayer, layer, frontlayer, backlayer);
    // The body starts fully transparent; whoever shows it has to raise the alpha.
    SetBodyAlpha(body, 0);
    if (kind == CharaPrefabType::CommonTypeA) ApplyCommonTypeATable(body, PartsTableStem(kind, no));
    if (kind == CharaPrefabType::CommonTypeB) ApplyCommonTypeBTable(body, PartsTableStem(kind, no));
    if (kind == CharaPrefabType::Designated) ApplyPreviewBodyPicture(body);
    return {body, faceObj};
}

// Picks the templates for character i and decides in compose whether they are enough to build
// from. While skipping, they come from the file name through the stem caches; otherwise, or when
// no file name is found, from what was stored by character name.
BustUp::Templates BustUp::GetBustUpTemplates(int i) {
    Templates t;
    const std::string* namePtr = NameOf(i);
    if (!namePtr) return t;
    const std::string& name = *namePtr;
    std::optional<std::string> bodyFile;
    if (ADVManagerStatics::skip) bodyFile = GetBustUpFileName(i);
    if (!bodyFile) {
        // Stored ahead by the pre-load.
        auto body = CharaCaches::BodyObjDic.find(name);
        auto face = CharaCaches::FaceObjDic.find(name);
        const bool needsFace = KindOf(i) == CharaPrefabType::Designated;
        // A missing face entry is an error only for a Designated character, since the other kinds
        // take no separate face template.
        if (body == CharaCaches::BodyObjDic.end() || (needsFace && face == CharaCaches::FaceObjDic.end())) {
            engine::Log::Error("no contains key:" + name);
            return t;
        }
        t.body = body->second;
        if (needsFace) t.face = face->second;
    } else {
        // Must run before KindOf is asked below, because the kind depends on the body file just
        // found.
        CheckAndSetCharaPrefabTypeList(i, *bodyFile);
        const std::string faceFile = CompleteFaceFileName(*bodyFile, GetBustUpFaceFileName(i));
        if (!IsTemplateFile(*bodyFile)) return t;
        const CharaPrefabType kind = KindOf(i);
        const std::string bodyStem = engine::Files::Stem(*bodyFile), faceStem = engine::Files::Stem(faceFile);
        // The caches are asked first; a load happens only on a miss, and only a successful one is
        // stored, so a failed file is tried again next time.
        t.body = CharaCaches::GetBodyObjCache(bodyStem);
        t.face = CharaCaches::GetFaceObjCache(faceStem);
        const bool designated = kind == CharaPrefabType::Designated;
        if (!t.body && ComposesBody(kind)) {
            t.body = LoadCharaTemplate(bodyStem);
            if (t.body) CharaCaches::BodyObjCacheDic[bodyStem] = t.body;
        }
        if (!t.face && designated) {
            t.face = LoadCharaTemplate(faceStem);
            if (t.face) CharaCaches::FaceObjCacheDic[faceStem] = t.face;
        }
        // The face lookup above runs for every kind, so a hit for a character that isn't
        // Designated is dropped here.
        if (!designated) t.face = nullptr;
    }
    const CharaPrefabType kind = KindOf(i);
    // Designated needs both templates: a body without its face isn't composed. The common types
    // need the body alone, and any other kind is never composed here.
    if (kind == CharaPrefabType::Designated)
        t.compose = t.body && t.face;
    else
        t.compose = t.body && (kind == CharaPrefabType::CommonTypeA || kind == CharaPrefabType::CommonTypeB);
    return t;
}

// Resolves the templates, creates the objects and joins face to body. It passes false for
// ischangediff, so live objects in the character's slots are destroyed. Returns either a body,
// with or without a face, or two nulls.
BustUp::Objects BustUp::BustUpShowCompose(int i, float startposx, float startposy, int face, int cheek, bool islayer,
                                          int layer, bool frontlayer, bool backlayer) {
    const Templates t = GetBustUpTemplates(i);
    if (!t.compose) return {nullptr, nullptr};
    auto [body, faceObj] = BustUpShowCreateObjectFunc(i, startposx, startposy, face, cheek, islayer, layer, frontlayer,
                                                      backlayer, t.body, t.face, false);
    if (!body) {
        // Nothing half-made stays on the stage.
        if (faceObj) engine::Destroy(faceObj);
        return {nullptr, nullptr};
    }
    // A face with its own ChangeFace is hung under the body's base so that it follows the body;
    // other faces keep their parent.
    if (faceObj && OwnChangeFace(faceObj))
        if (engine::RectTransform* base = BodyBase(body)) faceObj->transform()->SetParent(base);
    return {body, faceObj};
}

}  // namespace stage
