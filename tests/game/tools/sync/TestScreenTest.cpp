// The test screens and editor helpers: the mask transition's cut-out and
// steps, the atlas lookup, the form post, the font changer and the preload.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/gfx/Blit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/tools/EditorHelpers.h"
#include "game/tools/TestScreenPaths.h"
#include "game/tools/TestScreens.h"
#include "tests/game/tools/sync/SyncTestSupport.h"

namespace {

using sync_test::DevToolsTest;
using sync_test::Driver;
using tools::TestTransition;
namespace own = tools::test_screen_paths;

// A 10 x 1 ramp: pixel x has red x / 10 + 0.05.
engine::TexturePtr Ramp() {
    auto t = std::make_shared<engine::Texture>(10, 1);
    // The 0.05 puts each value in the middle of its tenth, so a threshold such as 0.3 falls
    // between pixel 2 (0.25) and pixel 3 (0.35) and no comparison rests on float equality.
    for (int x = 0; x < 10; ++x) t->SetPixel(x, 0, engine::Color(x / 10.0f + 0.05f, 0.5f, 0.5f, 1));
    return t;
}

TEST(MaskCutout, PixelsBelowTheRangeAreCutAndTheRestKept) {
    struct Case {
        float range;
        int firstKept;
    };
    // At 0.5, pixel 4 holds 0.45 and is cut while pixel 5 holds 0.55 and stays. The brightest
    // pixel is 0.95, so 0.99 and 1.02 cut the whole row, written as a first kept pixel of 10, one
    // past the end.
    const Case cases[] = {{0, 0}, {0.3f, 3}, {0.5f, 5}, {0.99f, 10}, {1.02f, 10}};
    for (const Case& c : cases) {
        auto material = TestTransition::CutoutMaterial();
        material->SetTexture("_MaskTex", Ramp());
        material->SetFloat("_AlphaRange", c.range);
        auto target = engine::RenderTexture::Create(10, 1);
        engine::Blit(Ramp(), target, *material);
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target->GetPixel(x, 0).a > 0.5f, x >= c.firstKept) << "range " << c.range << " x " << x;
    }
}

TEST(MaskCutout, ABlitIntoItsOwnSourceAndMaskReadsTheOldPicture) {
    auto material = TestTransition::CutoutMaterial();
    auto target = engine::RenderTexture::Create(10, 1);
    // One texture is source, mask and destination at once, so a blit that read pixels it had
    // already written would lose the ramp.
    target->CopyFrom(*Ramp());
    material->SetTexture("_MaskTex", target);
    material->SetFloat("_AlphaRange", 0.5f);
    engine::Blit(target, target, *material);
    EXPECT_NEAR(target->GetPixel(7, 0).r, 0.75f, 0.01f);
    EXPECT_GT(target->GetPixel(7, 0).a, 0.5f);
    EXPECT_LT(target->GetPixel(2, 0).a, 0.5f);
}

class TestScreens : public DevToolsTest {};

TEST_F(TestScreens, TheTransitionWaitsThreeSecondsThenCutsInThirtyFourSteps) {
    ASSERT_TRUE(Open("TestTransition"));
    auto* stage = engine::HeadlessDriver::Find(own::kStage);
    ASSERT_NE(stage, nullptr);
    auto* transition = stage->GetComponent<TestTransition>();
    auto* raw = stage->GetComponent<engine::RawImage>();
    EXPECT_FLOAT_EQ(transition->_material->GetFloat("_AlphaRange", -1), 0);
    EXPECT_FALSE(raw->enabled());

    ASSERT_TRUE(Driver().Tap(own::kStartButton));
    Driver().StepSeconds(2.9);
    EXPECT_FALSE(raw->enabled());
    EXPECT_EQ(transition->steps(), 0);
    ASSERT_TRUE(Driver().StepUntil([&] { return transition->steps() == 17; }, 400));
    EXPECT_TRUE(raw->enabled());
    // Half way the left half is cut and the right half still shows.
    EXPECT_LT(transition->_rendertex->GetPixel(own::kStageWidth / 4, 90).a, 0.5f);
    // The samples at a quarter and three quarters of the width lie well away from the moving edge,
    // so the check does not depend on the exact range at step 17.
    EXPECT_GT(transition->_rendertex->GetPixel(own::kStageWidth * 3 / 4, 90).a, 0.5f);
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("transition_half")));
    ASSERT_TRUE(Driver().StepUntil([&] { return transition->steps() == 34; }, 100));
    // Extra frames after the last step show that the count stops at 34 and does not run on.
    Driver().Step(5);
    EXPECT_EQ(transition->steps(), 34);
    EXPECT_NEAR(transition->_material->GetFloat("_AlphaRange"), 0.99f, 1e-3f);
    // Range() has moved past 1 while the material still holds 0.99, the value of the last cut, so
    // the two are not equal once the run is over.
    EXPECT_GT(transition->Range(), 1.0f);
    // Every pixel of the ramp is below 0.99 but the last ones.
    EXPECT_LT(transition->_rendertex->GetPixel(10, 90).a, 0.5f);
}

