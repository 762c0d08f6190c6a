/*
 * Builds the body and face of an appearing character from templates and places them on the stage,
 * still transparent. Resolve takes templates stored by character name first; without a stored body
 * it forms a key from the character's state, finds the files in the display's tables and loads
 * them through the shared stem caches. ComposeAppearing then replaces or keeps the old objects,
 * instantiates the new ones and returns them without writing them to the slots.
 */
#include "game/stage/CharaCompose.h"

#include <cctype>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/CharaCaches.h"
#include "game/stage/FaceParts.h"
#include "game/stage/StageDisplay.h"

namespace stage {

namespace {

using TemplatePtr = CharaCaches::TemplatePtr;

// The cast matters because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// name + dress + direction of the record; a dress without a direction
// takes the character's first direction, as the look-ahead does.
std::string LookKey(const StageDisplay& d, const std::string& name) {
    std::string key = name;
    auto it = d.chara.CharaStateDic.find(name);
    // Without a record the bare name is the key. With a record of "a" and "b", the name "x" gives
    // "xab".
    if (it == d.chara.CharaStateDic.end()) return key;
    const std::vector<std::string>& r = it->second;
    if (!r.empty()) key += r[0];
    std::string dir = r.size() > 1 ? r[1] : std::string();
    if (dir.empty() && !key.empty() && r.size() > 1)
        if (auto c = d.chara.CharaDic.find(name);
            c != d.chara.CharaDic.end() && c->second.size() > 1 && !c->second[1].empty())
            dir = c->second[1][0];
    return key + dir;
}

// A template file of the table ("x.prefab", any case) by its stem, through the cache.
TemplatePtr TableTemplate(const std::string& file, std::map<std::string, TemplatePtr>& cache, bool body) {
    // Other file types give null, so nothing is built from them.
    if (Upper(engine::Files::Extension(file)) != ".PREFAB") return nullptr;
    const std::string stem = engine::Files::Stem(file);
    TemplatePtr t = body ? CharaCaches::GetBodyObjCache(stem) : CharaCaches::GetFaceObjCache(stem);
    // A failed load leaves a null entry, which the lookup treats as a miss, so the next call loads
    // again.
    if (!t) t = cache[stem] = engine::Resources::LoadTemplate("chara/" + stem);
    return t;
}

struct Templates {
    TemplatePtr body = nullptr, face = nullptr;
};

Templates Resolve(const StageDisplay& d, const std::string& name) {
    Templates t;
    if (auto it = CharaCaches::BodyObjDic.find(name); it != CharaCaches::BodyObjDic.end()) t.body = it->second;
    if (auto it = CharaCaches::FaceObjDic.find(name); it != CharaCaches::FaceObjDic.end()) t.face = it->second;
    // A stored body ends the search even when no face is stored; the tables are used only when the
    // body is missing.
    if (t.body) return t;
    const std::string key = LookKey(d, name);
    auto bodyFile = d.chara.CharaImageDic.find(key);
    if (bodyFile == d.chara.CharaImageDic.end()) {
        engine::Log::Error("no contains key:" + name);
        return t;
    }
    t.body = TableTemplate(bodyFile->second, CharaCaches::BodyObjCacheDic, true);
    std::string faceFile;
    if (auto f = d.chara.CharaFaceImageDic.find(key); f != d.chara.CharaFaceImageDic.end()) faceFile = f->second;
    // With no face file listed, the name is derived from the body's: "abc.prefab" gives
    // "abc_face.prefab". Stems starting with "common_type" are left out and get no derived face.
    if (faceFile.empty() && engine::Files::Stem(bodyFile->second).rfind("common_type", 0) != 0) {
        const std::string& b = bodyFile->second;
        const std::string ext = engine::Files::Extension(b);
        faceFile = b.substr(0, b.size() - ext.size()) + "_face" + ext;
    }
    if (!faceFile.empty()) t.face = TableTemplate(faceFile, CharaCaches::FaceObjCacheDic, false);
    return t;
}

}  // namespace

// Returns an empty result when the index, body template or layer is missing, and a body without a
// face when no face could be made.
Composed ComposeAppearing(StageDisplay& d, int i, float x, float y, int face, int cheek, const BustUpLayering& layering,
                          bool ischangediff) {
    Composed made;
    const auto& names = ADVManagerStatics::CharaList;
    if (i < 0 || static_cast<size_t>(i) >= names.size()) return made;
    const std::string& name = names[static_cast<size_t>(i)];
    const Templates t = Resolve(d, name);
    StageObjects& O = d.objects();
    const std::string objName = "chara" + std::to_string(i);
    engine::GameObject* layer = d.slots.windowface == objName ? O._windowCharaLayer.get() : O._CharaLayer.get();
    // Checked before anything is destroyed, so a missing template leaves the old character on
    // stage.
    if (!t.body || !layer) return made;
    const size_t slot = static_cast<size_t>(i);
    int replacedIndex = -1;
    if (d.slots.OnStage(slot)) {
        // Read while the old body still holds its place; the new body takes this index below. With
        // ischangediff both bodies stay, the new one put at the old one's index.
        replacedIndex = d.slots.CharaObjects[slot]->transform()->GetSiblingIndex();
        if (!ischangediff) {
            engine::Destroy(d.slots.CharaObjects[slot].get());
            if (d.slots.CharaFaceObjects[slot]) engine::Destroy(d.slots.CharaFaceObjects[slot].get());
        }
    }
    engine::GameObject* body = engine::Instantiate(*t.body, layer->transform());
    if (!body) return made;
    if (replacedIndex >= 0) body->transform()->SetSiblingIndex(replacedIndex);
    body->name = objName;
    PlaceBody(body, {x, y, 0});
    made.body = body;
    if (t.face)
        if (engine::GameObject* f =
                engine::Instantiate(*t.face, O._CharaRenderer ? O._CharaRenderer->transform() : nullptr)) {
            f->name = objName + "_face";
            made.face = f;
            ApplyFaceNumbers(f, face, cheek);
            // A face that carries its own expression moves and fades with the body.
            if (f->GetComponent<ChangeFace>())
                if (engine::RectTransform* base = body->transform()->Find("base")) f->transform()->SetParent(base);
        }
    // Runs after the old index was restored, so the requested layering has the last word.
    SetBustUpLayer(body, layering);
    // Alpha goes to zero before activation, so the body doesn't appear at full strength.
    GroupOf(body)->alpha = 0;
    body->SetActive(true);
    return made;
}

}  // namespace stage
