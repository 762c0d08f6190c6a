// The loading scene: the first pass routes to consent, digest, prologue or
// title; the later pass registers the content by category and opens the hub.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingScreen.h"
#include "game/flow/Stopover.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Paths;
using nlohmann::json;

// A test sets the preferences and the player's data, then RunLoading() starts the scene and waits
// for the one it hands over to. VELQMainSystem::isInitialDataLoaded selects the pass: tests of the
// later pass set it to true first.
class LoadingTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The story scene is an empty one here, so reaching it is enough and no story runs on from
        // it.
        engine::SceneManager::Register("Main", [](engine::Scene& scene) { scene.CreateRoot("StoryStandIn"); });
        // Consent counts as given by default. Tests that want the run to end at the consent screen
        // set this back to 0.
        engine::PlayerPrefs::SetInt("velq_first_privacy_policy", 1);
    }

    // Runs the loading scene until it has handed over to `until`.
    bool RunLoading(const std::string& until) {
        // Calls made before this run are dropped, so that CallPaths() lists those of the loading
        // alone.
        server->ClearCalls();
        engine::SceneManager::LoadSceneAsync(Loading::kSceneName);
        // The target can be active while the hub is still loaded, so the wait also lasts until the
        // hub is gone.
        return StepUntil([&] { return ActiveName() == until && !hubLoaded(); });
    }
    static bool hubLoaded() { return engine::SceneManager::GetSceneByName(Stopover::kSceneName) != nullptr; }

    // Adds the digest to the player's side stories. With read false the first pass plays it, with
    // true it goes on to the prologue check.
    void Digest(bool read) {
        WithPlayer([read](json& p) {
            p["sideStoryGet"]["sideStories"].push_back({{"sideStoryID", "main_digest_01"}, {"read", read}});
        });
    }
    // A storyline that still names a next scenario is what makes the prologue count as unfinished.
    // The pass then starts that scenario, pr_002.
    void PrologueLeft() {
        WithPlayer([](json& p) {
            p["status"]["scenarioStatus"].push_back(
                {{"storyID", "prologue_story_1"}, {"nextScenarios", json::array({{{"scenarioID", "pr_002"}}})}});
        });
    }
};

// The order matters, as the lists are compared whole. The later pass makes the first three of
// these calls but leaves out user/sidestory/get.
const Paths kFirstPassCalls = {"user/status", "info/get", "limitinfo/get", "user/sidestory/get"};

TEST_F(LoadingTest, FirstPassWithoutConsentOpensTheConsent) {
    engine::PlayerPrefs::SetInt("velq_first_privacy_policy", 0);
    ASSERT_TRUE(RunLoading("PrivacyPolicy"));
    EXPECT_EQ(CallPaths(), kFirstPassCalls);
    // The flag is set by the end of the first pass, and so the next loading would run as the later
    // one.
    EXPECT_TRUE(VELQMainSystem::isInitialDataLoaded);
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(LoadingTest, FirstPassWithTheDigestUnreadPlaysItAndReturnsToTheTitle) {
    Digest(false);
    // The prologue is open too, which shows that an unread digest goes first.
    PrologueLeft();
    ASSERT_TRUE(RunLoading("Main"));
    Paths expected = kFirstPassCalls;
    expected.push_back("user/sidestory/start");
    EXPECT_EQ(CallPaths(), expected);
    EXPECT_EQ(server->CallsTo("user/sidestory/start")[0].Field("sideStoryID"), "main_digest_01");
    // This is the scene to return to when the digest is over, here the title.
    EXPECT_EQ(ADVManagerStatics::returnScene, "Top");
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    EXPECT_TRUE(VELQMainSystem::isPrologue);
}

TEST_F(LoadingTest, FirstPassWithThePrologueLeftStartsItOnRouteOne) {
    Digest(true);
    PrologueLeft();
    ASSERT_TRUE(RunLoading("Main"));
    Paths expected = kFirstPassCalls;
    expected.push_back("user/scenario/start");
    EXPECT_EQ(CallPaths(), expected);
    EXPECT_EQ(server->CallsTo("user/scenario/start")[0].Field("scenarioID"), "pr_002");
    ASSERT_NE(VELQMainSystem::scenarioStart, nullptr);
    // The prologue is started on route 1 without the player being asked.
    EXPECT_EQ(VELQMainSystem::scenarioStart->routeChoice, 1);
    EXPECT_TRUE(VELQMainSystem::isPrologue);
}

TEST_F(LoadingTest, FirstPassWithNothingLeftOpensTheTitle) {
    // The digest is read and no prologue scenario is added, so neither story is due and the title
    // is the only way left.
    Digest(true);
    ASSERT_TRUE(RunLoading("Top"));
    EXPECT_EQ(CallPaths(), kFirstPassCalls);
}

TEST_F(LoadingTest, LaterPassGoesThroughTheHubToHome) {
    VELQMainSystem::isInitialDataLoaded = true;
    // Together with the stored login bonus time below, this is the player state in which the hub
    // is expected to go on to MyPage.
    engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
    VELQMainSystem::SaveLoginBonusTime();
    ASSERT_TRUE(RunLoading("MyPage"));
    const Paths calls = CallPaths();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(Paths(calls.begin(), calls.begin() + 3), (Paths{"user/status", "info/get", "limitinfo/get"}));
    EXPECT_EQ(calls[3], "app/version/get");  // the hub's pass
    // The wait ends only at MyPage, so the list of loaded scenes is what shows that the way led
    // through the hub.
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "Stopover"), loaded.end());
    // The built-in scripts numbered in name order.
    const char* kInNameOrder[] = {"haru_film_night", "haru_harbour_map",   "haru_map_lighthouse", "haru_map_market",
                                  "haru_two_roads",  "investigation_demo", "stage_tour",          "story_demo"};
    for (int i = 0; i < static_cast<int>(std::size(kInNameOrder)); ++i)
        EXPECT_EQ(ADVManagerStatics::ScenarioID.at(kInNameOrder[i]), i) << kInNameOrder[i];
}

