// The home screen against the fake server: a returning player's start goes
// through the title, the download check, the loading scene and the hub to
// "MyPage", which shows the kept header and footer, the character with its
// home voice line and the banners of the server's replies; the screen is
// saved in Japanese, English and Arabic, and the header with its status block.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/Config.h"
#include "game/ui/HomeBannerCarousel.h"
#include "game/ui/MyPageCharacter.h"
#include "game/ui/MyPagePaths.h"
#include "game/ui/ScreenCapture.h"
#include "game/ui/Share.h"
#include "testing/standins/StandInScenes.h"
#include "tests/game/ui/HomeTestSupport.h"

namespace {

using home_test::Find;
using home_test::Shows;
using nlohmann::json;
namespace mp = ui_paths::mypage;
namespace hp = ui_paths::header;

constexpr long kBlinkPixels = 2500;  // both eyes of the bust-up, shut or open

std::string Frames(const std::string& name) { return std::string(VELQ_BINARY_DIR) + "/home-frames/" + name + ".png"; }
std::string Golden(const std::string& name) {
    return std::string(VELQ_SOURCE_DIR) + "/tests/game/ui/golden/" + name + ".png";
}

class MyPageScreenTest : public home_test::HomeTest {
protected:
    MyPageScreenTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        HomeTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        // The cast's pictures are made by the build beside the resources.
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&velq::testing::WithStandIns<&ui::RegisterUiScenes>);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
};

TEST_F(MyPageScreenTest, TheStartReachesTheHomeScreenWithTheServersCharacterLineAndBanners) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    EXPECT_EQ(loaded, (flow_test::Paths{"Loading", "Top", "DownloadAssets", "Loading", "Stopover", "MyPage"}));
    for (const char* path : {"banner/get", "user/homevoice/get", "character/get"})
        EXPECT_FALSE(server->CallsTo(path).empty()) << path;
    flow_test::Driver().Step(5);
    // The kept bars, with the status block on the home screen.
    EXPECT_TRUE(Shows(hp::kRoot));
    EXPECT_TRUE(Shows(ui_paths::footer::kRoot));
    EXPECT_TRUE(Shows(home_test::Header(hp::kStatusUI)));
    EXPECT_FALSE(Shows(home_test::Header(hp::kPageNameUI)));
    EXPECT_EQ(TextAt(home_test::Header(hp::kGemCount)), "35");
    EXPECT_EQ(TextAt(home_test::Header(hp::kHeartCount)), "120");
    // The first character, its line and its bust-up.
    EXPECT_EQ(TextAt(mp::InScene(mp::kComment)), "Welcome back. The ferry is running on time today.");
    auto* bust = engine::HeadlessDriver::Get<MyPageCharacter>(mp::InScene(mp::kCharacterStage));
    ASSERT_NE(bust, nullptr);
    ASSERT_NE(bust->body.get(), nullptr);
    // The bust stands in its window: its top (the face) inside it, the rest cut by the window's edges
    // above the comment balloon, not drawn down to the footer.
    {
        engine::Vector2 stage[4], body[4], balloon[4];
        bust->gameObject()->transform()->GetWorldCorners(stage);
        bust->body->transform()->GetWorldCorners(body);
        engine::HeadlessDriver::Find(mp::InScene("CommentBalloon"))->transform()->GetWorldCorners(balloon);
        EXPECT_LT(body[1].y, stage[1].y);
        EXPECT_GT(body[1].y, stage[0].y);
        EXPECT_GE(stage[0].y, balloon[1].y - 0.5f);
        auto* mask = bust->gameObject()->GetComponent<engine::RectMask2D>();
        EXPECT_TRUE(mask && mask->enabled());
    }
    flow_test::Driver().Tap(mp::InScene(mp::kNextChara));
    EXPECT_EQ(TextAt(mp::InScene(mp::kComment)), "You came! I kept a seat for you by the window.");
    flow_test::Driver().Step();
    EXPECT_EQ(bust->shownNo, 2);
    EXPECT_NE(bust->body.get(), nullptr);
    // The banners of the reply: the disabled one is left out.
    auto* main = engine::HeadlessDriver::Get<ScrollSpriteChange>(mp::InScene(mp::kBannerImage));
    auto* link = engine::HeadlessDriver::Get<ScrollSpriteChange>(mp::InScene(mp::kLinkBannerImage));
    ASSERT_TRUE(main && link);
    EXPECT_EQ(main->changeScenes,
              (std::vector<std::string>{"Event/1/chara01,chara02", "Gacha/7", "Trade/4/x", "Tech"}));
    EXPECT_EQ(link->changeScenes, std::vector<std::string>{"link/https://www.example.com/velq/news"});
    // A banner tap opens its screen through the scene change with the item handed on.
    flow_test::Driver().Tap(mp::InScene(mp::kBannerImage));
    ASSERT_TRUE(StepUntil([] { return !ChangeSceneAsync::isProcessing && flow_test::ActiveName() != mp::kSceneName; }));
    EXPECT_EQ(flow_test::ActiveName(), "Event");
    EXPECT_EQ(VELQMainSystem::bannerJumpID, "1");
    EXPECT_EQ(VELQMainSystem::bannerJumpCharaID, "chara01");
}

