// The window-face character stands in the story screen's face window: its
// frame and shadow show while she is there, the settings' switch hides the
// window, and her vanish leaves no empty frame behind.
#include "engine/ui/Canvas.h"
#include "game/assets/SpriteCopy.h"
#include "game/core/widgets/PlayerFaceConfig.h"
#include "game/story/StoryPaths.h"
#include "game/story/StoryWidgets.h"
#include "tests/game/stage/StageFixture.h"

namespace {

namespace paths = story::paths;

class FaceWindowStageTest : public StageTest {
protected:
    void TearDown() override {
        PlayerFaceConfig::faceON = true;
        StageTest::TearDown();
    }
    static engine::GameObject* At(const char* path) {
        return engine::HeadlessDriver::Find(std::string(paths::kCanvas) + "/" + path);
    }
    static engine::Image* ImageAt(const char* path) { return At(path)->GetComponent<engine::Image>(); }
};

TEST_F(FaceWindowStageTest, TheWindowFaceStandsFramedInTheFaceWindowWhichTheSwitchHides) {
    PlayToText("[港 昼]\n[ソラ 私服 正面 顔]\n\n【ソラ】\nずるい。\n\n[ソラ 消]\n\n帰った。\n");
    engine::GameObject* layer = At(paths::kWindowCharaLayer);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->transform()->childCount(), 1);
    EXPECT_EQ(layer->transform()->children()[0]->gameObject()->name.rfind("chara", 0), 0u);
    engine::Image* frame = ImageAt(paths::kFaceWindowFrame);
    engine::Image* shadow = ImageAt(paths::kFaceWindowShadow);
    EXPECT_TRUE(frame->enabled());
    EXPECT_TRUE(shadow->enabled());
    ASSERT_NE(frame->sprite, nullptr);
    EXPECT_EQ(shadow->sprite, frame->sprite);
    EXPECT_EQ(shadow->gameObject()->GetComponent<SpriteCopy>()->copyImage.get(), frame);
    EXPECT_TRUE(SaveFrame("face_window.png"));

    auto* group = At(paths::kFaceWindow)->GetComponent<engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    PlayerFaceConfig::faceON = false;
    driver.Step(1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    PlayerFaceConfig::faceON = true;
    driver.Step(1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    Advance();
    EXPECT_EQ(Shown(), "帰った。");
    // The vanish fades her out beside the text, then removes her.
    ASSERT_TRUE(driver.StepUntil([layer] { return layer->transform()->childCount() == 0; }, 120));
    driver.Step(1);
    EXPECT_FALSE(frame->enabled());
    EXPECT_FALSE(shadow->enabled());
}

// Auto mode slides the indicator in beside the buttons, showing the store's "auto" badge.
TEST_F(FaceWindowStageTest, AutoModeSlidesInTheAutoBadgeBelowTheCornerButtons) {
    PlayToText("[港 昼]\n\nおはよう。\n");
    auto* indicator = At(paths::kAutoSkip)->GetComponent<story::AutoSkip>();
    ASSERT_NE(indicator, nullptr);
    ADVManagerStatics::auto_ = true;
    adv->StartCoroutine(indicator->AutoSkipShow());
    ASSERT_TRUE(driver.StepUntil(
        [indicator] { return indicator->canvasgroup->alpha >= 1 && indicator->image->color.a >= 1; }, 120));
    ASSERT_NE(indicator->image->sprite, nullptr);
    EXPECT_EQ(indicator->image->sprite->name, paths::kAutoSprite);
    EXPECT_TRUE(indicator->image->enabled());
    EXPECT_TRUE(SaveFrame("auto_badge.png"));
    ADVManagerStatics::auto_ = false;
}

}  // namespace