TEST_F(LoadingTest, LaterPassWithThePrologueLeftStartsItInsteadOfTheHub) {
    VELQMainSystem::isInitialDataLoaded = true;
    Digest(false);  // the later pass does not look at the digest
    PrologueLeft();
    ASSERT_TRUE(RunLoading("Main"));
    // The list ends with the scenario start: there is no user/sidestory/get, and no
    // app/version/get, which would be the hub's first call.
    EXPECT_EQ(CallPaths(), (Paths{"user/status", "info/get", "limitinfo/get", "user/scenario/start"}));
}

TEST_F(LoadingTest, LaterPassOpensSoundArchivesAtOnceAndOnlyListsPictureArchives) {
    VELQMainSystem::isInitialDataLoaded = true;
    // Without consent the run ends at the consent screen and never reaches the hub, while the
    // archives have been registered by then.
    engine::PlayerPrefs::SetInt("velq_first_privacy_policy", 0);
    // The downloaded list, in the cache under its enciphered name.
    ASSERT_TRUE(
        flow_test::PackArchive(folder + "/Cache/" + Encrypt_Decrypt::EncryptionString("assetbundlelist"),
                               {{"AssetBundleList.json", R"({"list":[{"fileName":"voice_ch01","category":"voice"},)"
                                                         R"({"fileName":"cg_ch01","category":"cg"},)"
                                                         R"({"fileName":"extra_pack","category":"movie"}]})"}}));
    // The list names the archives in plain text, but their files lie in the cache under enciphered
    // names, so each name is enciphered for its path.
    for (const char* name : {"voice_ch01", "cg_ch01", "extra_pack"})
        ASSERT_TRUE(flow_test::PackArchive(folder + "/Cache/" + Encrypt_Decrypt::EncryptionString(name),
                                           {{"readme.txt", name}}));
    ASSERT_TRUE(RunLoading("PrivacyPolicy"));
    // The lists hold the plain names from the download list, sorted by category. The cg archive is
    // listed as well, although it is not opened yet.
    EXPECT_EQ(MyAssetBundleManager::bundleName_VOICE, Paths{"voice_ch01"});
    EXPECT_EQ(MyAssetBundleManager::bundleName_CG, Paths{"cg_ch01"});
    // Opened: the sound archive and the unknown one; the picture archive waits for its first use.
    auto& open = MyAssetBundleManager::assetBundleDic;
    EXPECT_TRUE(MyAssetBundleManager::IsOpen(open["voice_ch01"]));
    EXPECT_TRUE(MyAssetBundleManager::IsOpen(open["extra_pack"]));
    EXPECT_FALSE(MyAssetBundleManager::IsOpen(open["cg_ch01"]));
}

