// Bust-up composition on the story stage: kinds, look files, objects, names,
// parents, draw order, pools, face numbers and the templates of an appearance.
#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/story/StoryPaths.h"
#include "tests/game/stage/BustUpFixture.h"

using namespace stage;
using namespace bustup_test;

// Composes characters from look files and stored templates and checks the objects that result:
// kind, names, parents, position, draw order, face numbers and, at the end, pixels. Most tests
// call Look to set dress and direction, then either Show, or Prepare followed by the creating
// methods themselves; both ways give the body first and the face second. The templates in
// CharaCaches and the copies parked in the pools decide what can be made, so some tests fill them
// by hand. A destroyed object is given a driver step to go before names are looked up again.
TEST(BustUpKind, TheKindComesFromTheStemOfTheBodyFile) {
    const struct {
        const char* file;
        CharaPrefabType kind;
    } cases[] = {
        {"common_typeA.prefab", CharaPrefabType::CommonTypeA},
        {"chara/common_typeB.prefab", CharaPrefabType::CommonTypeB},
        {"common_typeB", CharaPrefabType::CommonTypeB},
        {"common_typeC.png", CharaPrefabType::CommonTypeC},
        {"common_typeD.prefab", CharaPrefabType::CommonTypeD},
        {"common_typeE.prefab", CharaPrefabType::CommonTypeE},
        {"common_typeb.prefab", CharaPrefabType::Designated},  // letter case counts
        {"Common_typeB.prefab", CharaPrefabType::Designated},
        {"common_typeB2.prefab", CharaPrefabType::Designated},  // an added character
        {"common_typeBB.prefab", CharaPrefabType::Designated},
        {"xcommon_typeA.prefab", CharaPrefabType::Designated},
        {"common_typeF.prefab", CharaPrefabType::Designated},
        {"haru_casual.prefab", CharaPrefabType::Designated},
        {"", CharaPrefabType::Designated},
    };
    // Directory and extension fall away before the comparison: "chara/common_typeB.prefab" and
    // plain "common_typeB" both come down to the stem common_typeB, which then has to match as a
    // whole. The file name is streamed so that a failing row can be told from the others.
    for (const auto& c : cases) EXPECT_EQ(CharaPrefabTypeOf(c.file), c.kind) << c.file;
}

// IsTemplateFile looks at the last extension only and ignores its letter case, so "a.prefab.png"
// is refused, and so is "prefab", which has no dot at all.
TEST(BustUpKind, OnlyTemplateFilesGiveTemplatesAndAMissingFaceFileIsDerived) {
    EXPECT_TRUE(IsTemplateFile("a.prefab"));
    EXPECT_TRUE(IsTemplateFile("dir/a.PREFAB"));
    EXPECT_TRUE(IsTemplateFile("a.Prefab"));
    EXPECT_FALSE(IsTemplateFile("a.png"));
    EXPECT_FALSE(IsTemplateFile("a.prefab.png"));
    EXPECT_FALSE(IsTemplateFile("prefab"));
    // The derived name drops the directory and puts "_face" between stem and extension, whose
    // letter case is kept. Both nullopt and an empty string count as missing; a name that is given
    // comes back unchanged.
    EXPECT_EQ(CompleteFaceFileName("dir/haru.prefab", std::nullopt), "haru_face.prefab");
    EXPECT_EQ(CompleteFaceFileName("haru.Prefab", std::string()), "haru_face.Prefab");
    EXPECT_EQ(CompleteFaceFileName("haru.prefab", std::string("other.prefab")), "other.prefab");
}

TEST_F(BustUpTest, TheTestCastIsReadInTableOrder) {
    // A name's position here is the character index used by the other tests and in the object
    // names: アオ is 0 and becomes "chara0", ソラ is 4 and becomes "chara4".
    const std::vector<std::string> names{"アオ", "ベニ", "モブ", "ガヤ", "ソラ", "ナナ"};
    EXPECT_EQ(ADVManagerStatics::CharaList, names);
    ASSERT_EQ(B().CharaPrefabTypeList.size(), names.size());
    // Each kind starts as Designated and changes only when a body file name is checked for that
    // index, as the next call does for ガヤ.
    for (CharaPrefabType kind : B().CharaPrefabTypeList) EXPECT_EQ(kind, CharaPrefabType::Designated);
    B().CheckAndSetCharaPrefabTypeList(Gaya, "common_typeB.prefab");
    EXPECT_EQ(B().KindOf(Gaya), CharaPrefabType::CommonTypeB);
}

