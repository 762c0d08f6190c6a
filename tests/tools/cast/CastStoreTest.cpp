// The cast in the built stage store: every file the character table, the
// face rigs, the body rigs and the parts tables name is there, the name lists
// have the lengths their parts need, and the sample's voices have lip sync.
#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLoader.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/WidgetTreeJson.h"
#include "game/stage/CharaTables.h"
#include "game/stage/CharaTemplates.h"
#include "game/stage/FaceParts.h"
#include "game/stage/FaceRig.h"

namespace {

using nlohmann::json;

// N separators give N + 1 fields, and empty fields are kept: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty field. The table checks need this because they find a field by its
// position.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == at)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::string line : Split(text, '\n')) {
        // The carriage return is removed before the test for emptiness, so a blank line with a
        // Windows line end is dropped too. Rows counted from this list are therefore the rows that
        // are not blank.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// The frame counts of a face's parts.
struct PartRule {
    // The key of the part in the rig JSON.
    const char* member;
    // How many pictures the part needs for one face.
    size_t names;
    // Whether a face may have an empty list for this part. A list that is not empty must still
    // have the full count.
    bool noneAllowed;
};
constexpr PartRule kFrameParts[] = {{"eye", 3, false}, {"mouse", 4, false}, {"chin", 4, false}, {"eyebrow", 3, true}};

// Each test runs against the built store with the character table already read. The resources path
// is shared by the whole process, so it is set for the test and put back afterwards.
class CastStoreTest : public ::testing::Test {
protected:
    // Read when the fixture is constructed, before SetUp changes the path. GoogleTest runs
    // TearDown even when SetUp fails, so the old path is restored in that case too.
    std::string previous = engine::Paths::ResourcesPath();
    stage::CharaTables tables;
    std::vector<std::string> cast;

    void SetUp() override {
        ASSERT_TRUE(engine::Files::Exists(std::string(VELQ_STAGE_STORE) + "/cast")) << "build the cast art first";
        engine::Paths::SetResourcesPath(VELQ_STAGE_STORE);
        auto text = engine::Resources::LoadText("chara/chara_info");
        ASSERT_TRUE(text);
        ASSERT_TRUE(stage::InitCharaInfo(*text, cast, tables));
    }
    void TearDown() override { engine::Paths::SetResourcesPath(previous); }

    // A missing file and text that is not JSON both give a null value and no exception. Calling
    // value() on that null does throw, so the helpers assert that they have an object before they
    // read from it.
    static json Json(const std::string& path) {
        auto text = engine::Resources::LoadText(path);
        if (!text || !json::accept(*text)) return json();
        return json::parse(*text);
    }
    static bool Picture(const std::string& path) { return engine::Resources::FindFile(path, {".png"}).has_value(); }
    // True when the name begins with the prefix, which takes in both shared bodies, common_typeA
    // and common_typeB.
    static bool IsCommon(const std::string& stem) { return stem.rfind("common_type", 0) == 0; }

    // A node of a widget-tree JSON by path of child names.
    static const json* Node(const json& top, const std::string& path) {
        // The path begins below the top node, whose own name is not part of it: "base/face" goes
        // to the child "base" and then to its child "face". The result points into the tree passed
        // in, so that tree must outlive it.
        const json* at = &top;
        for (const std::string& name : Split(path, '/')) {
            // Empty names are skipped, so an empty path gives the top node itself.
            if (name.empty()) continue;
            const json* next = nullptr;
            if (!at->contains("children")) return nullptr;
            for (const json& child : (*at)["children"])
                if (child.value("name", "") == name) next = &child;
            if (!next) return nullptr;
            at = next;
        }
        return at;
    }
    // Goes down the whole tree. A node with no image or no sprite passes, and the names gathered
    // on the way say in the failure message where a missing picture is used.
    static void ExpectTreePicturesExist(const json& node, const std::string& where) {
        if (node.contains("image") && node["image"].contains("sprite")) {
            EXPECT_TRUE(Picture(node["image"]["sprite"].get<std::string>())) << where << ": " << node["image"];
        }
        for (const json& child : node.value("children", json::array()))
            ExpectTreePicturesExist(child, where + "/" + child.value("name", ""));
    }

