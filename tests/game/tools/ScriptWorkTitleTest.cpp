// The script work title: its set-up from the settings and the local
// folder, the local and server starts, and the normal start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/HeadlessDriver.h"
#include "engine/data/Clock.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/assets/FileManager.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/Stopover.h"
#include "game/story/ADVManager.h"
#include "game/tools/ScriptWorkTitle.h"
#include "game/tools/ScriptWorkTitlePaths.h"
#include "tests/game/tools/ToolsTestSupport.h"

namespace {

using namespace tools_test;
using tools::ScriptWorkTitle;
namespace own = tools::script_work_paths;
using S = ADVManagerStatics;

// Opens the title scene and starts play from it in three ways: a script from the local folder, a
// scenario from the server, or the normal game. Opening the scene already fills the review fields
// and the script list, so stored values, the clock and the folders must be set before Open. The
// start methods hand their choice on through static fields of the story and main system, and the
// tests read those before or after stepping to the next scene. Server starts are also checked by
// the calls that reach the local server.
class ScriptWorkTitleTest : public ToolsTest {
protected:
    // One frame is stepped before the lookup, so the component is fetched after the scene has had
    // a chance to start. The result is null if the object named after the scene is absent.
    ScriptWorkTitle* Open() {
        engine::SceneManager::LoadScene(ScriptWorkTitle::kSceneName);
        Driver().Step(1);
        engine::GameObject* go = engine::GameObject::Find(ScriptWorkTitle::kSceneName);
        return go ? go->GetComponent<ScriptWorkTitle>() : nullptr;
    }
    void UseScenarioFolder() {
        // The script folder is a sibling of the app folder and not inside it. Only app is created
        // here, so a test that wants scripts has to write them itself.
        FileManager::installDataPath = folder + "/app";
        ASSERT_TRUE(engine::Files::CreateDirectories(folder + "/app"));
        scenarios = folder + "/ExternalResources/scenario/";
    }
    std::string scenarios;
};

TEST_F(ScriptWorkTitleTest, WithNoStoredDateTheNextDisplayCountsTheDaysSinceTheDefault) {
    engine::Clock::SetNow({2019, 1, 11, 12, 0, 0});
    ScriptWorkTitle* title = Open();
    ASSERT_NE(title, nullptr);
    // 10.5 days past 2019-01-01 00:00: 10 whole days.
    EXPECT_EQ(title->reviewDebug_NextDisplay_InputField->text(), "132");
    EXPECT_EQ(title->reviewDebug_Activation_InputField->text(), "0");
    EXPECT_EQ(title->accessText->text, "サーバーにアクセスしています");
    EXPECT_FALSE(title->LocalLayer->activeSelf());
}

TEST_F(ScriptWorkTitleTest, TheNormalStartStoresTheReviewValuesBothWays) {
    engine::Clock::SetNow({2024, 5, 1, 9, 0, 0});
    engine::PlayerPrefs::SetInt("velq_first_startup", 1);
    engine::PlayerPrefs::SetString("velq_user_token", "tok");
    // An empty scene under this name lets the test see the change of scene without anything in it
    // moving on to the next one.
    engine::SceneManager::Register("Stopover", [](engine::Scene& s) { s.CreateRoot("Stopover"); });
    ScriptWorkTitle* title = Open();
    title->reviewDebug_Activation_InputField->set_text("4");
    // Read the other way round, 122 - 112 = 10 days from now.
    title->reviewDebug_NextDisplay_InputField->set_text("112");  // 10 days ahead
    ASSERT_TRUE(title->StartNormalMode());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", 0), 4);
    EXPECT_EQ(VELQMainSystem::userToken, "tok");
    EXPECT_EQ(Stopover::nextScene, "MyPage");
    const double days = static_cast<double>(VELQMainSystem::ReviewRecoveryTimeGet().count()) / 86400.0;
    // The remaining time is in seconds, hence the division by 86400. Rounding up lets a remainder
    // slightly under ten days still count as ten.
    EXPECT_EQ(static_cast<int>(std::ceil(days)), 10);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Stopover"; }));
    // Opened again, the field shows the same value.
    title = Open();
    // The stored date has to turn back into the number that was typed, so writing and reading must
    // use the same base and rounding.
    EXPECT_EQ(title->reviewDebug_NextDisplay_InputField->text(), "112");
}

TEST_F(ScriptWorkTitleTest, AReviewFieldThatIsNotAWholeNumberStopsTheNormalStart) {
    ScriptWorkTitle* title = Open();
    title->reviewDebug_Activation_InputField->set_text("many");
    EXPECT_FALSE(title->StartNormalMode());
    // The fallback of -1 could not come from a stored activation count in this test, so getting it
    // back shows that nothing was written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", -1), -1);
    title->reviewDebug_Activation_InputField->set_text("2");
    // The first field is valid now, so the refusal can come only from the second one, where a
    // fraction is not accepted.
    title->reviewDebug_NextDisplay_InputField->set_text("1.5");
    EXPECT_FALSE(title->StartNormalMode());
    // A few frames are stepped because a scene change could still be pending right after the call.
    Driver().Step(3);
    EXPECT_EQ(ActiveName(), "ScriptWorkTitle");
}

TEST_F(ScriptWorkTitleTest, LocalScriptsAreListedAndTheChosenOnePlaysMarkedScriptWork) {
    UseScenarioFolder();
    // Playing needs the story to read real files, so the script source is set to the one that goes
    // through the file manager.
    story::StoryServices::files = std::make_shared<story::FileManagerScriptFiles>();
    ASSERT_TRUE(engine::Files::WriteText(scenarios + "a.txt", "Hello.\n"));
    ASSERT_TRUE(engine::Files::WriteText(scenarios + "sub/b.txt", "Hi.\n"));
    ASSERT_TRUE(engine::Files::WriteText(scenarios + "notes.md", "-"));
    S::ScenarioID.clear();
    // Filled on purpose: a server record left from an earlier start would otherwise be
    // indistinguishable from one that opening the title had cleared.
    VELQMainSystem::scenarioStart = std::make_shared<VELQMainSystem::ScenarioStart>();
    ScriptWorkTitle* title = Open();
    // Three files are written but only two are listed: the search goes into subfolders and leaves
    // out the .md file.
    ASSERT_EQ(title->dropdown->options.size(), 2u);
    EXPECT_EQ(title->dropdown->options[0].text, "a.txt");
    EXPECT_EQ(title->dropdown->options[1].text, "b.txt");
    // The key is the file name without its extension and the value is its place in the list. The
    // folder is dropped as well, so sub/b.txt becomes b.
    EXPECT_EQ(S::ScenarioID["a"], 0);
    EXPECT_EQ(S::ScenarioID["b"], 1);
    EXPECT_FALSE(VELQMainSystem::scenarioStart);
    // Option 1 is b.txt, whose text differs from a.txt, so the line shown later proves which file
    // was played.
    title->dropdown->set_value(1);
    title->Decide();
    EXPECT_EQ(S::scenario, "b.txt");
    EXPECT_TRUE(S::initbacklog);
    EXPECT_TRUE(S::BoolDic["ScriptWork"]);
    EXPECT_FALSE(S::BoolDic["isNormalPlay()"]);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    // The story reads the file from the development folder and comes back here.
    ASSERT_TRUE(StepUntil([] {
        ADVManager* adv = story::FindStoryController();
        return adv && adv->maintext && adv->maintext->VisibleText() == "Hi.";
    }));
    int frame = 0;
    EXPECT_TRUE(StepUntil([&] {
        // Taps are spread over every tenth frame to carry the story past its last line until it
        // returns to this title.
        if (++frame % 10 == 0) engine::HeadlessDriver::QueueTap({960, 540});
        return ActiveName() == "ScriptWorkTitle";
    }));
}

TEST_F(ScriptWorkTitleTest, AMissingFolderKeepsTheOptionsAndStillClearsTheServerRecord) {
    // The scenario folder itself is never created, which is the case under test: no options
    // appear, but clearing the server record must not depend on finding files.
    UseScenarioFolder();
    VELQMainSystem::scenarioStart = std::make_shared<VELQMainSystem::ScenarioStart>();
    ScriptWorkTitle* title = Open();
    EXPECT_TRUE(title->dropdown->options.empty());
    EXPECT_FALSE(VELQMainSystem::scenarioStart);
}

TEST_F(ScriptWorkTitleTest, TheLanguageIndexPicksTheScenarioStartsLang) {
    // Indexes outside the list, here 4 and -1, fall back to ja, the same as index 0.
    for (auto [index, lang] : {std::pair{0, "ja"}, {1, "fr"}, {2, "en"}, {3, "de"}, {4, "ja"}, {-1, "ja"}})
        EXPECT_EQ(ScriptWorkTitle::LanguageCode(index), lang) << index;
}

TEST_F(ScriptWorkTitleTest, AServerStartWithAStoredTokenMakesOneCallAndPlaysTheChosenRoute) {
    VELQMainSystem::userToken = "stored-token";
    server.Route("user/scenario/start", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json({{"scenarioID", "s1"}, {"storyID", "st"}, {"title", "T"}});
    });
    ScriptWorkTitle* title = Open();
    title->inputField->set_text("s1");
    title->LanguageSelectDropdown->set_value(3);
    title->RouteSelectDropdown->set_value(1);
    // Cleared after opening, so the count below covers only the calls made by the start itself.
    server.ClearCalls();
    title->API_Decide();
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    auto calls = server.Calls();
    // With a token already held, no registration call may come before the scenario call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "user/scenario/start");
    EXPECT_EQ(calls[0].Field("scenarioID"), "s1");
    // Index 3 of the language dropdown is de in the table tested above.
    EXPECT_EQ(calls[0].Field("lang"), "de");
    ASSERT_TRUE(VELQMainSystem::scenarioStart);
    // The route is stored counted from one, so dropdown index 1 becomes route 2.
    EXPECT_EQ(VELQMainSystem::scenarioStart->routeChoice, 2);
    EXPECT_TRUE(S::BoolDic["ScriptWork"]);
}

