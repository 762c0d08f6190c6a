// Character templates from content files: what the rig attaches, and bad
// files refused with a line naming them.
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;

namespace {

// Loads character templates by stem, builds objects from them and looks at the components the rig
// has added. A template is a tree file with a .rig.json beside it, whose members point at objects
// by path; this small tree holds base/face and serves the tests that write their own files. Two
// grades of failure are kept apart: a file that cannot be used gives a null template, while a
// readable rig that does not fit its tree gives a log line and a template that still builds.
constexpr const char* kTree = R"({"name": "t", "children": [{"name": "base", "children": [{"name": "face"}]}]})";

}  // namespace

TEST_F(BustUpTest, ABodyGetsItsGroupAndARenderedFaceItsHiddenCamera) {
    engine::GameObject* body = engine::Instantiate(*LoadCharaTemplate("aoi_body"));
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetComponent<engine::CanvasGroup>());
    engine::GameObject* face = engine::Instantiate(*LoadCharaTemplate("beni_face"));
    ASSERT_TRUE(face);
    // A rendered face has no ChangeFace of its own at the top; it is reached through FaceRootOf.
    // The aoi face below is the other kind, with its own ChangeFace and no camera.
    EXPECT_EQ(OwnChangeFace(face), nullptr);
    ASSERT_TRUE(FaceRootOf(face));
    EXPECT_EQ(FaceRootOf(face)->type, ChangeFace::Type::Render);
    EXPECT_EQ(FaceRootOf(face)->faceCount, 2);
    EXPECT_TRUE(Child(face, "Camera")->GetComponent<CharacterRenderer>());
    EXPECT_EQ(engine::CanvasGroup::AlphaFor(face), 0);
    engine::GameObject* child = engine::Instantiate(*LoadCharaTemplate("aoi_face"));
    ASSERT_TRUE(OwnChangeFace(child));
    EXPECT_EQ(Child(child, "Camera"), nullptr);
    // The rendered body's raw image shows nothing until a face is given.
    engine::GameObject* beni = engine::Instantiate(*LoadCharaTemplate("beni_body"));
    auto* raw = Child(beni, "base/face")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(raw);
    EXPECT_FALSE(raw->enabled());
    EXPECT_TRUE(Child(beni, "base/face")->GetComponent<charatest>());
}

TEST_F(BustUpTest, BadTemplateFilesAreRefusedWithTheirName) {
    WriteStoreText("chara/no_rig_object.json", kTree);
    // Valid JSON, but a list where the rig must be an object.
    WriteStoreText("chara/no_rig_object.rig.json", "[1, 2]");
    WriteStoreText("chara/broken_tree.json", R"({"name": "t", "size": "big"})");
    WriteStoreText("chara/torn_rig.json", kTree);
    // The text breaks off inside a string, so it does not parse at all.
    WriteStoreText("chara/torn_rig.rig.json", R"({"charatest": "base/fa)");
    engine::Log::ClearRecent();
    // The last two stems have no file behind them; they too must give null.
    for (const char* stem : {"no_rig_object", "broken_tree", "torn_rig", "not_there", ""})
        EXPECT_EQ(LoadCharaTemplate(stem), nullptr) << stem;
    EXPECT_TRUE(engine::Log::Contains("chara/no_rig_object"));
    EXPECT_TRUE(engine::Log::Contains("chara/broken_tree"));
    EXPECT_TRUE(engine::Log::Contains("chara/torn_rig"));
}

TEST_F(BustUpTest, ARigThatDoesNotFitItsTreeIsLoggedAndTheBodyStillBuilds) {
    WriteStoreText("chara/wrong_path.json", kTree);
    WriteStoreText("chara/wrong_path.rig.json", R"({"charatest": "base/nose"})");
    WriteStoreText("chara/unknown_member.json", kTree);
    // base/face fits the tree, so the extra member is all there is to complain about.
    WriteStoreText("chara/unknown_member.rig.json", R"({"charatest": "base/face", "colour": "red"})");
    engine::Log::ClearRecent();
    for (const char* stem : {"wrong_path", "unknown_member"}) {
        const engine::Template* t = LoadCharaTemplate(stem);
        ASSERT_TRUE(t) << stem;
        EXPECT_TRUE(engine::Instantiate(*t)) << stem;
    }
    EXPECT_TRUE(engine::Log::Contains("body rig chara/wrong_path: no object at base/nose"));
    EXPECT_TRUE(engine::Log::Contains("body rig chara/unknown_member: unknown member colour"));
}

TEST_F(BustUpTest, TheTableRegistersEveryTemplateItsLooksName) {
    // Resources takes the path with its folder, LoadCharaTemplate the bare stem.
    for (const char* path : {"chara/aoi_body", "chara/aoi_face", "chara/aoi_body_face", "chara/beni_body",
                             "chara/beni_face", "chara/common_typeA", "chara/common_typeB", "chara/nana"})
        EXPECT_TRUE(engine::Resources::LoadTemplate(path)) << path;
    // No face is derived for a common body.
    EXPECT_FALSE(engine::Resources::LoadTemplate("chara/common_typeA_face"));
}