TEST_F(BustUpTest, LookFilesAreKeyedByNameDressAndDirection) {
    // The direction is part of the key: the same dress finds a body file for 右 and 正面 but none for
    // 左, and only 正面 names a face file.
    Look(Aoi, "制服", "右");
    EXPECT_EQ(B().GetBustUpFileName(Aoi), "aoi_body.prefab");
    EXPECT_EQ(B().GetBustUpFaceFileName(Aoi), std::nullopt);  // none, not ""
    Look(Aoi, "制服", "正面");
    EXPECT_EQ(B().GetBustUpFaceFileName(Aoi), "aoi_face.prefab");
    Look(Aoi, "制服", "左");
    EXPECT_EQ(B().GetBustUpFileName(Aoi), std::nullopt);
    // An empty record keys by the name alone.
    display->chara.CharaStateDic[Name(Nana)] = {};
    EXPECT_EQ(B().GetBustUpFileName(Nana), "nana.PREFAB");
    display->chara.CharaStateDic[Name(Aoi)] = {};
    // アオ has files only under dress and direction, none under the bare name, so an emptied record
    // finds nothing.
    EXPECT_EQ(B().GetBustUpFileName(Aoi), std::nullopt);
    // The look-ahead records of the pre-load.
    const BustUp::StateDic ahead{{Name(Beni), {"私服", "正面", "笑"}}};
    // ベニ gets no Look in this test; dress and direction come from the records passed in. A
    // character absent from those records, like アオ below, gets no file name.
    EXPECT_EQ(B().GetBustUpFileName(Beni, ahead), "beni_body.prefab");
    EXPECT_EQ(B().GetBustUpFaceFileName(Beni, ahead), "beni_face.prefab");
    EXPECT_EQ(B().GetBustUpFileName(Aoi, ahead), std::nullopt);
    // An index past the end of the six names has to give no file name instead of reading beyond
    // the list.
    EXPECT_EQ(B().GetBustUpFileName(99), std::nullopt);
}