TEST_F(ScriptWorkTitleTest, AServerStartWithoutATokenRegistersTheDeviceFirst) {
    VELQMainSystem::userToken.clear();
    server.Route("user/scenario/start", [](const velq::testing::Call&, velq::testing::Model&) {
        return velq::testing::Reply::Json({{"scenarioID", "s2"}, {"storyID", "st"}, {"title", "T"}});
    });
    ScriptWorkTitle* title = Open();
    title->inputField->set_text("s2");
    server.ClearCalls();
    title->API_Decide();
    // Waiting for two calls also makes the two indexed reads below valid.
    ASSERT_TRUE(StepUntil([&] { return server.CallCount() >= 2; }));
    auto calls = server.Calls();
    EXPECT_EQ(calls[0].path, "user/register");
    // Registration and scenario start take their language from different places: en is sent here,
    // while the start below sends ja, the code for dropdown index 0.
    EXPECT_EQ(calls[0].Field("lang"), "en");
    EXPECT_EQ(calls[0].Field("platform"), "android");
    EXPECT_EQ(calls[0].Field("deviceID").size(), 16u);
    // Together with the length this fixes the form of the device id: 16 characters, lowercase
    // hexadecimal digits only.
    EXPECT_EQ(calls[0].Field("deviceID").find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(calls[1].path, "user/scenario/start");
    EXPECT_EQ(calls[1].Field("lang"), "ja");
    EXPECT_TRUE(StepUntil([] { return ActiveName() == "Main"; }));
    // The registration has to leave its token in the static field, so that a further start can go
    // without registering again.
    EXPECT_FALSE(VELQMainSystem::userToken.empty());
}

TEST_F(ScriptWorkTitleTest, TheCacheButtonDeletesTheDownloadsAndTheirTimestamps) {
    ASSERT_TRUE(engine::Files::WriteText(folder + "/data/Cache/file.bin", "x"));
    // The timestamp goes with the downloaded data, so the button has to remove both; one kept
    // without the other would describe files that are gone.
    engine::PlayerPrefs::SetString("velq_timestamp_en", "2024-01-01");
    Open();
    engine::GameObject::Find(own::kDeleteCacheButton)->GetComponent<engine::Button>()->Press();
    // No frame is stepped after the press, so the deletion must be finished when Press returns.
    EXPECT_FALSE(engine::Files::Exists(folder + "/data/Cache/file.bin"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("velq_timestamp_en"));
}

TEST_F(ScriptWorkTitleTest, TheDebugButtonsSetTheGaugeAndTheLoginBonus) {
    ScriptWorkTitle* title = Open();
    engine::GameObject::Find(own::GaugeButton(1))->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(VELQMainSystem::storyGauge, 1);
    // The mark starts inactive, so it is fetched with FindAny and not with the lookup used for the
    // buttons. Checking that it is hidden first gives the later check its meaning.
    engine::GameObject* mark = FindAny(own::kLoginBonusMark);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf());
    engine::GameObject::Find(own::kLoginBonusButton)->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(VELQMainSystem::isLoginBonusDebug);
    (void)title;
}

}  // namespace