// A banner archive listed without its manifest: the later pass reads every
// manifest once and tells the missing one in one line.
TEST_F(LoadingTest, AMissingBannerManifestIsReadOnceAndToldOnce) {
    VELQMainSystem::isInitialDataLoaded = true;
    engine::PlayerPrefs::SetInt("velq_first_privacy_policy", 0);
    ASSERT_TRUE(flow_test::PackArchive(
        folder + "/Cache/" + Encrypt_Decrypt::EncryptionString("assetbundlelist"),
        {{"AssetBundleList.json", R"({"list":[{"fileName":"banner_home","category":"banner"}]})"}}));
    ASSERT_TRUE(flow_test::PackArchive(folder + "/Cache/" + Encrypt_Decrypt::EncryptionString("banner_home"),
                                       {{"readme.txt", "banner"}}));
    std::vector<std::string> lines, errors;
    // Every line is kept, and errors a second time in their own list, so reads can be counted
    // apart from complaints. The sink refers to these local vectors and must not outlive them.
    engine::Log::SetSink([&](engine::LogLevel level, const std::string& line) {
        lines.push_back(line);
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(RunLoading("PrivacyPolicy"));
    engine::Log::SetSink(nullptr);
    // Counts the lines that contain the text, not the occurrences within a line.
    auto count = [](const std::vector<std::string>& in, const std::string& text) {
        return std::count_if(in.begin(), in.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Each read names the manifest it reads, once per pass.
    for (const char* manifest : {"bg_assetbundlemanifestlist", "cg_assetbundlemanifestlist",
                                 "banner_assetbundlemanifestlist", "ui_assetbundlemanifestlist"})
        EXPECT_EQ(count(lines, std::string(" : ") + manifest), 1) << manifest;
    // The missing manifest and the missing built-in copy of the banner archive: one line each.
    EXPECT_EQ(count(errors, "banner_assetbundlemanifestlist"), 1);
    // This text does not occur in the manifest's name, so the two counts cannot pick up each
    // other's line.
    EXPECT_EQ(count(errors, "banner_home"), 1);
}

// The bar shows what the text says from the scene's first frame: 0% is an empty bar.
TEST_F(LoadingTest, TheBarAndItsPercentageAgreeFromTheFirstFrame) {
    // The scene only builds the loading screen and sets it to zero, without the loading itself, so
    // nothing moves the bar before it is looked at.
    engine::SceneManager::Register("GaugeOnly", [](engine::Scene& scene) {
        flow::LoadingScreenParts parts = flow::BuildLoadingScreen(scene, "GaugeCanvas", "");
        flow::ShowPercent(parts, 0.0f, 0);
    });
    engine::SceneManager::LoadScene("GaugeOnly");
    flow_test::Driver().Step(2);
    auto* text = engine::HeadlessDriver::Get<engine::Text>("GaugeCanvas/Percent");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "0%");
    engine::GameObject* mask = engine::HeadlessDriver::Find("GaugeCanvas/Gauge/Mask");
    engine::GameObject* fill = engine::HeadlessDriver::Find("GaugeCanvas/Gauge/Mask/Fill");
    ASSERT_TRUE(mask && fill);
    // The mask has slid its whole width out of the bar, the fill stays put on screen.
    EXPECT_FLOAT_EQ(mask->transform()->anchoredPosition.x, -mask->transform()->sizeDelta.x);
    // The fill is a child of the mask and would move along with it. Shifting it right by the same
    // width cancels this: -w + w = 0.
    EXPECT_FLOAT_EQ(fill->transform()->anchoredPosition.x, mask->transform()->sizeDelta.x);
}

// The first number is the loads still left, the second is all of them. 2 of 8 left is 25 percent,
// so 75 is done. 2 of 3 left is 66.67, cut to 66, which gives 34.
TEST(LoadingGauge, PercentOfTheLoadsDone) {
    EXPECT_EQ(Loading::Percent(2, 8), 75);
    EXPECT_EQ(Loading::Percent(2, 3), 34);  // 100 - 66
    EXPECT_EQ(Loading::Percent(0, 3), 100);
    EXPECT_EQ(Loading::Percent(3, 3), 0);
}

}  // namespace