TEST_F(BustUpTest, BodiesAndFacesAreNamedByIndexAndParentedByKind) {
    Look(Aoi, "制服", "正面");
    Look(Beni, "私服", "正面");
    auto [aoi, aoiFace] = Show(Aoi, 120.9f);
    auto [beni, beniFace] = Show(Beni, -300.7f);
    // The pointers are dereferenced from here on, so a missing object must end the test at once.
    ASSERT_TRUE(aoi && aoiFace && beni && beniFace);
    EXPECT_EQ(aoi->name, "chara0");
    EXPECT_EQ(aoiFace->name, "chara0_face");
    EXPECT_EQ(beni->name, "chara1");
    EXPECT_EQ(beniFace->name, "chara1_face");
    CharaLayers& layers = B().layers();
    EXPECT_EQ(Parent(aoi), layers._CharaLayer.get());
    EXPECT_EQ(Parent(beni), layers._CharaLayer.get());
    // A child-kind face moves and fades with its body; a rendered one is seen through the body.
    EXPECT_EQ(Parent(aoiFace), Child(aoi, "base"));
    EXPECT_EQ(Parent(beniFace), layers._CharaRenderer.get());
    auto* shown = Child(beni, "base/face")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(shown);
    // The shared texture is the only link between this face and its body: the camera inside the
    // face object draws into it, and the body's RawImage shows it.
    EXPECT_EQ(shown->texture, Child(beniFace, "Camera")->GetComponent<CharacterRenderer>()->GetRenderTexture());
    // Start positions are truncated toward zero; the body waits for its fade at alpha 0.
    EXPECT_EQ(aoi->transform()->anchoredPosition.x, 120);
    // Truncation differs from rounding down only below zero: -300.7 becomes -300, where rounding
    // down would give -301.
    EXPECT_EQ(beni->transform()->anchoredPosition.x, -300);
    EXPECT_EQ(aoi->GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_TRUE(aoi->GetComponent<TalkCharaColorChange>());
    EXPECT_EQ(engine::GameObject::Find("chara1_face"), beniFace);
    // Characters stand over the background and under the CG layer.
    engine::RectTransform* stageRoot = layers._CharaLayer->transform()->parent();
    EXPECT_EQ(layers._CharaLayer->transform()->GetSiblingIndex(), stageRoot->Find("bgimage")->GetSiblingIndex() + 1);
    // Less-than is enough here, since other layers may stand between the characters and cgimage;
    // only bgimage has to be the direct neighbour.
    EXPECT_LT(layers._CharaLayer->transform()->GetSiblingIndex(), stageRoot->Find("cgimage")->GetSiblingIndex());
}

TEST_F(BustUpTest, TheWindowFaceCharacterGoesUnderTheWindowLayer) {
    Look(Aoi, "制服", "正面");
    Look(Beni, "私服", "正面");
    // The slot holds the object name of a body, so "chara1" picks ベニ, index 1. It is set before
    // Show because the parent is chosen while the body is being made.
    display->slots.windowface = "chara1";
    auto [aoi, aoiFace] = Show(Aoi);
    auto [beni, beniFace] = Show(Beni);
    EXPECT_EQ(Parent(aoi), B().layers()._CharaLayer.get());
    EXPECT_EQ(Parent(beni), B().layers()._windowCharaLayer.get());
    // In the story screen's face window beside the message window, which the settings' switch hides.
    EXPECT_EQ(B().layers()._windowCharaLayer.get(),
              engine::HeadlessDriver::Find(std::string(story::paths::kCanvas) + "/" + story::paths::kWindowCharaLayer));
}

TEST_F(BustUpTest, FaceAndCheekNumbersAreWrittenAndMinusOneLeavesTheTemplates) {
    Look(Aoi, "制服", "正面");
    Look(Beni, "私服", "正面");
    // After the index come the start position, the face number and the cheek number.
    auto [aoi, aoiFace] = Show(Aoi, 0, 1, 1);
    auto [beni, beniFace] = Show(Beni, 0, 1, 1);
    EXPECT_EQ(aoiFace->GetComponent<ChangeFace>()->face_range, 1);
    EXPECT_EQ(Child(aoiFace, "cheek")->GetComponent<ChangeCheek>()->cheek_range, 1);
    // A rendered face keeps its components deeper, under its own Canvas, while the child-kind face
    // has ChangeFace on its root. The numbers have to reach both layouts.
    EXPECT_EQ(Child(beniFace, "Canvas/chara/base/face")->GetComponent<ChangeFace>()->face_range, 1);
    EXPECT_EQ(Child(beniFace, "Canvas/chara/base/cheek")->GetComponent<ChangeCheek>()->cheek_range, 1);
    // The call stores the number; the eye picture is read only after a step has run.
    driver.Step(1);
    EXPECT_EQ(SpriteName(Child(aoiFace, "parts/eye")->GetComponent<engine::Image>()), "fx_eye1_0");

    // A new appearance without numbers keeps what the template has (0 and 0).
    auto [aoi2, aoiFace2] = Show(Aoi, 0, -1, -1);
    auto [beni2, beniFace2] = Show(Beni, 0, -1, -1);
    EXPECT_EQ(aoiFace2->GetComponent<ChangeFace>()->face_range, 0);
    EXPECT_EQ(Child(aoiFace2, "cheek")->GetComponent<ChangeCheek>()->cheek_range, 0);
    EXPECT_EQ(Child(beniFace2, "Canvas/chara/base/face")->GetComponent<ChangeFace>()->face_range, 0);
    EXPECT_EQ(Child(beniFace2, "Canvas/chara/base/cheek")->GetComponent<ChangeCheek>()->cheek_range, 0);
    // The old objects of the slot went.
    driver.Step(1);
    EXPECT_FALSE(display->slots.CharaObjects[Aoi] == aoi);
    // Old and new body share the name "chara0", so this lookup is clear only once the step above
    // has removed the old one.
    EXPECT_EQ(engine::GameObject::Find("chara0"), aoi2);
}

TEST_F(BustUpTest, ACommonBodysFaceNumberGoesToItsOwnFace) {
    Look(Mob, "通常", "正面");
    // A common body carries its face inside itself, so the second result is null and the face
    // number has to land in the ChangeFace below the body's own base.
    auto [mob, none] = Show(Mob, 0, 3, 1);
    ASSERT_TRUE(mob);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(B().KindOf(Mob), CharaPrefabType::CommonTypeA);
    EXPECT_EQ(Child(mob, "base/face")->GetComponent<ChangeFace>()->face_range, 3);
    // Given just the body, SetFaceType finds the same component, so the face can change after the
    // appearance.
    BustUp::SetFaceType(mob, 4);
    EXPECT_EQ(Child(mob, "base/face")->GetComponent<ChangeFace>()->face_range, 4);
}

TEST_F(BustUpTest, AReplacedBodyKeepsItsPlaceInTheDrawOrder) {
    Look(Aoi, "制服", "正面");
    Look(Beni, "私服", "正面");
    Look(Mob, "通常", "正面");
    Show(Aoi);
    Show(Beni);
    Show(Mob);
    driver.Step(1);
    // A replaced body stays among the children until the next step. It is left out here, or
    // "chara1" would be listed twice right after the replacement.
    auto order = [this] {
        std::vector<std::string> names;
        for (engine::RectTransform* t : B().layers()._CharaLayer->transform()->children())
            if (!t->gameObject()->IsDestroyRequested()) names.push_back(t->gameObject()->name);
        return names;
    };
    ASSERT_EQ(order(), (std::vector<std::string>{"chara0", "chara1", "chara2"}));
    Look(Beni, "私服", "正面");
    auto [beni2, face2] = Show(Beni);  // appended by the copy, then put back in its old place
    EXPECT_EQ(order(), (std::vector<std::string>{"chara0", "chara1", "chara2"}));
    driver.Step(1);
    // The order is checked again after the step because removing the old body shifts the sibling
    // indices; the new one must still stand between its neighbours.
    EXPECT_EQ(order(), (std::vector<std::string>{"chara0", "chara1", "chara2"}));
    // The names alone can't tell the new body from the old one; the pointer can.
    EXPECT_EQ(B().layers()._CharaLayer->transform()->GetChild(1)->gameObject(), beni2);
}

TEST_F(BustUpTest, DrawOrderStepsApplyInTurnAndTheExplicitIndexWins) {
    engine::GameObject* layer = B().layers()._CharaLayer.get();
    std::vector<engine::GameObject*> bodies;
    for (int k = 0; k < 4; ++k)
        bodies.push_back(engine::GameObject::Create("b" + std::to_string(k), layer->transform()));
    // The arguments after the body are: use the explicit index, that index, front, back. Front
    // makes the body the last sibling, drawn over the rest, so b0 moves from 0 to 3.
    BustUp::SetBustUpLayer(bodies[0], false, 0, true, false);
    EXPECT_EQ(bodies[0]->transform()->GetSiblingIndex(), 3);
    BustUp::SetBustUpLayer(bodies[0], false, 0, false, true);
    EXPECT_EQ(bodies[0]->transform()->GetSiblingIndex(), 0);
    // The order is b0, b1, b2, b3 again. Front first sends b2 to 3, then the explicit index brings
    // it to 1, giving b0, b2, b1, b3.
    BustUp::SetBustUpLayer(bodies[2], true, 1, true, false);
    EXPECT_EQ(bodies[2]->transform()->GetSiblingIndex(), 1);
    BustUp::SetBustUpLayer(bodies[3], false, 0, true, true);  // back wins over front
    EXPECT_EQ(bodies[3]->transform()->GetSiblingIndex(), 0);
}

TEST_F(BustUpTest, ThePoolGivesEachParkedCopyOnce) {
    Look(Aoi, "制服", "正面");
    Prepare(Aoi);
    const engine::Template* body = CharaCaches::BodyObjDic[Name(Aoi)];
    const engine::Template* face = CharaCaches::FaceObjDic[Name(Aoi)];
    std::vector<engine::GameObject*> parked, parkedFaces;
    for (int k = 0; k < 2; ++k) {
        // Each copy is renamed, moved to the preload layer and switched off before it is listed in
        // the pool. The checks below can then see name, parent and active state being put right
        // when the copy is handed out.
        engine::GameObject* copy = B().GetAndInstantiateBustUpObject(Aoi, 0, 0, body, true, true);
        copy->name = "chara0_preload";
        copy->transform()->SetParent(B().layers()._CharaLayer_PreLoad->transform());
        copy->SetActive(false);
        parked.push_back(copy);
        display->pools.PreLoadCharaObjectList[Aoi].emplace_back(copy);
        engine::GameObject* faceCopy = B().GetAndInstantiateFaceObject(Aoi, face, true, true);
        faceCopy->SetActive(false);
        parkedFaces.push_back(faceCopy);
        display->pools.PreLoadCharaFaceObjectList[Aoi].emplace_back(faceCopy);
    }
    // preload asks for a new copy whatever the pool holds.
    engine::GameObject* fresh = B().GetAndInstantiateBustUpObject(Aoi, 0, 0, body, true, true);
    EXPECT_NE(fresh, parked[0]);
    // A preload request neither takes a copy from the pool nor adds the new one to it; listing it
    // is left to the caller, as in the loop above.
    EXPECT_EQ(display->pools.PreLoadCharaObjectList[Aoi].size(), 2u);
    engine::Destroy(fresh);

    // Copies leave the pool in the order they were parked: this call takes number 0, the next
    // takes number 1, and the third finds the list empty and builds a new body from the template.
    auto first = B().BustUpShowCreateObjectFunc(Aoi, 10, 0, -1, -1, false, 0, false, false, body, face, true);
    EXPECT_EQ(first[0], parked[0]);
    EXPECT_EQ(first[1], parkedFaces[0]);
    EXPECT_EQ(first[0]->name, "chara0");
    EXPECT_EQ(first[1]->name, "chara0_face");
    EXPECT_TRUE(first[0]->activeSelf());
    EXPECT_EQ(Parent(first[0]), B().layers()._CharaLayer.get());
    // Taking a copy from the pool must not put a second TalkCharaColorChange on it.
    EXPECT_EQ(first[0]->GetComponents<TalkCharaColorChange>().size(), 1u);
    auto second = B().BustUpShowCreateObjectFunc(Aoi, 10, 0, -1, -1, false, 0, false, false, body, face, true);
    EXPECT_EQ(second[0], parked[1]);
    EXPECT_EQ(second[1], parkedFaces[1]);
    auto third = B().BustUpShowCreateObjectFunc(Aoi, 10, 0, -1, -1, false, 0, false, false, body, face, true);
    EXPECT_NE(third[0], parked[0]);
    EXPECT_NE(third[0], parked[1]);
    // A null pointer would also differ from both parked copies, so the two checks above prove a
    // new body only together with this one.
    ASSERT_TRUE(third[0]);
    EXPECT_TRUE(display->pools.PreLoadCharaObjectList[Aoi].empty());
    // ischangediff kept every one of them alive.
    driver.Step(1);
    for (engine::GameObject* go : {first[0], second[0], third[0]}) EXPECT_FALSE(go->IsDestroyRequested());
}

TEST_F(BustUpTest, APoolWhoseFirstCopyIsGoneMakesANewOne) {
    Look(Aoi, "制服", "正面");
    Prepare(Aoi);
    const engine::Template* body = CharaCaches::BodyObjDic[Name(Aoi)];
    engine::GameObject* copy = B().GetAndInstantiateBustUpObject(Aoi, 0, 0, body, true, true);
    display->pools.PreLoadCharaObjectList[Aoi].emplace_back(copy);
    engine::Destroy(copy);
    driver.Step(1);
    // With preload false the pool is asked, but its entry now refers to an object that has been
    // destroyed. The call must notice this and build from the template.
    engine::GameObject* made = B().GetAndInstantiateBustUpObject(Aoi, 0, 0, body, false, true);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->IsDestroyRequested());
    // Without a template or a copy nothing is made.
    EXPECT_EQ(B().GetAndInstantiateBustUpObject(Aoi, 0, 0, nullptr, false, true), nullptr);
    EXPECT_EQ(B().GetAndInstantiateFaceObject(Aoi, nullptr, false, true), nullptr);
}