TEST_F(TestScreens, RangeSetsTheCutOutAndKeepsItsValue) {
    ASSERT_TRUE(Open("TestTransition"));
    auto* transition = engine::HeadlessDriver::Find(own::kStage)->GetComponent<TestTransition>();
    transition->SetRange(0.4f);
    EXPECT_FLOAT_EQ(transition->Range(), 0.4f);
    EXPECT_FLOAT_EQ(transition->_material->GetFloat("_AlphaRange"), 0.4f);
    EXPECT_EQ(transition->_material->GetTexture("_MaskTexture"), transition->_tex);
    // No frame is stepped after this call, so the new cut must already be in _rendertex when it
    // returns. At 0.5 the edge lies mid-width, between the two samples.
    transition->UpdateMaskCutout(0.5f);
    const int w = own::kStageWidth;
    EXPECT_LT(transition->_rendertex->GetPixel(w / 4, 10).a, 0.5f);
    EXPECT_GT(transition->_rendertex->GetPixel(3 * w / 4, 10).a, 0.5f);
}

TEST_F(TestScreens, TheStoryButtonOpensTheStoryScene) {
    ASSERT_TRUE(Open("TestTransition"));
    ASSERT_TRUE(Driver().Tap(own::kStoryButton));
    EXPECT_TRUE(StepUntil([] { return tools_test::ActiveName() == tools::Testtest::kStoryScene; }));
}

TEST_F(TestScreens, TheAtlasTestShowsItsNamedSprite) {
    auto texture = std::make_shared<engine::Texture>(8, 8, engine::Color(1, 0, 0, 1));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) texture->SetPixel(x, y, engine::Color(0.9f, 0.7f, 0.2f, 1));
    // The wanted sprite is listed second, so a component that simply took the first one would
    // fail.
    auto atlas =
        engine::SpriteAtlas::FromRects("test", texture, {{"other", {0, 0, 4, 4}}, {"home_1_body_1", {4, 4, 4, 4}}});
    engine::GameObject* go = engine::GameObject::Create("AtlasProbe");
    auto* image = go->AddComponent<engine::Image>();
    auto* test = go->AddComponent<tools::SpriteAtlasTestScrpit>();
    test->spriteAtlas = atlas;
    Driver().Step(2);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite, atlas->GetSprite("home_1_body_1"));

    // The screen takes the built-in atlas.
    SpriteAtlasManager::spriteAtlas_InitialData = atlas;
    ASSERT_TRUE(Open("SpriteAtlasTest"));
    Driver().Step(2);
    auto* shown = engine::HeadlessDriver::Get<engine::Image>(own::kAtlasImage);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->sprite, atlas->GetSprite("home_1_body_1"));
    ASSERT_TRUE(Driver().SaveFrame(sync_test::Frame("atlas_test")));
    // This atlas is static and outlives the test, so it is cleared for the tests that follow.
    SpriteAtlasManager::spriteAtlas_InitialData = nullptr;
}

TEST_F(TestScreens, TheFormPostTestSendsTheScenarioId) {
    server.Route("test/form", [](const velq::testing::Call& call, velq::testing::Model&) {
        return velq::testing::Reply{200, "got " + call.Field("scenario_id"), "text/plain"};
    });
    engine::GameObject* go = engine::GameObject::Create("FormProbe");
    // The object stays inactive while its fields are filled in, so the request cannot start before
    // the address and the id are known.
    go->SetActive(false);
    auto* test = go->AddComponent<tools::TestWebRequest>();
    test->URL = server.baseUrl() + "test/form";
    test->scenario_id = "sc_12";
    go->SetActive(true);
    // The route echoes the form field, so this line in the log proves both that the id was sent
    // and that the reply came back.
    ASSERT_TRUE(StepUntil([] { return engine::Log::Contains("got sc_12"); }));
}