TEST_F(MyPageScreenTest, TheHomeScreenIsSavedInThreeLanguagesAndMatchesItsReference) {
    ASSERT_TRUE(RunToHome());
    struct Shot {
        int language;
        const char* name;
    };
    for (const Shot s :
         {Shot{Config::English, "mypage_en"}, Shot{Config::Japanese, "mypage_ja"}, Shot{Config::Arabic, "mypage_ar"}}) {
        Config::languageType = s.language;
        engine::SceneManager::LoadScene(mp::kSceneName);
        flow_test::Driver().Step(10);
        ASSERT_TRUE(flow_test::Driver().SaveFrame(Frames(s.name))) << s.name;
    }
    Config::languageType = Config::English;
    engine::SceneManager::LoadScene(mp::kSceneName);
    flow_test::Driver().Step(10);
    const auto compare = flow_test::Driver().CompareFrame(Frames("mypage_en_compare"), Golden("mypage_en"), 12);
    // The character blinks on its own clock: its eyes may differ, nothing else.
    EXPECT_TRUE(compare.same ||
                (compare.message.find("pixels differ") != std::string::npos && compare.differing < kBlinkPixels))
        << compare.message << " " << compare.diffPath;
}

TEST_F(MyPageScreenTest, TheHeaderWithItsStatusBlockMatchesItsReference) {
    ASSERT_TRUE(RunToHome());
    // The header alone over a hidden home screen.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        root->SetActive(false);
    Find(ui_paths::footer::kRoot)->SetActive(false);
    flow_test::Driver().Step(3);
    const auto compare = flow_test::Driver().CompareFrame(Frames("header_status"), Golden("header_status"), 12);
    EXPECT_TRUE(compare.same) << compare.message << " " << compare.diffPath;
    // Elsewhere the page name and its description, and the back button once there is a way back.
    ChangeSceneAsync::returnSceneName = {mp::kSceneName};
    engine::SceneManager::LoadScene("Gacha");
    flow_test::Driver().Step(3);
    EXPECT_TRUE(Shows(home_test::Header(hp::PageName("gacha"))));
    EXPECT_TRUE(Shows(home_test::Header(hp::kBackButton)));
    EXPECT_TRUE(flow_test::Driver().SaveFrame(Frames("header_pagename")));
}

// The home screen's share control: a picture of the screen goes to the
// platform's share client with the share text, and the share it reports
// earns the share present once.
TEST_F(MyPageScreenTest, TheShareControlEarnsTheSharePresentOnce) {
    ASSERT_TRUE(RunToHome());
    engine::UI::SetRenderer(&flow_test::Driver().renderer());
    engine::PlayerPrefs::SetInt(TwitterAction::kIncentiveKey, 0);
    const std::string picture = capture::DataPath("Screenshot.png");
    server->ClearCalls();
    engine::Log::ClearRecent();
    ASSERT_TRUE(flow_test::Driver().Tap(mp::InScene(mp::kShareButton)));
    ASSERT_TRUE(StepUntil([this] { return !server->CallsTo("user/status").empty(); }, 15));
    EXPECT_TRUE(engine::Log::Contains("with " + picture)) << "the picture went with the text";
    EXPECT_TRUE(engine::Files::Exists(picture));
    const auto adds = server->CallsTo("user/present/add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].Field("presentID"), "share_incentive");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(TwitterAction::kIncentiveKey, 0), 1);
    ASSERT_TRUE(StepUntil([] { return flow_test::InputActive(); }, 5));

    // A second share is reported too, and earns nothing more.
    ASSERT_TRUE(flow_test::Driver().Tap(mp::InScene(mp::kShareButton)));
    StepUntil([] { return false; }, 2);
    EXPECT_EQ(server->CallsTo("user/present/add").size(), 1u);
    engine::UI::SetRenderer(nullptr);
}

// A player reads the home character's line and the banners' names in their language: the Japanese world
// with its English versions, the Japanese for a language without one.
struct HomeLanguage {
    int language;
    const char* line;
    const char* banner;
};

class MyPageLanguageTest : public MyPageScreenTest, public ::testing::WithParamInterface<HomeLanguage> {};

TEST_P(MyPageLanguageTest, TheCharactersLineAndTheBannersAreInThePlayersLanguage) {
    Config::SetLanguageType(GetParam().language);
    ASSERT_TRUE(RunToHome());
    flow_test::Driver().Step(5);
    EXPECT_EQ(TextAt(mp::InScene(mp::kComment)), GetParam().line);
    ASSERT_TRUE(VELQMainSystem::bannerGet);
    ASSERT_FALSE(VELQMainSystem::bannerGet->banners.empty());
    EXPECT_EQ(VELQMainSystem::bannerGet->banners[0].description, GetParam().banner);
    ASSERT_TRUE(flow_test::Driver().SaveFrame(Frames(std::string("mypage_line_") + Config::GetLanguageCode())));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MyPageLanguageTest,
    ::testing::Values(HomeLanguage{Config::English, "Welcome back. The ferry is running on time today.",
                                   "Summer festival"},
                      HomeLanguage{Config::Japanese, "おかえり。今日はフェリーが時間どおりだよ。", "夏祭り"},
                      HomeLanguage{Config::Korean, "おかえり。今日はフェリーが時間どおりだよ。", "夏祭り"}));

}  // namespace
