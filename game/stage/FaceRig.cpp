/*
 * Turns a rig description into face components on a widget tree that is already built. Rig adds
 * the ChangeFace first, then the frame parts, the cheek and the layers; helpers report a bad entry
 * by throwing, and RigFaceFromJson turns that into false and an error text. RegisterFaceTemplate
 * reads tree and rig once and registers a builder that repeats the wiring for each copy. Names,
 * atlases and links have to be set before the parts wake, because their Awake already uses them.
 */
#include "game/stage/FaceRig.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/WidgetTreeJson.h"
#include "game/stage/FaceParts.h"

namespace stage {

namespace {

using nlohmann::json;

// Does not return null: a missing path key, a path that is no string and an unknown object all
// throw.
engine::GameObject* At(engine::GameObject* root, const json& part) {
    engine::RectTransform* t = root->transform()->Find(part.at("path").get<std::string>());
    if (!t) throw std::runtime_error("no object at " + part.at("path").get<std::string>());
    return t->gameObject();
}

template <class T>
T* Add(engine::GameObject* root, const json& part) {
    engine::GameObject* go = At(root, part);
    // The part looks up its Image itself and shows nothing without one, so the Image goes on
    // first.
    if (!go->GetComponent<engine::Image>()) go->AddComponent<engine::Image>();
    return go->AddComponent<T>();
}

// Per-face names of a frame part: every list holds n names (eyebrows may be empty).
template <class T>
T* AddFrames(engine::GameObject* root, const json& part, size_t n, bool emptyAllowed,
             const engine::SpriteAtlasPtr& atlas) {
    auto* c = Add<T>(root, part);
    // ResolveAtlas keeps an atlas it finds here unless a rendered face's name gives another, and
    // turns to the shared atlas when this is null.
    c->spriteatlas = atlas;
    for (const json& face : part.at("names")) {
        auto names = face.get<std::vector<std::string>>();
        // With n = 3 a list of two names throws. An empty list passes for eyebrows, where SetType
        // shows "alphaOnly" in its place.
        if (names.size() != n && !(emptyAllowed && names.empty()))
            throw std::runtime_error(part.at("path").get<std::string>() + ": " + std::to_string(n) + " names a face");
        c->nameList.push_back(std::move(names));
    }
    return c;
}

// Stops at the first bad entry by throwing; parts added before that stay on the tree.
void Rig(engine::GameObject* root, const json& rig) {
    const bool render = rig.value("type", std::string("BaseChild")) == "Render";
    // A rendered face's root sits inside its tree; part paths stay relative to the top.
    engine::RectTransform* inner = render ? root->transform()->Find("Canvas/chara/base/face") : nullptr;
    engine::GameObject* faceRoot = inner ? inner->gameObject() : root;
    // Reuses a ChangeFace already there, so a face has one face number. Parts search exactly two
    // levels up for it, so a path such as parts/eye puts them at the right depth below faceRoot.
    auto* face = faceRoot->GetComponent<ChangeFace>() ? faceRoot->GetComponent<ChangeFace>()
                                                      : faceRoot->AddComponent<ChangeFace>();
    face->type = render ? ChangeFace::Type::Render : ChangeFace::Type::BaseChild;
    face->faceCount = rig.at("faces").get<int>();
    // The template's atlas; a rendered face's own name may give another.
    engine::SpriteAtlasPtr atlas;
    if (rig.contains("atlas")) atlas = BuiltInFaceAtlas(rig["atlas"].get<std::string>());
    // The eye is made before the eyebrow, which is linked to this pointer and not through the
    // "eye" path in its entry. Without an eye entry the link is null and the eyebrow does not
    // follow a blink.
    MoveEye* eye = rig.contains("eye") ? AddFrames<MoveEye>(root, rig["eye"], 3, false, atlas) : nullptr;
    if (rig.contains("mouse")) AddFrames<MoveMouse>(root, rig["mouse"], 4, false, atlas);
    if (rig.contains("chin")) AddFrames<ChangeChin>(root, rig["chin"], 4, false, atlas);
    if (rig.contains("eyebrow")) AddFrames<ChangeEyebrow>(root, rig["eyebrow"], 3, true, atlas)->moveeye = eye;
    if (rig.contains("cheek")) {
        const json& part = rig["cheek"];
        auto* cheek = Add<ChangeCheek>(root, part);
        // Without base the cheek's Update would ignore cheek_range.
        cheek->base = true;
        auto sprites = part.at("sprites").get<std::vector<std::string>>();
        if (sprites.size() != 2) throw std::runtime_error("cheek: two sprites");
        cheek->cheek_00 = FacePartSprite(sprites[0]);
        cheek->cheek_01 = FacePartSprite(sprites[1]);
    }
    for (const json& part : rig.value("layers", json::array())) RigLayer(root, part, At(root, part));
}

}  // namespace

ChangeEXTRAParts* RigLayer(engine::GameObject* root, const nlohmann::json& part, engine::GameObject* at) {
    if (!at->GetComponent<engine::Image>()) at->AddComponent<engine::Image>();
    auto* layer = at->AddComponent<ChangeEXTRAParts>();
    // "sprites" wins when an entry has both keys; with neither, at("names") throws.
    if (part.contains("sprites")) {
        for (const std::string& name : part["sprites"].get<std::vector<std::string>>())
            layer->parts.push_back(name.empty() ? nullptr : FacePartSprite(name));
    } else {
        layer->parts2 = part.at("names").get<std::vector<std::string>>();
    }
    // Left empty when absent, which makes the layer's Awake derive the atlas from an object name.
    layer->spriteAtlasFileName = part.value("atlasFile", std::string());
    if (part.contains("parentObj")) {
        const std::string path = part["parentObj"].get<std::string>();
        engine::RectTransform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        if (!t) throw std::runtime_error("no object at " + path);
        layer->parentObj = t->gameObject();
    }
    return layer;
}

using nlohmann::json;

bool RigFaceFromJson(engine::GameObject* root, const json& rig, std::string& error) {
    try {
        // Both the JSON library's exceptions and the runtime_errors thrown by the helpers derive
        // from std::exception, so one handler covers them.
        Rig(root, rig);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool ParseRig(std::string_view rigJson, json& rig, std::string& error) {
    try {
        // A failed parse throws before the assignment, so rig keeps its former value.
        rig = json::parse(rigJson);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool RigFace(engine::GameObject* root, std::string_view rigJson, std::string& error) {
    json rig;
    // The tree is touched after a successful parse only, and error holds the reason of whichever
    // step failed.
    return ParseRig(rigJson, rig, error) && RigFaceFromJson(root, rig, error);
}

bool RegisterFaceTemplate(const std::string& templatePath, const std::string& treePath, const std::string& rigPath) {
    std::optional<engine::ui::Node> tree = engine::ui::LoadTree(treePath);
    std::optional<std::string> rig = engine::Resources::LoadText(rigPath);
    // accept checks the syntax alone, which keeps the parse below from throwing. Missing keys or
    // wrong name counts come to light when a copy is built.
    if (!tree || !rig || !json::accept(*rig)) {
        engine::Log::Warning("face template not registered: " + templatePath);
        return false;
    }
    // Held by shared pointer to const, so copies of the builder share one tree and one rig that no
    // build can alter.
    auto node = std::make_shared<const engine::ui::Node>(std::move(*tree));
    // Read once here: every copy of the template is rigged from it.
    auto parsed = std::make_shared<const json>(json::parse(*rig));
    engine::Resources::RegisterTemplate(templatePath, [node, parsed, templatePath](engine::RectTransform* parent) {
        engine::BuildScope scope;  // the parts wake once wired
        engine::GameObject* root = engine::ui::Build(*node, parent);
        std::string error;
        // A bad rig is logged but the root is still returned, with the parts wired up to the
        // failing entry.
        if (!RigFaceFromJson(root, *parsed, error)) engine::Log::Warning("face rig " + templatePath + ": " + error);
        return root;
    });
    return true;
}

}  // namespace stage