    // The members of the face rig format over a tree; paths from `base`.
    static void ExpectFaceMembers(const json& rig, const json& tree, const std::string& base) {
        ASSERT_TRUE(rig.contains("faces"));
        // The number of faces the rig declares. The lists of the frame parts and the layers are
        // indexed by face, so each must have this length.
        const size_t faces = rig["faces"].get<size_t>();
        EXPECT_GE(faces, 5u) << "calm, smile, anger, surprise, tears";
        // Rig paths count from the face root. The base is empty when the face is a tree of its own
        // and "base/face/" when it sits inside a shared body.
        auto path = [&](const json& part) { return base + part.at("path").get<std::string>(); };
        for (const PartRule& rule : kFrameParts) {
            // A part the rig leaves out is passed over here. The eye and the mouse are demanded
            // after the loop, so the chin and the eyebrow are the optional ones.
            if (!rig.contains(rule.member)) continue;
            const json& part = rig[rule.member];
            SCOPED_TRACE(rule.member);
            EXPECT_NE(Node(tree, path(part)), nullptr) << path(part);
            ASSERT_EQ(part.at("names").size(), faces) << "one name list a face";
            for (const json& names : part["names"]) {
                // For the eyebrow an empty list passes and a list of two fails; for the eye an
                // empty list fails as well, since it needs three.
                if (!(rule.noneAllowed && names.empty())) {
                    EXPECT_EQ(names.size(), rule.names) << names;
                }
                for (const json& name : names) EXPECT_TRUE(Picture("FaceParts/" + name.get<std::string>())) << name;
            }
        }
        EXPECT_TRUE(rig.contains("eye") && rig.contains("mouse")) << "every face blinks and speaks";
        if (rig.contains("cheek")) {
            EXPECT_NE(Node(tree, path(rig["cheek"])), nullptr);
            // The cheek has two sprites in all, however many faces there are.
            ASSERT_EQ(rig["cheek"].at("sprites").size(), 2u);
            for (const json& name : rig["cheek"]["sprites"])
                EXPECT_TRUE(Picture("FaceParts/" + name.get<std::string>())) << name;
        }
        for (const json& layer : rig.value("layers", json::array())) {
            EXPECT_NE(Node(tree, path(layer)), nullptr) << path(layer);
            // A layer has a single name for each face, where the frame parts have a list of them.
            ASSERT_EQ(layer.at("names").size(), faces) << "one name a face";
            for (const json& name : layer["names"])
                EXPECT_TRUE(Picture("FaceParts/" + name.get<std::string>())) << name;
        }
    }

    // The face parts wired onto the built tree, as the stage builds them.
    static void ExpectRigs(const std::string& treePath, const json& rig, const std::string& at) {
        std::optional<engine::ui::Node> node = engine::ui::LoadTree(treePath);
        ASSERT_TRUE(node) << treePath;
        engine::BuildScope scope;
        engine::GameObject* top = engine::ui::Build(*node, nullptr);
        engine::RectTransform* root = top->transform()->Find(at);
        ASSERT_NE(root, nullptr) << at;
        std::string error;
        // The checks on the JSON cannot tell whether the stage accepts the rig. Here the real
        // wiring code runs on the built tree, and its own reason is shown if it fails.
        EXPECT_TRUE(stage::RigFace(root->gameObject(), rig.dump(), error)) << treePath << ": " << error;
        engine::Destroy(top);
    }

    // A face is two files, the widget tree and its rig. The JSON is checked first, then the rules
    // of its kind, Render or BaseChild, and last the tree is built and wired.
    void ExpectFaceTemplate(const std::string& stem) {
        SCOPED_TRACE("face " + stem);
        const json tree = Json("chara/" + stem), rig = Json("chara/" + stem + ".rig");
        ASSERT_TRUE(tree.is_object() && rig.is_object()) << "chara/" << stem << "(.rig).json";
        ExpectTreePicturesExist(tree, stem);
        ExpectFaceMembers(rig, tree, "");
        if (rig.value("type", "") == "Render") {
            // The face root and cheek where the stage looks for them, the parts two below the root.
            EXPECT_EQ(rig.value("root", ""), "Canvas/chara/base/face");
            EXPECT_NE(Node(tree, "Canvas/chara/base/face"), nullptr);
            EXPECT_EQ(rig["cheek"].value("path", ""), "Canvas/chara/base/cheek");
            EXPECT_NE(Node(tree, "Camera"), nullptr);
            for (const char* member : {"eye", "mouse", "eyebrow"})
                if (rig.contains(member)) {
                    // The face root has four names, so a part two levels below it has six. A part
                    // placed directly under the root would have five.
                    EXPECT_EQ(Split(rig[member]["path"].get<std::string>(), '/').size(), 6u) << member;
                }
        } else {
            EXPECT_EQ(rig.value("type", ""), "BaseChild");
            EXPECT_EQ(rig["cheek"].value("path", ""), "cheek") << "the child kind's cheek is its child \"cheek\"";
            for (const char* member : {"eye", "mouse", "eyebrow"})
                if (rig.contains(member)) {
                    // The top of the tree is the face root for this kind and is not part of the
                    // path, so two levels below it is a path of two names.
                    EXPECT_EQ(Split(rig[member]["path"].get<std::string>(), '/').size(), 2u) << member;
                }
        }
        ExpectRigs("chara/" + stem, rig, "");
    }

