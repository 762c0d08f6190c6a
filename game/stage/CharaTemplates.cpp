/*
 * Turns a character's widget tree and optional rig JSON into a template the resource store can
 * copy. Registration reads both files once, records the pictures they name in a static map by
 * stem, and hands over a builder that keeps the parsed data. For each copy the builder makes the
 * tree first, then attaches components to objects found by path in it, as a face or as a body.
 * Lookups go through LoadCharaTemplate, which registers on a miss.
 */
#include "game/stage/CharaTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTreeJson.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/stage/BustUp.h"
#include "game/stage/CharaPictures.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceRig.h"
#include "game/stage/FaceTexture.h"

namespace stage {

namespace {

using nlohmann::json;

// Throws rather than returning null, so the rig helpers can use the result at once;
// RigBodyFromJson catches it and reports the path.
engine::GameObject* At(engine::GameObject* root, const std::string& path) {
    engine::RectTransform* t = root->transform()->Find(path);
    if (!t) throw std::runtime_error("no object at " + path);
    return t->gameObject();
}

void RigCharatest(engine::GameObject* body, const json& path) {
    engine::GameObject* go = At(body, path.get<std::string>());
    // Nothing shows there until a face is given.
    auto* raw = go->GetComponent<engine::RawImage>() ? go->GetComponent<engine::RawImage>()
                                                     : go->AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    raw->set_enabled(false);
    if (!go->GetComponent<charatest>()) go->AddComponent<charatest>();
}

void RigCommonFace(engine::GameObject* body, const json& face) {
    if (!face.is_object()) throw std::runtime_error("face: expected an object");
    // Works on a copy, because "at" is taken out before the face rig is read and the caller's rig
    // is shared by later copies of the template.
    json rig = face;
    const std::string at = rig.at("at").get<std::string>();
    rig.erase("at");
    std::string error;
    if (!RigFaceFromJson(At(body, at), rig, error)) throw std::runtime_error("face: " + error);
}

void RigExtra(engine::GameObject* body, const json& extra) {
    for (const json& part : extra) {
        engine::GameObject* go = At(body, part.at("path").get<std::string>());
        // Only an Image added here gets the empty sprite and ignores raycasts; one that came with
        // the tree keeps its own.
        if (!go->GetComponent<engine::Image>()) {
            // A layer whose names are found nowhere shows nothing rather than a blank rectangle.
            auto* image = go->AddComponent<engine::Image>();
            image->raycastTarget = false;
            image->sprite = EmptyPicture();
        }
        RigLayer(body, part, go)->noneSprite = EmptyPicture();
    }
}

// Keyed by stem without "chara/" and kept for the whole run. Registration fills an entry and
// TemplatePictures reads it.
std::map<std::string, std::vector<std::string>>& PicturesOf() {
    static std::map<std::string, std::vector<std::string>> pictures;
    return pictures;
}

// Walks the tree depth first, a parent before its children. Names are appended without a duplicate
// check, unlike in AddPicture.
void CollectPictures(const engine::ui::Node& node, std::vector<std::string>& out) {
    if (node.image && !node.image->sprite.empty()) out.push_back(node.image->sprite);
    for (const engine::ui::Node& child : node.children) CollectPictures(child, out);
}

void AddPicture(std::string picture, std::vector<std::string>& out) {
    if (std::find(out.begin(), out.end(), picture) == out.end()) out.push_back(std::move(picture));
}

// The texture of the face-part atlas "Atlas/" + name.
void AddAtlasPicture(const std::string& name, std::vector<std::string>& out) {
    if (name.empty()) return;
    if (std::optional<std::string> texture = SpriteAtlasManager::TexturePathOf("Atlas/" + name))
        AddPicture(std::move(*texture), out);
}

// The pictures a rig has its copies load: the textures of the face-part
// atlases it names and its sprite lists (cheeks, layers), so that decoding
// a template's pictures ahead covers them too.
void CollectRigPictures(const json& rig, std::vector<std::string>& out) {
    if (rig.is_array())
        for (const json& value : rig) CollectRigPictures(value, out);
    // A template without a rig passes a null value, which ends here and adds nothing.
    if (!rig.is_object()) return;
    for (auto it = rig.begin(); it != rig.end(); ++it) {
        const json& value = it.value();
        // The key decides only when the value has the expected kind; otherwise the value is
        // searched like any other member. For example {"cheek": {"sprites": ["a", "", "b"]}} is
        // entered through "cheek" and gives FaceParts/a and FaceParts/b.
        if ((it.key() == "atlas" || it.key() == "atlasFile") && value.is_string()) {
            AddAtlasPicture(value.get<std::string>(), out);
        } else if (it.key() == "sprites" && value.is_array()) {
            for (const json& name : value)
                if (name.is_string() && !name.get<std::string>().empty())
                    AddPicture("FaceParts/" + name.get<std::string>(), out);
        } else {
            CollectRigPictures(value, out);
        }
    }
}

// A common body has its face members one level down under "face", so the test looks for "faces" at
// the top only.
bool IsFaceRig(const json& rig) { return rig.is_object() && rig.contains("faces"); }

// A rendered face draws itself through the camera at its top's child "Camera".
void AddCamera(engine::GameObject* root) {
    ChangeFace* face = FaceRootOf(root);
    if (!face || face->type != ChangeFace::Type::Render) return;
    // The object found counts only when it is a direct child of the root; otherwise a new "Camera"
    // is created there.
    engine::RectTransform* t = root->transform()->Find("Camera");
    engine::GameObject* camera = t && t->parent() == root->transform()
                                     ? t->gameObject()
                                     : engine::GameObject::Create("Camera", root->transform());
    if (!camera->GetComponent<CharacterRenderer>()) camera->AddComponent<CharacterRenderer>();
    // Seen only through the camera's texture, wherever the face object hangs.
    auto* hidden = root->AddComponent<engine::CanvasGroup>();
    hidden->alpha = 0;
    hidden->blocksRaycasts = false;
}

}  // namespace

bool RigBody(engine::GameObject* body, std::string_view rigJson, std::string& error) {
    json rig;
    return ParseRig(rigJson, rig, error) && RigBodyFromJson(body, rig, error);
}

// Exceptions from the path lookup, the JSON accessors and the member checks end here as false with
// a message. Parts attached before the failure stay on the body, since nothing is rolled back.
bool RigBodyFromJson(engine::GameObject* body, const json& rig, std::string& error) {
    try {
        if (!rig.is_object()) throw std::runtime_error("expected an object");
        // The JSON library keeps object members sorted by key, so the order is charatest, extra,
        // face whatever the file's order.
        for (auto it = rig.begin(); it != rig.end(); ++it) {
            if (it.key() == "charatest")
                RigCharatest(body, it.value());
            else if (it.key() == "face")
                RigCommonFace(body, it.value());
            else if (it.key() == "extra")
                RigExtra(body, it.value());
            else
                throw std::runtime_error("unknown member " + it.key());
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool RegisterCharaTemplate(const std::string& stem) {
    const std::string path = "chara/" + stem;
    if (stem.empty()) return false;
    std::optional<engine::ui::Node> tree = engine::ui::LoadTree(path);
    if (!tree) {
        engine::Log::Warning("character template not registered: " + path);
        return false;
    }
    std::optional<std::string> rigText = engine::Resources::LoadText(path + ".rig");
    json rig;
    if (rigText) {
        rig = json::parse(*rigText, nullptr, false);
        if (rig.is_discarded() || !rig.is_object()) {
            engine::Log::Warning("character template not registered: " + path + ": its rig is not a JSON object");
            return false;
        }
    }
    // Shared and const, so the builder can keep the tree after this call returns and reuse it for
    // each copy.
    auto node = std::make_shared<const engine::ui::Node>(std::move(*tree));
    std::vector<std::string>& pictures = PicturesOf()[stem];
    // Registering a stem again replaces its list instead of adding to it.
    pictures.clear();
    CollectPictures(*node, pictures);
    CollectRigPictures(rig, pictures);
    // A rendered face's parts take the atlas its top's name gives.
    if (IsFaceRig(rig) && rig.contains("type") && rig["type"] == "Render")
        AddAtlasPicture(AtlasNameOf(node->name, true), pictures);
    // Must be read before rig is moved from below.
    const bool face = IsFaceRig(rig);
    // Read once here: every appearance of the character copies the template.
    auto parsed = std::make_shared<const json>(std::move(rig));
    // Captures by value, since the builder runs after this call has returned. A rig that fails is
    // logged and the built object is still returned, with whatever was attached up to then.
    engine::Resources::RegisterTemplate(path, [node, parsed, path, face](engine::RectTransform* parent) {
        engine::BuildScope scope;  // the parts wake once wired
        engine::GameObject* root = engine::ui::Build(*node, parent);
        std::string error;
        if (face) {
            if (!RigFaceFromJson(root, *parsed, error)) engine::Log::Warning("face rig " + path + ": " + error);
            AddCamera(root);
        } else {
            // A body may have no rig file: the null value skips rigging and the tree is used as
            // built.
            if (!parsed->is_null() && !RigBodyFromJson(root, *parsed, error))
                engine::Log::Warning("body rig " + path + ": " + error);
            if (!root->GetComponent<engine::CanvasGroup>()) root->AddComponent<engine::CanvasGroup>();
        }
        return root;
    });
    return true;
}

std::vector<std::string> TemplatePictures(const std::string& stem) {
    if (!engine::Resources::LoadTemplate("chara/" + stem)) return {};
    auto it = PicturesOf().find(stem);
    return it == PicturesOf().end() ? std::vector<std::string>{} : it->second;
}

// Looks up, registers on a miss, then looks up again for the pointer. A failure is not remembered
// here, so the next call for that stem tries the files again.
const engine::Template* LoadCharaTemplate(const std::string& stem) {
    if (stem.empty()) return nullptr;
    if (const engine::Template* t = engine::Resources::LoadTemplate("chara/" + stem)) return t;
    if (!RegisterCharaTemplate(stem)) return nullptr;
    return engine::Resources::LoadTemplate("chara/" + stem);
}

void RegisterTableTemplates(const CharaTables& tables) {
    std::set<std::string> stems;
    bool pictures = false;
    for (const auto& [key, body] : tables.CharaImageDic) {
        if (!IsTemplateFile(body)) {
            // One picture look is enough to need the two common templates, which are added once
            // after the loop.
            pictures = true;
            continue;
        }
        std::optional<std::string> face;
        if (auto it = tables.CharaFaceImageDic.find(key); it != tables.CharaFaceImageDic.end()) face = it->second;
        stems.insert(engine::Files::Stem(body));
        // Only a designated body goes on to a face file; its name is completed from the body and,
        // when the table has one, the face entry.
        if (CharaPrefabTypeOf(body) != CharaPrefabType::Designated) continue;
        const std::string faceFile = CompleteFaceFileName(body, face);
        if (IsTemplateFile(faceFile)) stems.insert(engine::Files::Stem(faceFile));
    }
    if (pictures) stems.insert({"common", "common_face"});
    // Stems already registered are skipped, and one that fails does not stop the rest.
    for (const std::string& stem : stems)
        if (!engine::Resources::LoadTemplate("chara/" + stem)) RegisterCharaTemplate(stem);
}

}  // namespace stage
