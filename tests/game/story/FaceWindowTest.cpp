// The story screen's face window follows the settings' face-window switch,
// its shadow shows the frame's picture, and the auto and skip badges come
// from the shared sprite cache, filled by the controller's sprite list. The
// frame and the badges are the built store's pictures; without them the
// window shows no frame and the indicator stays hidden.
#include "OverlayTestSupport.h"
#include "engine/core/Paths.h"
#include "engine/gfx/SpriteLoader.h"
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
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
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

// The store's pictures by name, at the sizes the screen lays out: the frame
// fills the window (its rounded corners clear, its field light) and each badge
// fills the indicator.
TEST_F(FaceWindowTest, TheFrameAndTheBadgesAreTheStoresPicturesAtTheirPlacesSizes) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    struct Case {
        const char* name;
        engine::SpritePtr shown;
        const char* place;
    };
    const Case cases[] = {{"face_window", ImageAt(paths::kFaceWindowFrame)->sprite, paths::kFaceWindowFrame},
                          {paths::kAutoSprite, FileManager::spriteDic[paths::kAutoSprite], paths::kAutoSkip},
                          {paths::kSkipSprite, FileManager::spriteDic[paths::kSkipSprite], paths::kAutoSkip},
                          {paths::kForceSkipSprite, FileManager::spriteDic[paths::kForceSkipSprite], paths::kAutoSkip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.shown, nullptr);
        EXPECT_EQ(c.shown->name, c.name);
        auto stored = engine::LoadSpriteResource(std::string("ui/adv/") + c.name);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(c.shown->texture, stored->texture);
        EXPECT_EQ(c.shown->size(), Screen(c.place)->transform()->sizeDelta);
    }
    const engine::Texture& frame = *ImageAt(paths::kFaceWindowFrame)->sprite->texture;
    EXPECT_LT(frame.GetPixel(1, 1).a, 0.05f);
    const engine::Color field = frame.GetPixel(frame.width() / 2, frame.height() / 2);
    EXPECT_GT(field.a, 0.8f);
    EXPECT_GT(field.r + field.g + field.b, 2.4f);
}

// A store without the pictures: the story plays, a window face stands in the
// window without a blank frame or shadow square, the indicator stays hidden
// through the modes, and the log names what is missing.
TEST_F(FaceWindowTest, WithoutTheStoresPicturesTheWindowHasNoFrameAndTheIndicatorStaysHidden) {
    engine::Paths::SetResourcesPath(std::string(VELQ_SOURCE_DIR) + "/resources");
    engine::Log::ClearRecent();
    Play("First.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_TRUE(engine::Log::Contains("no picture at ui/adv/face_window"));
    EXPECT_TRUE(engine::Log::Contains("AutoSkip: no picture for auto skip forceskip"));

    engine::Image* frame = ImageAt(paths::kFaceWindowFrame);
    engine::Image* shadow = ImageAt(paths::kFaceWindowShadow);
    EXPECT_EQ(frame->sprite, nullptr);
    engine::GameObject::Create("chara_face", Screen(paths::kWindowCharaLayer)->transform());
    driver.Step(2);
    EXPECT_FALSE(frame->enabled());
    EXPECT_FALSE(shadow->enabled());

    engine::Image* badge = ImageAt(paths::kAutoSkip);
    for (bool* mode : {&ADVManager::auto_, &ADVManager::skip}) {
        *mode = true;
        driver.Step(3);
        EXPECT_FALSE(badge->enabled());
    }
    EXPECT_EQ(badge->sprite, nullptr);
    ADVManager::skip = ADVManager::auto_ = false;
    Advance();
    EXPECT_EQ(Shown(), "Second.");
}

}  // namespace
