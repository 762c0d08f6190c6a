// The story screen's face window follows the settings' face-window switch,
// its shadow shows the frame's picture, and the auto and skip badges come
// from the shared sprite cache, filled by the controller's sprite list.
#include "OverlayTestSupport.h"
#include "game/assets/SpriteCopy.h"
#include "game/assets/SpriteManager.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/services/IScreenPages.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "game/story/StoryWidgets.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuPaths.h"

namespace {

namespace paths = story::paths;

class FaceWindowTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        screens::RegisterScreenScenes();
        ScreenPagesService::Bind(std::make_shared<DirectScreenPages>());
    }
    void TearDown() override {
        PlayerFaceConfig::faceON = true;
        OverlayTest::TearDown();
    }
    static engine::CanvasGroup* FaceGroup() { return Screen(paths::kFaceWindow)->GetComponent<engine::CanvasGroup>(); }
    static engine::Image* ImageAt(const char* path) { return Screen(path)->GetComponent<engine::Image>(); }
    std::string ActiveScene() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    story::SystemMenu* Menu() const {
        engine::GameObject* menu = adv->systemmenuobj.get();
        return menu ? menu->GetComponent<story::SystemMenu>() : nullptr;
    }
    engine::GameObject* MenuEntry(const char* name) const {
        auto* t = adv->systemmenuobj ? adv->systemmenuobj->transform()->Find(name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    bool MenuShown() const { return Menu() && Menu()->showmovepos && Menu()->moveposend; }
};

TEST_F(FaceWindowTest, TheSettingsSwitchHidesAndShowsTheFaceWindowOfTheRunningStory) {
    Play("First.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    ASSERT_NE(Screen(paths::kFaceWindow)->GetComponent<PlayerFaceConfig>(), nullptr);
    EXPECT_FLOAT_EQ(FaceGroup()->alpha, 1.0f);

    // Menu, settings, the story page's face-window row: off, saved, closed.
    TapScreen(paths::kMenuButton);
    ASSERT_TRUE(driver.StepUntil([this] { return MenuShown(); }, 60));
    TapAt(MenuEntry(story::systemmenu_paths::kConfig));
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == screens::kConfigScene; }, 120));
    driver.Step(5);
    for (int i = 0; i < 2; ++i) Press("Right Shoulder", 2);
    for (int i = 0; i < 5; ++i) Press("Ddown", 2);
    Press("Dright", 2);
    ASSERT_FALSE(PlayerFaceConfig::faceON);
    Press("Circle", 2);
    ASSERT_TRUE(Answer(true));
    Press("B", 1);
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == "Main" && MenuShown(); }, 120));
    EXPECT_FLOAT_EQ(FaceGroup()->alpha, 0.0f);

    PlayerFaceConfig::faceON = true;
    driver.Step(1);
    EXPECT_FLOAT_EQ(FaceGroup()->alpha, 1.0f);
}

TEST_F(FaceWindowTest, TheShadowLiesUnderTheFrameWithTheFramesPictureAtItsSizeAndBothWaitForAFace) {
    Play("First.\n");
    engine::Image* frame = ImageAt(paths::kFaceWindowFrame);
    engine::Image* shadow = ImageAt(paths::kFaceWindowShadow);
    auto* copy = shadow->gameObject()->GetComponent<SpriteCopy>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->copyImage.get(), frame);
    ASSERT_NE(frame->sprite, nullptr);
    EXPECT_EQ(shadow->sprite, frame->sprite);
    EXPECT_EQ(shadow->transform()->sizeDelta, frame->sprite->size());
    EXPECT_LT(shadow->transform()->GetSiblingIndex(), frame->transform()->GetSiblingIndex());
    // No window-face character: the empty window covers nothing.
    EXPECT_FALSE(frame->enabled());
    EXPECT_FALSE(shadow->enabled());
}

TEST_F(FaceWindowTest, TheBadgesAreRegisteredInTheSpriteCacheAndShownFromIt) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    auto* sprites = adv->GetComponent<SpriteManager>();
    ASSERT_NE(sprites, nullptr);
    for (const char* name : {paths::kAutoSprite, paths::kSkipSprite, paths::kForceSkipSprite}) {
        auto it = FileManager::spriteDic.find(name);
        ASSERT_NE(it, FileManager::spriteDic.end()) << name;
        EXPECT_TRUE(std::find(sprites->spritesList.begin(), sprites->spritesList.end(), it->second) !=
                    sprites->spritesList.end())
            << name;
    }
    engine::Image* badge = ImageAt(paths::kAutoSkip);
    ADVManager::auto_ = true;
    driver.Step(1);
    EXPECT_EQ(badge->sprite, FileManager::spriteDic[paths::kAutoSprite]);
    ADVManager::skip = true;
    driver.Step(1);
    EXPECT_EQ(badge->sprite, FileManager::spriteDic[paths::kSkipSprite]);
}

}  // namespace
