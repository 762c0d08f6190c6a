// Pictures of the title (with and without its take-over panel) and of the
// consent screen, in Japanese and English.
#include "game/flow/PrivacyPolicyScene.h"
#include "game/flow/TakeOver.h"
#include "game/flow/TitlePaths.h"
#include "tests/game/flow/TitleTestSupport.h"

namespace {

using flow_test::Driver;

struct Picture {
    int language;
    const char* name;
};

class TitlePictureTest : public flow_test::TitleFlowTest, public ::testing::WithParamInterface<Picture> {
protected:
    std::string Save(const std::string& stem) {
        const std::string path =
            std::string(VELQ_BINARY_DIR) + "/title-frames/" + stem + "_" + GetParam().name + ".png";
        EXPECT_TRUE(Driver().SaveFrame(path)) << path;
        return path;
    }
    // Whether bright text is drawn somewhere in the band of rows (counted from the top).
    bool Inked(int top, int bottom) {
        const auto& r = Driver().renderer();
        for (int y = top; y < bottom; y += 3)
            for (int x = 200; x < 1720; x += 3)
                if (engine::Color c = r.PixelAt(x, 1079 - y); c.r > 0.85f && c.g > 0.85f) return true;
        return false;
    }
};

TEST_P(TitlePictureTest, TheTitleAndItsTakeOverPanelRender) {
    Config::languageType = GetParam().language;
    Open(TopManager::kSceneName);
    Save("title");
    EXPECT_TRUE(Inked(180, 420));  // the game's name
    ASSERT_TRUE(Driver().Tap(std::string(flow::title_paths::kCanvas) + "/" + flow::title_paths::kTransferButton));
    Save("title_takeover");
    EXPECT_TRUE(Inked(200, 500));  // the explanation
}

TEST_P(TitlePictureTest, TheConsentRenders) {
    Config::languageType = GetParam().language;
    Open(PrivacyPolicy::kSceneName);
    Save("consent");
    EXPECT_TRUE(Inked(300, 600));  // the policy text
}

INSTANTIATE_TEST_SUITE_P(Languages, TitlePictureTest,
                         ::testing::Values(Picture{Config::Japanese, "ja"}, Picture{Config::English, "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