    // Each body needs a base picture and a place for the face. A shared body also carries its face
    // parts itself, so the face rules are applied to it here, while the other bodies get their
    // face from a separate template.
    void ExpectBodyTemplate(const std::string& stem) {
        SCOPED_TRACE("body " + stem);
        const json tree = Json("chara/" + stem), rig = Json("chara/" + stem + ".rig");
        ASSERT_TRUE(tree.is_object() && rig.is_object()) << "chara/" << stem << "(.rig).json";
        EXPECT_TRUE(tree.contains("group")) << "the bust-up's opacity";
        const json* base = Node(tree, "base");
        ASSERT_NE(base, nullptr);
        ASSERT_TRUE(base->contains("image"));
        // The sprite must begin with "cast/". A missing sprite reads as an empty string and fails
        // too.
        EXPECT_EQ((*base)["image"].value("sprite", "").rfind("cast/", 0), 0u);
        EXPECT_NE(Node(tree, "base/face"), nullptr);
        ExpectTreePicturesExist(tree, stem);
        if (rig.contains("charatest")) {
            EXPECT_NE(Node(tree, rig["charatest"].get<std::string>()), nullptr);
        }
        if (IsCommon(stem)) {
            ASSERT_TRUE(rig.contains("face"));
            const std::string at = rig["face"].value("at", "");
            EXPECT_EQ(at, "base/face");
            // The face parts' paths count from the face root, so the root's path goes in front.
            // The extra parts below give their paths from the top of the body.
            ExpectFaceMembers(rig["face"], tree, at + "/");
            ASSERT_TRUE(rig.contains("extra"));
            const size_t faces = rig["face"]["faces"].get<size_t>();
            std::set<std::string> paths;
            for (const json& extra : rig["extra"]) {
                paths.insert(extra.value("path", ""));
                EXPECT_NE(Node(tree, extra.value("path", "")), nullptr);
                ASSERT_EQ(extra.at("names").size(), faces);
                for (const json& name : extra["names"])
                    EXPECT_TRUE(Picture("FaceParts/" + name.get<std::string>())) << name;
            }
            if (stem == "common_typeA") {
                EXPECT_TRUE(paths.count("base/face/layer/kao"));
            }
            // RigFace gets the face's part of the rig alone. Where the face sits is passed
            // separately, so "at" is taken out of a copy and the loaded rig stays as it was.
            json face = rig["face"];
            face.erase("at");
            ExpectRigs("chara/" + stem, face, at);
        }
    }

    // Row rules of a shared body's parts table; the look it dresses uses that body.
    void ExpectPartsTable(const std::string& stem, const std::string& text) {
        SCOPED_TRACE("parts table " + stem);
        const bool typeA = stem.rfind("common_typeA_", 0) == 0;
        ASSERT_TRUE(typeA || stem.rfind("common_typeB_", 0) == 0);
        // "common_typeA" and "common_typeB" are both 12 characters long; what follows is an
        // underscore and the look.
        const std::string body = stem.substr(0, 12);
        bool dressed = false;
        for (const auto& [key, file] : tables.CharaImageDic)
            if (engine::Files::Stem(file) == body && stem == body + "_" + LookOf(key)) dressed = true;
        EXPECT_TRUE(dressed) << "no look of the character table wears " << stem;
        const json rig = Json("chara/" + body + ".rig");
        const size_t faces = rig["face"].value("faces", 0u);
        const std::vector<std::string> rows = Lines(text);
        ASSERT_EQ(rows.size(), faces) << "one row a face of the first layer";
        // The number of face part pictures in a row, after the first field.
        const size_t fields = typeA ? 1 : 5;
        for (size_t k = 0; k < rows.size(); ++k) {
            const std::vector<std::string> f = Split(rows[k], ',');
            // The first field comes on top of the pictures, so a row has at least 2 fields for
            // type A and 6 for type B. Further fields are allowed and not looked at.
            ASSERT_GE(f.size(), fields + 1) << rows[k];
            // The first field is checked in the first row only; later rows may leave it empty.
            if (k == 0) {
                ASSERT_FALSE(f[0].empty()) << "row 1 names the body picture";
                EXPECT_TRUE(Picture((typeA ? "base/" : "charaimage/") + f[0])) << f[0];
            }
            for (size_t j = 1; j <= fields; ++j) EXPECT_TRUE(Picture("FaceParts/" + f[j])) << f[j];
        }
    }