TEST_F(BustUpTest, AnAppearanceWithoutStoredTemplatesComposesNothing) {
    Look(Aoi, "制服", "正面");
    // Emptied first, so that the message found below was logged by this call.
    engine::Log::ClearRecent();
    // Prepare was not called, so the template dictionaries have no entry for this name, and
    // composing has to stop before any object is made.
    auto made = B().BustUpShowCompose(Aoi, 0, 0, -1, -1, false, 0, false, false);
    EXPECT_TRUE(engine::Log::Contains("no contains key:アオ"));
    EXPECT_EQ(made[0], nullptr);
    EXPECT_EQ(made[1], nullptr);
    EXPECT_EQ(engine::GameObject::Find("chara0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("chara0_face"), nullptr);
    // A designated character needs its face template too: no half-made character.
    CharaCaches::BodyObjDic[Name(Aoi)] = LoadCharaTemplate("aoi_body");
    made = B().BustUpShowCompose(Aoi, 0, 0, -1, -1, false, 0, false, false);
    EXPECT_EQ(made[0], nullptr);
    EXPECT_EQ(engine::GameObject::Find("chara0"), nullptr);
    // A body template that builds nothing takes the face made for it away again.
    engine::Resources::RegisterTemplate("test/no_body", [](engine::RectTransform*) { return nullptr; });
    CharaCaches::BodyObjDic[Name(Aoi)] = engine::Resources::LoadTemplate("test/no_body");
    // The face template has to be stored this time, or composing would stop at the missing face as
    // in the case before and never reach the body.
    CharaCaches::FaceObjDic[Name(Aoi)] = LoadCharaTemplate("aoi_face");
    made = B().BustUpShowCompose(Aoi, 0, 0, -1, -1, false, 0, false, false);
    EXPECT_EQ(made[0], nullptr);
    EXPECT_EQ(made[1], nullptr);
    // The removed face may still be found by name until a step has run.
    driver.Step(1);
    EXPECT_EQ(engine::GameObject::Find("chara0_face"), nullptr);
}

TEST_F(BustUpTest, InSkipModeTheLookFilesGiveTheTemplatesThroughTheCaches) {
    ADVManagerStatics::skip = true;
    Look(Nana, "", "");
    // There is no Prepare here: in skip mode composing reads the look files itself, loads the
    // templates and leaves them in the caches.
    auto made = B().BustUpShowCompose(Nana, 0, 0, 1, -1, false, 0, false, false);
    ASSERT_TRUE(made[0]);  // ".PREFAB": the extension test ignores letter case
    ASSERT_TRUE(made[1]);
    // The cache key is the file's stem, so "nana.PREFAB" is stored as "nana", while the resource
    // path puts "chara/" in front of it.
    EXPECT_EQ(CharaCaches::GetBodyObjCache("nana"), engine::Resources::LoadTemplate("chara/nana"));
    EXPECT_EQ(CharaCaches::GetFaceObjCache("aoi_face"), engine::Resources::LoadTemplate("chara/aoi_face"));
    EXPECT_EQ(made[1]->GetComponent<ChangeFace>()->face_range, 1);

    // A look without a face file takes the body's stem + "_face".
    Look(Aoi, "制服", "右");
    // The look 制服 右 names aoi_body.prefab and no face file, so the face name becomes
    // aoi_body_face.prefab and its cache key aoi_body_face.
    made = B().BustUpShowCompose(Aoi, 0, 0, -1, -1, false, 0, false, false);
    ASSERT_TRUE(made[1]);
    EXPECT_EQ(CharaCaches::GetFaceObjCache("aoi_body_face"), engine::Resources::LoadTemplate("chara/aoi_body_face"));

    // A look that names a picture composes nothing in skip mode.
    Look(Sora, "私服", "正面");
    made = B().BustUpShowCompose(Sora, 0, 0, -1, -1, false, 0, false, false);
    EXPECT_EQ(made[0], nullptr);
    EXPECT_EQ(engine::GameObject::Find("chara4"), nullptr);

    // The body file sets the kind: a common body composes without a face.
    Look(Gaya, "通常", "正面");
    made = B().BustUpShowCompose(Gaya, 0, 0, -1, -1, false, 0, false, false);
    // The test never sets this kind; composing took it from the body file, and had to do so before
    // deciding whether a face is needed.
    EXPECT_EQ(B().KindOf(Gaya), CharaPrefabType::CommonTypeB);
    ASSERT_TRUE(made[0]);
    EXPECT_EQ(made[1], nullptr);
}

TEST_F(BustUpTest, KindsThatMakeNothingComposeNothing) {
    Look(Aoi, "制服", "正面");
    // Both templates are stored first, so the null results below come from the kind and not from a
    // missing template.
    Prepare(Aoi);
    for (CharaPrefabType kind : {CharaPrefabType::DesignatedTypeB, CharaPrefabType::CommonTypeC,
                                 CharaPrefabType::CommonTypeD, CharaPrefabType::CommonTypeE}) {
        // Written straight into the list: outside skip mode composing goes by the kind stored
        // there.
        B().CharaPrefabTypeList[Aoi] = kind;
        auto made = B().BustUpShowCompose(Aoi, 0, 0, -1, -1, false, 0, false, false);
        // The enum class can't be streamed as it is, hence the cast to its number.
        EXPECT_EQ(made[0], nullptr) << static_cast<int>(kind);
        EXPECT_EQ(made[1], nullptr);
    }
}

TEST_F(BustUpTest, AComposedStageIsSavedAsAPicture) {
    PlayToText("[灯台 夜]\nThe lamp turns.\n");
    CacheFaceSprites();
    Look(Aoi, "制服", "正面");
    Look(Beni, "私服", "正面");
    Look(Mob, "通常", "正面");
    // Positions -500, 0 and 500 keep the three bodies apart, so each can be sampled on its own.
    auto aoi = Show(Aoi, -500, 1, 1);
    auto beni = Show(Beni, 0);
    auto mob = Show(Mob, 500);
    // Bodies start at alpha 0 and no fade runs here; without this they would be missing from the
    // picture.
    for (engine::GameObject* body : {aoi[0], beni[0], mob[0]}) SetBodyAlpha(body, 1);
    driver.Step(2);
    ASSERT_TRUE(SaveFrame("bustup.png"));
    auto shot = engine::Texture::FromFile(std::string(VELQ_BINARY_DIR) + "/stage-frames/bustup.png");
    ASSERT_TRUE(shot);
    // Bodies over the background; the rendered face over its body.
    auto near = [](engine::Color a, engine::Color b) {
        // The margin of 0.05 per channel absorbs small differences from drawing and saving. Alpha
        // is not compared.
        return std::fabs(a.r - b.r) < 0.05f && std::fabs(a.g - b.g) < 0.05f && std::fabs(a.b - b.b) < 0.05f;
    };
    // A body's x counts from the middle of the frame, 960, so the one placed at -500 is sampled at
    // 460.
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960 - 500, 500), kAoiBody));
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960 + 500, 500), kCommonBody));
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960, 500), kBeniBody));
    // The eyes of face 1 on the child-kind face, of face 0 through the rendered one's texture
    // (the characters' layer lies 90 below the screen's middle).
    constexpr int kLayerMiddle = 540 - 90;
    // Heights count from the bottom: 450 + 230 = 680. Green 0.7 marks face 1, which アオ was given;
    // ベニ was shown without numbers and keeps face 0, whose green is 0.2.
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960 - 500, kLayerMiddle + 230), engine::Color(0, 0.7f, 0.1f, 1)));
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960, kLayerMiddle + 230), engine::Color(0, 0.2f, 0.1f, 1)));
    // A kao layer without pictures shows the body beneath it.
    EXPECT_TRUE(near(shot->GetPixelBottomUp(960 + 500, kLayerMiddle + 200), kCommonBody));
    // A pixel near the corner, away from the bodies, shows that the body colour has not simply
    // filled the frame.
    EXPECT_FALSE(near(shot->GetPixelBottomUp(20, 20), kAoiBody));
}
