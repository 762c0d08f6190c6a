/*
 * Makes one character picture from a name, a dress, a direction and face words. The constructor
 * loads the tables; the name is then resolved to a full name, which with dress and direction forms
 * the key for the body and face files. Their templates are copied under the parent, and the face
 * is either shown on the body as a rendered texture or moved into the body's base. The composing
 * step leaves the body at alpha 0, and GetCharacterImageObject raises it to 1 as the last step
 * before joining the face.
 */
#include "game/stage/ADVCharacterImage.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceTexture.h"

namespace stage {

namespace {

engine::GameObject* CopyUnder(const engine::Template* prefab, engine::GameObject* parent, const char* who) {
    if (!prefab) {
        engine::Log::Info(std::string(who) + ": prefab is null!");
        return nullptr;
    }
    // A null parent makes the copy a root object. The copy is switched on explicitly, so the
    // template's own active state does not matter.
    engine::GameObject* go = engine::Instantiate(*prefab, parent ? parent->transform() : nullptr);
    if (go) go->SetActive(true);
    return go;
}

std::optional<std::string> Find(const std::map<std::string, std::string>& files, const std::string& key) {
    auto it = files.find(key);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

// Passes a missing file on as a null template, so the caller needs no test between the table
// lookup and the copy.
const engine::Template* TemplateOf(const std::optional<std::string>& file) {
    return file ? LoadCharaTemplate(engine::Files::Stem(*file)) : nullptr;
}

}  // namespace

ADVCharacterImage::ADVCharacterImage() { Initialize(); }

void ADVCharacterImage::Initialize() {
    // A table that cannot be loaded leaves its members empty. Lookups then find nothing, and the
    // picture comes out null instead of failing here.
    if (auto text = engine::Resources::LoadText("config/face_info")) faceInfoList = InitFaceInfo(*text);
    if (auto text = engine::Resources::LoadText("chara/chara_info")) InitCharaInfo(*text, CharaList, tables);
}

engine::GameObject* ADVCharacterImage::Create(engine::GameObject* parent, const std::string& charaName,
                                              const std::string& dress, const std::string& face,
                                              const std::string& type) {
    // The temporary and its tables go when the call returns; the picture does not depend on them
    // and lives on in the scene.
    ADVCharacterImage image;
    return image.GetCharacterImageObject(parent, charaName, dress, face, type);
}

engine::GameObject* ADVCharacterImage::GetCharacterImageObject(engine::GameObject* parent, const std::string& charaName,
                                                               const std::string& dress, const std::string& faceName,
                                                               const std::string& type) {
    // An unknown name becomes an empty full name, so the key below is just dress and direction,
    // which finds a file only if a table has exactly that key.
    const std::string fullName = GetCharaFullname(GetCharaIdFromName(charaName)).value_or("");
    // The spaces at both ends give the first and last face word the same borders as the words
    // between them.
    const Face lookup = CheckFace(" " + faceName + " ", faceInfoList);
    // A look without a face file gets no face object: nothing is derived from the body file here.
    const engine::Template* bodyPrefab = TemplateOf(GetBasePrefabName(fullName, dress, type));
    const engine::Template* facePrefab = TemplateOf(GetFacePrefabName(fullName, dress, type));
    auto [body, face] = BustUpShowCreateObjectFunc(lookup.face, lookup.cheek, bodyPrefab, facePrefab, parent);
    if (!body) return nullptr;
    SetBodyAlpha(body, 1);
    // Only a face with ChangeFace on its own top is moved into the body, so that it follows the
    // body. A rendered face stays under parent, since the body shows its texture. Without a base
    // the face also stays where it is.
    if (face && OwnChangeFace(face))
        if (engine::RectTransform* base = BodyBase(body)) face->transform()->SetParent(base);
    return body;
}

int ADVCharacterImage::GetCharaIdFromName(const std::string& name) const {
    // List order decides between partial matches: with "Annabel" before "Anna", the name "Anna"
    // gives 0, because "Annabel" contains it. An empty name matches the first entry.
    for (size_t i = 0; i < CharaList.size(); ++i)
        if (CharaList[i].find(name) != std::string::npos) return static_cast<int>(i);
    engine::Log::Error("GetCharaIdFromName: not found = " + name);
    return -1;
}

std::optional<std::string> ADVCharacterImage::GetCharaFullname(int charaId) const {
    // The -1 of a failed name search ends here as no name. The sign is tested before the cast,
    // which would turn -1 into a huge index.
    if (charaId < 0 || static_cast<size_t>(charaId) >= CharaList.size()) return std::nullopt;
    return CharaList[static_cast<size_t>(charaId)];
}

std::optional<std::string> ADVCharacterImage::GetBasePrefabName(const std::string& fullName, const std::string& dress,
                                                                const std::string& type) const {
    // The parts are joined without separators and must match exactly: "Anna", "school" and "left"
    // look up "Annaschoolleft".
    return Find(tables.CharaImageDic, fullName + dress + type);
}

std::optional<std::string> ADVCharacterImage::GetFacePrefabName(const std::string& fullName, const std::string& dress,
                                                                const std::string& type) const {
    return Find(tables.CharaFaceImageDic, fullName + dress + type);
}

ADVCharacterImage::Objects ADVCharacterImage::BustUpShowCreateObjectFunc(int face, int cheek,
                                                                         const engine::Template* bodyPrefab,
                                                                         const engine::Template* facePrefab,
                                                                         engine::GameObject* parent) const {
    // With a null face template this logs a line and gives null, and the steps below accept a null
    // face. A body without a separate face therefore still composes.
    engine::GameObject* faceObj = GetAndInstantiateFaceObject(facePrefab, parent);
    engine::GameObject* body = GetAndInstantiateBustUpObject(bodyPrefab, parent);
    if (!body) return {nullptr, faceObj};
    SetFaceNumbers(faceObj, face, cheek);
    ShowRenderedFace(body, faceObj);
    // Hidden until the caller sets the alpha, so code that calls this method directly must raise
    // it itself.
    SetBodyAlpha(body, 0);
    ApplyPreviewBodyPicture(body);
    return {body, faceObj};
}

engine::GameObject* ADVCharacterImage::GetAndInstantiateFaceObject(const engine::Template* prefab,
                                                                   engine::GameObject* parent) {
    return CopyUnder(prefab, parent, "GetAndInstantiateFaceObject");
}

engine::GameObject* ADVCharacterImage::GetAndInstantiateBustUpObject(const engine::Template* prefab,
                                                                     engine::GameObject* parent) {
    return CopyUnder(prefab, parent, "GetAndInstantiateBustUpObject");
}

}  // namespace stage
