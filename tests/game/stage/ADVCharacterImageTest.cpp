// The stand-alone character picture: its own tables, one body and face under
// a given parent, the face joined the way the stage joins it.
#include "engine/ui/Canvas.h"
#include "game/stage/ADVCharacterImage.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;
using namespace bustup_test;

// Builds single character pictures under a bare "Mask" object and checks where the body and the
// face end up. Create looks up the files in the picture's own tables by name, dress and direction,
// sets the expression from the face words, and returns the body, or null when there is none. A
// face either moves inside the body or stays beside it under the parent and is shown through a
// texture, so the parent's child count, one or two, tells the kinds apart.
class CharacterImageTest : public BustUpTest {
protected:
    engine::GameObject* parent = nullptr;
    void SetUp() override {
        BustUpTest::SetUp();
        parent = engine::GameObject::Create("Mask", engine::GameObject::Find("Canvas")->transform());
    }
    int Children() const { return parent->transform()->childCount(); }
};

TEST_F(CharacterImageTest, ReadsItsOwnTablesAndMatchesNamesByContainment) {
    ADVCharacterImage image;
    EXPECT_EQ(image.CharaList.size(), 6u);
    EXPECT_FALSE(image.faceInfoList.empty());
    EXPECT_EQ(image.GetCharaIdFromName("ベニ"), 1);
    // A name matches the first table entry that contains it: "ニ" is part of "ベニ", which has index
    // 1.
    EXPECT_EQ(image.GetCharaIdFromName("ニ"), 1);  // inside an earlier full name
    // Every name contains the empty text, so the first entry, index 0, is the answer and not -1.
    EXPECT_EQ(image.GetCharaIdFromName(""), 0);
    engine::Log::ClearRecent();
    EXPECT_EQ(image.GetCharaIdFromName("ミドリ"), -1);
    EXPECT_TRUE(engine::Log::Contains("GetCharaIdFromName: not found = ミドリ"));
    EXPECT_EQ(image.GetCharaFullname(1), "ベニ");
    // With six names the valid indexes are 0 to 5. The -1 of a failed name lookup can be passed on
    // and gives no name.
    EXPECT_EQ(image.GetCharaFullname(-1), std::nullopt);
    EXPECT_EQ(image.GetCharaFullname(6), std::nullopt);
    EXPECT_EQ(image.GetBasePrefabName("アオ", "制服", "右"), "aoi_body.prefab");
    // This look has a body but no face file, a valid pairing that Create must accept.
    EXPECT_EQ(image.GetFacePrefabName("アオ", "制服", "右"), std::nullopt);
    EXPECT_EQ(image.GetFacePrefabName("アオ", "制服", "正面"), "aoi_face.prefab");
}

TEST_F(CharacterImageTest, AChildKindFaceEndsInsideTheOpaqueBody) {
    engine::GameObject* body = ADVCharacterImage::Create(parent, "アオ", "制服", "笑顔 照れ", "正面");
    ASSERT_TRUE(body);
    EXPECT_EQ(Parent(body), parent);
    EXPECT_EQ(body->GetComponent<engine::CanvasGroup>()->alpha, 1);  // the stage leaves 0 for its fade
    EXPECT_EQ(Children(), 1);
    engine::GameObject* face = Child(body, "base/aoi_face");
    ASSERT_TRUE(face);
    // The two face words act separately: "笑顔" sets the face to 1 and "照れ" the cheek to 1.
    EXPECT_EQ(face->GetComponent<ChangeFace>()->face_range, 1);
    EXPECT_EQ(Child(face, "cheek")->GetComponent<ChangeCheek>()->cheek_range, 1);
}

TEST_F(CharacterImageTest, ARenderedFaceStaysUnderTheParentAndIsSeenThroughTheBody) {
    engine::GameObject* body = ADVCharacterImage::Create(parent, "ベニ", "私服", "驚き", "正面");
    ASSERT_TRUE(body);
    ASSERT_EQ(Children(), 2);
    // The face is the parent's first child, ahead of the body.
    engine::GameObject* face = parent->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(face->name, "beni_face");
    // "驚き" selects face 3; without a cheek word the cheek stays at 0.
    EXPECT_EQ(Child(face, "Canvas/chara/base/face")->GetComponent<ChangeFace>()->face_range, 3);
    EXPECT_EQ(Child(face, "Canvas/chara/base/cheek")->GetComponent<ChangeCheek>()->cheek_range, 0);
    auto* shown = Child(body, "base/face")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(shown);
    // The body shows the very texture that the face's renderer draws into, which is why the face
    // object has to stay alive beside it.
    EXPECT_EQ(shown->texture, Child(face, "Camera")->GetComponent<CharacterRenderer>()->GetRenderTexture());
    // Only the texture shows it: the face object itself draws nothing on the canvas.
    EXPECT_EQ(engine::CanvasGroup::AlphaFor(Child(face, "Canvas/chara/base/face/parts/eye")), 0);
}

TEST_F(CharacterImageTest, ALookWithoutAFaceFileHasNoFaceObject) {
    engine::GameObject* body = ADVCharacterImage::Create(parent, "アオ", "制服", "笑顔", "右");
    ASSERT_TRUE(body);
    EXPECT_EQ(Children(), 1);
    // Nothing derived from the body file, though "aoi_body_face" exists.
    EXPECT_EQ(Child(body, "base")->transform()->childCount(), 0);
}

TEST_F(CharacterImageTest, UnknownFaceWordsLeaveTheTemplatesNumbers) {
    for (const char* words : {"", "ねむい"}) {
        engine::GameObject* body = ADVCharacterImage::Create(parent, "アオ", "制服", words, "正面");
        ASSERT_TRUE(body) << words;
        engine::GameObject* face = Child(body, "base/aoi_face");
        ASSERT_TRUE(face);
        EXPECT_EQ(face->GetComponent<ChangeFace>()->face_range, 0) << words;
        EXPECT_EQ(Child(face, "cheek")->GetComponent<ChangeCheek>()->cheek_range, 0) << words;
        // Removes the body, and the face inside it, at once, so pictures do not pile up under the
        // parent between passes.
        engine::DestroyImmediate(body);
    }
}

TEST_F(CharacterImageTest, NamesAndLooksThatAreNotThereGiveNothing) {
    engine::Log::ClearRecent();
    EXPECT_EQ(ADVCharacterImage::Create(parent, "ミドリ", "制服", "", "正面"), nullptr);
    // Both messages appear for one unknown name: the face is looked up even though the body was
    // not found.
    EXPECT_TRUE(engine::Log::Contains("GetAndInstantiateBustUpObject: prefab is null!"));
    EXPECT_TRUE(engine::Log::Contains("GetAndInstantiateFaceObject: prefab is null!"));
    EXPECT_EQ(ADVCharacterImage::Create(parent, "アオ", "水着", "", "正面"), nullptr);
    // A picture, not a template: nothing in the store under that name.
    EXPECT_EQ(ADVCharacterImage::Create(parent, "ソラ", "私服", "", "正面"), nullptr);
    // None of the three failed calls left a half-built object under the parent.
    EXPECT_EQ(Children(), 0);
}