    // "ソラ私服正面" -> "ソラ_私服_正面" by the table's own dresses and directions.
    std::string LookOf(const std::string& key) const {
        // The key is joined without separators, so it cannot be cut apart by itself. Every dress
        // and direction of every name is tried until one combination gives the key. No match gives
        // an empty string, which then fits no parts table.
        for (const auto& [name, lists] : tables.CharaDic)
            for (const std::string& dress : lists[0])
                for (const std::string& direction : lists[1])
                    if (key == name + dress + direction) return name + "_" + dress + "_" + direction;
        return "";
    }
};

TEST_F(CastStoreTest, EveryLookOfTheCastHasItsBodyAndFace) {
    EXPECT_EQ(cast, (std::vector<std::string>{"ハル", "ミナト", "ソラ"}));
    // Several looks can share a body or a face. The sets gather each file once, and the templates
    // are checked after the loop.
    std::set<std::string> bodies, faces;
    for (const std::string& name : cast) {
        const auto& lists = tables.CharaDic[name];
        EXPECT_GE(lists[0].size(), 2u) << name << ": two dresses";
        EXPECT_GE(lists[1].size(), 2u) << name << ": two directions";
        for (const std::string& dress : lists[0])
            for (const std::string& direction : lists[1]) {
                const std::string key = name + dress + direction;
                ASSERT_TRUE(tables.CharaImageDic.count(key)) << key;
                const std::string body = tables.CharaImageDic[key];
                EXPECT_EQ(engine::Files::Extension(body), ".prefab") << key;
                const std::string stem = engine::Files::Stem(body);
                bodies.insert(stem);
                // A shared body has no face file; it needs a parts table for this exact look
                // instead.
                if (IsCommon(stem)) {
                    EXPECT_TRUE(engine::Resources::LoadText("characsv/" + stem + "_" + LookOf(key))) << key;
                } else {
                    auto face = tables.CharaFaceImageDic.find(key);
                    // A look with no entry of its own takes the face named after its body:
                    // "haru_casual" would give "haru_casual_face".
                    faces.insert(engine::Files::Stem(face != tables.CharaFaceImageDic.end() ? face->second
                                                                                            : stem + "_face.prefab"));
                }
            }
    }
    for (const std::string& stem : bodies) ExpectBodyTemplate(stem);
    for (const std::string& stem : faces) ExpectFaceTemplate(stem);
    // One face of each kind, one body of each: rendered, child-kind and shared.
    EXPECT_EQ(Json("chara/haru_face.rig").value("type", ""), "Render");
    EXPECT_EQ(Json("chara/haru_casual.rig").value("charatest", ""), "base/face");
    EXPECT_EQ(Json("chara/minato_face.rig").value("type", ""), "BaseChild");
    EXPECT_EQ(tables.CharaImageDic["ソラ私服正面"], "common_typeA.prefab");
}

TEST_F(CastStoreTest, EveryFaceWordChoosesAFaceThatEveryFaceHas) {
    const std::vector<stage::FaceInfo> words =
        stage::InitFaceInfo(engine::Resources::LoadText("config/face_info").value_or(""));
    std::set<int> expressions;
    for (const stage::FaceInfo& w : words)
        if (w.face >= 0) expressions.insert(w.face);
    EXPECT_GE(expressions.size(), 4u);
    for (const char* rig : {"chara/haru_face.rig", "chara/minato_face.rig"})
        EXPECT_GT(Json(rig).value("faces", 0), *expressions.rbegin()) << rig;
    // A shared body keeps its face rig under "face", one level deeper than a face template does.
    EXPECT_GT(Json("chara/common_typeA.rig")["face"].value("faces", 0), *expressions.rbegin());
}

TEST_F(CastStoreTest, PartsTablesFollowTheRowRules) {
    const auto tablesInStore = engine::Resources::LoadAllText("characsv");
    ASSERT_GE(tablesInStore.size(), 4u);
    // This goes from the tables to the looks, where the first test goes from the looks to the
    // tables. Together they find both a look without its table and a table without its look.
    for (const auto& [path, text] : tablesInStore) ExpectPartsTable(engine::Files::Stem(path), text);
}

TEST_F(CastStoreTest, TheSampleScenariosVoicesHaveLipSync) {
    const std::string script = engine::Resources::LoadText("scenario/story_demo").value_or("");
    std::vector<std::string> voices;
    for (const std::string& line : Lines(script)) {
        const size_t at = line.find(" voice=");
        if (at == std::string::npos) continue;
        // The name begins after the 7 characters of " voice=" and ends at a space or a closing
        // bracket. With neither, find_first_of gives npos, the length becomes very large and
        // substr stops at the end of the line.
        const size_t end = line.find_first_of(" ]", at + 7);
        voices.push_back(line.substr(at + 7, end - at - 7));
    }
    // Without a minimum, an empty or missing script would give no voices and the loop below would
    // check nothing.
    ASSERT_GE(voices.size(), 5u);
    for (const std::string& voice : voices) {
        SCOPED_TRACE(voice);
        // As the sound service's built-in step loads it.
        engine::AudioClipPtr clip = engine::LoadAudioClipResource("voice/" + voice);
        ASSERT_TRUE(clip);
        auto csv = engine::Resources::LoadText("voicecsv/" + voice + ".wav.vol");
        ASSERT_TRUE(csv);
        std::vector<int> frames;
        for (const std::string& value : stage::SplitLipSync(*csv)) {
            int v = 0;
            // Values that do not parse are not counted, so they show up below as too few frames.
            if (stage::ParseLipSyncValue(value, v)) frames.push_back(v);
        }
        // The number of samples in a sixtieth of a second, for example 735 at 44100 Hz.
        const int window = clip->frequency() / 60;
        // One value for each window, rounded up so that a last short window counts too: 1500
        // samples at 735 a window are two full ones and 30 left over, and (1500 + 734) / 735 is 3.
        EXPECT_EQ(static_cast<int>(frames.size()), (clip->samples() + window - 1) / window);
        EXPECT_NE(std::find(frames.begin(), frames.end(), 2), frames.end()) << "the mouth opens";
    }
}

// Built as the stage builds them, every face part of the cast reads an atlas
// holding all its names: a name its atlas lacks would show nothing.
TEST_F(CastStoreTest, EveryFacePartOfTheCastLiesInTheAtlasItReads) {
    // Counts the parts that were really looked at, so the test cannot pass because no component
    // was found.
    int parts = 0;
    for (const char* stem : {"haru_face", "minato_face", "common_typeA"}) {
        SCOPED_TRACE(stem);
        const engine::Template* templ = stage::LoadCharaTemplate(stem);
        ASSERT_TRUE(templ);
        engine::GameObject* top = engine::Instantiate(*templ);
        ASSERT_TRUE(top);
        auto inAtlas = [&](const engine::SpriteAtlasPtr& atlas, const std::string& name, const std::string& part) {
            // In a lambda a failed ASSERT leaves only the lambda, so the remaining names and parts
            // are still checked.
            ASSERT_TRUE(atlas) << part << " reads no atlas";
            EXPECT_TRUE(atlas->GetSprite(name)) << part << ": " << name << " is not in " << atlas->name;
        };
        top->transform()->ForEachDescendant([&](engine::RectTransform* t) {
            engine::GameObject* go = t->gameObject();
            // One lambda serves four component types, since each has a nameList and a spriteatlas.
            // GetComponent gives null where the object lacks the type, and that is passed over
            // without being counted.
            auto frames = [&](const auto* part) {
                if (!part) return;
                ++parts;
                for (const auto& names : part->nameList)
                    for (const std::string& name : names) inAtlas(part->spriteatlas, name, go->name);
            };
            frames(go->GetComponent<stage::MoveEye>());
            frames(go->GetComponent<stage::MoveMouse>());
            frames(go->GetComponent<stage::ChangeEyebrow>());
            frames(go->GetComponent<stage::ChangeChin>());
            // A layer keeps a flat list of names and not a list for each face, so it is handled
            // apart. An empty name asks for no picture and is not looked up.
            if (const auto* layer = go->GetComponent<stage::ChangeEXTRAParts>()) {
                ++parts;
                for (const std::string& name : layer->parts2)
                    if (!name.empty()) inAtlas(layer->spriteatlas, name, go->name);
            }
        });
        engine::Destroy(top);
    }
    EXPECT_GE(parts, 9);  // eyes, mouths, eyebrows and layers of the three faces
}

}  // namespace