TEST_F(TestScreens, TheFontChangerReachesEveryDepthButItsOwnText) {
    engine::FontChain font;
    engine::GameObject* top = engine::GameObject::Create("FontTop");
    top->SetActive(false);
    auto* own = top->AddComponent<engine::Text>();
    // Child has no text of its own, so reaching Deep takes a search that goes on through objects
    // without one.
    engine::GameObject* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(top->transform());
    engine::GameObject* deep = engine::GameObject::Create("Deep");
    deep->transform()->SetParent(child->transform());
    auto* deepText = deep->AddComponent<engine::Text>();
    // Added last, with the top object still inactive, so the whole tree and the font are in place
    // when the component first runs.
    top->AddComponent<tools::EditorAutoChangeFont>()->font = &font;
    top->SetActive(true);
    Driver().Step(2);
    EXPECT_EQ(own->font, nullptr);
    EXPECT_EQ(deepText->font, &font);
}

TEST(PrefabPreload, ListedPathsNameTheirResources) {
    struct Case {
        const char* path;
        std::optional<std::string> resource;
    };
    const Case cases[] = {{"Assets/Resources/chara/body.prefab", "chara/body"},
                          {"Assets/Resources/chara/sub/face.prefab", "chara/sub/face"},
                          {"Assets/Resources/chara/body.prefab.meta", std::nullopt},
                          {"Assets/Resources/chara/readme.txt", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(tools::PrefabManager::TemplateResourceName(c.path), c.resource) << c.path;
}

TEST_F(TestScreens, ThePreloadLoadsEachTemplateOfTheFolderInTurn) {
    const std::string root = folder + "/project";
    for (const char* file : {"body.prefab", "body.prefab.meta", "readme.txt", "sub/face.prefab"})
        ASSERT_TRUE(engine::Files::WriteText(root + "/Assets/Resources/chara/" + file, "x"));
    // The builders can return null because the test compares the loaded templates, not objects
    // built from them.
    engine::Resources::RegisterTemplate("chara/body", [](engine::RectTransform*) { return nullptr; });
    engine::Resources::RegisterTemplate("chara/sub/face", [](engine::RectTransform*) { return nullptr; });
    auto* manager = engine::GameObject::Create("PrefabManager")->AddComponent<tools::PrefabManager>();
    engine::Coroutine c = manager->StartCoroutine(manager->StartPreLoadData(root));
    ASSERT_TRUE(StepUntil([&] { return c.IsDone(); }));
    // fs lists all four files found, but just the two prefabs are loaded. CachePrefab keeps its
    // full kSlots length: the loaded templates fill it from the front and the slot after them is
    // null.
    EXPECT_EQ(manager->fs.size(), 4u);
    EXPECT_EQ(manager->loadedCount(), 2u);
    ASSERT_EQ(manager->CachePrefab.size(), tools::PrefabManager::kSlots);
    EXPECT_EQ(manager->CachePrefab[0], engine::Resources::LoadTemplate("chara/body"));
    EXPECT_EQ(manager->CachePrefab[1], engine::Resources::LoadTemplate("chara/sub/face"));
    EXPECT_EQ(manager->CachePrefab[2], nullptr);
}

TEST(DevToolReach, EveryDevelopmentSceneIsAStaffToolOnly) {
    engine::Settings::Set(tools::kStaffToolsSetting, true);
    tools::RegisterToolScenes();
    for (const std::string& name : tools::DevToolSceneNames())
        EXPECT_TRUE(engine::SceneManager::IsRegistered(name)) << name;
    // The loop above would pass on an empty list, so the exact names and their order are checked
    // as well.
    EXPECT_EQ(tools::DevToolSceneNames(),
              (std::vector<std::string>{"ResourcesUpLoad", "WebTest", "ProtoTitle", "ProtoGacha", "TestTransition",
                                        "SpriteAtlasTest"}));
}

}  // namespace

#ifndef VELQ_STAFF_TOOLS
namespace {
// Both registration calls are made, so asking for the development scenes directly gives none
// either while the setting is off. A build with VELQ_STAFF_TOOLS leaves this test out.
TEST(DevToolReach, APlayersRunRegistersNoDevelopmentScene) {
    engine::Settings::Set(tools::kStaffToolsSetting, false);
    tools::RegisterToolScenes();
    tools::RegisterDevToolScenes();
    for (const std::string& name : tools::DevToolSceneNames())
        EXPECT_FALSE(engine::SceneManager::IsRegistered(name)) << name;
}
}  // namespace
#endif
