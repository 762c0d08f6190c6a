// The story's icon under the layers opened over the story: the backlog, the
// controls help and the settings cover it whole while they are open, and it
// is drawn over the story again once they close.
#include "engine/core/RectTransform.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/services/IScreenPages.h"
#include "game/story/BackLogWindow.h"
#include "game/story/ControlsHelpPaths.h"
#include "game/story/StoryPaths.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuPaths.h"
#include "tests/game/stage/StageFixture.h"

namespace {

// Measures how much of the story's icon can be seen by drawing the same moment twice, with the
// icon on and off, and counting the pixels that differ. Each test shows the icon, opens a layer by
// tapping its button, expects a count of zero, then closes the layer and expects more than 1000
// again. That last count matters, since an icon that had simply vanished would also give zero.
// ShowIcon has to run before IconPixels, which uses the icon without a null check.
class IconUnderLayersTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        MyDialog::RegisterTemplate();
        FileManager::Instance();
        screens::RegisterScreenScenes();
        ScreenPagesService::Bind(std::make_shared<DirectScreenPages>());
        driver.Step(1);
    }

    static engine::GameObject* Screen(const std::string& path) {
        return engine::HeadlessDriver::Find(std::string(story::paths::kCanvas) + "/" + path);
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the failure recorded.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        driver.Tap(go);
    }
    engine::Image* Icon() const {
        engine::GameObject* go = engine::GameObject::Find("RenderCanvas/Icon/iconObj");
        return go ? go->GetComponent<engine::Image>() : nullptr;
    }
    void ShowIcon() {
        PlayToText("[icon show file=icon_shell xpos=-700 ypos=380 time=0]\nFirst.\n\nSecond.\n");
        ASSERT_NE(Icon(), nullptr);
        ASSERT_NE(Icon()->sprite, nullptr);
    }

    // Draws directly, without stepping the driver, so no game time passes between two calls. An
    // empty name skips saving a picture.
    static std::vector<uint8_t> Frame(const std::string& name) {
        engine::SoftwareRenderer r;
        engine::UI::PrepareFrame();
        r.BeginFrame(1920, 1080, engine::Color::black());
        engine::UI::DrawCanvases(r);
        r.EndFrame();
        if (!name.empty()) SaveFrame(name);
        return r.frame().pixels();
    }
    // How many pixels the icon changes in the frame as it stands.
    int IconPixels(const std::string& name = "") {
        const std::vector<uint8_t> with = Frame(name);
        // Only the image component is switched, and no step runs in between, so the icon is the
        // one thing that differs between the two frames. It is switched on again before the
        // comparison, so an early return can't leave it hidden.
        Icon()->set_enabled(false);
        const std::vector<uint8_t> without = Frame("");
        Icon()->set_enabled(true);
        // -1 fails both kinds of check used here, equal to 0 and greater than 1000.
        if (with.size() != without.size()) return -1;
        int differ = 0;
        // Pixels are four bytes each and count once however many of their bytes differ. A 1920 x
        // 1080 frame has 8294400 bytes, so the result can be at most 2073600.
        for (size_t i = 0; i + 3 < with.size(); i += 4)
            if (!std::equal(with.begin() + static_cast<long>(i), with.begin() + static_cast<long>(i + 4),
                            without.begin() + static_cast<long>(i)))
                ++differ;
        return differ;
    }

    story::SystemMenu* Menu() const {
        return adv->systemmenuobj ? adv->systemmenuobj->GetComponent<story::SystemMenu>() : nullptr;
    }
    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
};

TEST_F(IconUnderLayersTest, TheBacklogCoversTheIconUntilItCloses) {
    ShowIcon();
    // Sets the baseline: zero under the backlog means something only if the icon could be seen
    // before.
    ASSERT_GT(IconPixels(), 1000) << "the icon shows over the story";
    story::BackLogWindow* window = adv->GetComponent<story::BackLogWindow>();
    Tap(Screen(story::paths::kBackLogButton));
    ASSERT_TRUE(driver.StepUntil([&] { return window->IsOpen(); }, 60));
    driver.Step(30);
    EXPECT_EQ(IconPixels("icon_under_backlog.png"), 0);
    // The same button closes the backlog, so it must still react to a tap while the window is
    // open.
    Tap(Screen(story::paths::kBackLogButton));
    ASSERT_TRUE(driver.StepUntil([&] { return !window->IsOpen(); }, 60));
    driver.Step(2);
    EXPECT_GT(IconPixels(), 1000) << "back over the story";
}

TEST_F(IconUnderLayersTest, TheControlsHelpCoversTheIconUntilItCloses) {
    ShowIcon();
    Tap(Screen(story::paths::kHelpButton));
    const std::string view = std::string(story::paths::kHelpHost) + "/" + story::help_paths::kView;
    ASSERT_TRUE(driver.StepUntil([&] { return Screen(view) != nullptr; }, 30));
    // From its first, still faint frame on.
    EXPECT_EQ(IconPixels(), 0);
    driver.Step(15);
    EXPECT_EQ(IconPixels("icon_under_help.png"), 0);
    input->Press("B");
    ASSERT_TRUE(driver.StepUntil([&] { return Screen(view) == nullptr; }, 60));
    driver.Step(2);
    EXPECT_GT(IconPixels(), 1000);
}

TEST_F(IconUnderLayersTest, TheMenuAndTheSettingsOpenedFromItCoverTheIcon) {
    ShowIcon();
    Tap(Screen(story::paths::kMenuButton));
    // Menu() is looked up again on every pass, because the menu object doesn't exist until the tap
    // has taken effect.
    ASSERT_TRUE(driver.StepUntil([&] { return Menu() && Menu()->moveposend; }, 60));
    EXPECT_EQ(IconPixels("icon_under_menu.png"), 0);
    engine::RectTransform* entry = adv->systemmenuobj->transform()->Find(story::systemmenu_paths::kConfig);
    ASSERT_NE(entry, nullptr);
    Tap(entry->gameObject());
    ASSERT_TRUE(driver.StepUntil([] { return ActiveScene() == screens::kConfigScene; }, 120));
    driver.Step(30);
    EXPECT_EQ(IconPixels("icon_under_settings.png"), 0);
    input->Press("B");
    // The scene name alone is not enough: the menu must also be there with moveposend set before
    // the next count is taken.
    ASSERT_TRUE(driver.StepUntil([this] { return ActiveScene() == "Main" && Menu() && Menu()->moveposend; }, 120));
    EXPECT_EQ(IconPixels(), 0) << "the menu is still open";
    // The first B left the settings and this second one closes the menu, so the icon may show only
    // after it.
    input->Press("B");
    ASSERT_TRUE(driver.StepUntil([this] { return Menu() == nullptr; }, 120));
    driver.Step(2);
    EXPECT_GT(IconPixels(), 1000);
}

}  // namespace
