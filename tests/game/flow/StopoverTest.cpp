// The hub scene: what each pass reports and fetches, which scene it opens,
// and the flags and keys it leaves for the next screens.
#include "engine/platform/Analytics.h"
#include "game/core/ADVManagerStatics.h"
#include "game/flow/Stopover.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Paths;
using nlohmann::json;
using velq::testing::Reply;

// Each case seeds static fields of VELQMainSystem, ADVManagerStatics, Stopover and PlayerPrefs,
// sends the hub through Pass, then compares the recorded request paths, the active scene and the
// statics left behind. The path lists are compared whole, so an added, dropped or reordered
// request fails a case. Story cases call FinishLists and PlayedMainScenario before Pass, to shape
// the server's replies and to stage a finished scenario. Statics and preferences outlive a pass,
// so a case that loops over several passes puts back the ones it checks.
class StopoverTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The story scene itself is not under test here.
        engine::SceneManager::Register("Main", [](engine::Scene& scene) { scene.CreateRoot("StoryStandIn"); });
        // The fixture keeps its own pointer to the client so that a case can read the recorded
        // tokens after the hub has sent them.
        attribution = std::make_shared<engine::RecordingAttributionClient>();
        engine::AttributionClient::SetCurrent(attribution);
        // With a character chosen and the bonus claimed, the home road runs through to MyPage. A
        // zero here would end it at SelectCharacter.
        engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
        VELQMainSystem::SaveLoginBonusTime();  // no bonus due unless a case asks for one
    }

    // One hub pass for `next`; true once it has opened a scene and the hub is gone.
    bool Pass(const std::string& next, double seconds = 20) {
        // Dropping earlier calls makes CallPaths describe this pass alone, even when a case
        // visited other scenes or ran a pass before.
        server->ClearCalls();
        percents.clear();
        // The target is in place before the load is requested, so the hub finds it when it starts.
        Stopover::nextScene = next;
        engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
        // The hub is absent both before the asynchronous load finishes and after it has moved on.
        // This latch tells the two apart; without it the first check would already count as the
        // end of the pass.
        bool started = false;
        return StepUntil(
            [&] {
            const bool hubLoaded = engine::SceneManager::GetSceneByName(Stopover::kSceneName) != nullptr;
            started = started || hubLoaded;
            return started && !hubLoaded;
            },
            seconds,
            [this] {
            // The text object exists only while the hub is loaded, so steps before and after it
            // add nothing.
            if (auto* t = engine::HeadlessDriver::Get<engine::Text>("StopoverCanvas/Percent"))
                percents.push_back(t->text);
        });
    }

    // The main story's finish answers with these next scenarios (and the start with these mission points).
    void FinishLists(int nexts, std::optional<int> missionPoints = 0) {
        // The count is captured by value because the handler runs after this function has
        // returned. With 2 the reply lists sc_next_0 and sc_next_1.
        server->Route("user/scenario/finish", [nexts](const velq::testing::Call&, velq::testing::Model&) {
            // An explicit array keeps a count of 0 as an empty list; a default json value would be
            // sent as null.
            json list = json::array();
            for (int i = 0; i < nexts; ++i) list.push_back({{"scenarioID", "sc_next_" + std::to_string(i)}});
            return Reply::Json({{"nextScenarios", list}, {"currentStoryPoint", 50}});
        });
        // The reply echoes the requested ID, so whichever next scenario the hub starts gets a
        // matching answer.
        server->Route("user/scenario/start", [missionPoints](const velq::testing::Call& c, velq::testing::Model&) {
            json reply = {{"scenarioID", c.Field("scenarioID")}, {"stage", 1}, {"story", 2}};
            // With nullopt the key is left out altogether, which the hub treats differently from a
            // value of 0.
            if (missionPoints) reply["route1RequiredMissionPoint"] = *missionPoints;
            return Reply::Json(reply);
        });
    }

    // A main scenario has just been played.
    static void PlayedMainScenario(int stage = 1, int story = 2, int ticket = 1) {
        // A new object for each call keeps values from an earlier pass out of the next one.
        auto start = std::make_shared<VELQMainSystem::ScenarioStart>();
        start->scenarioID = "sc001_004";
        start->stage = stage;
        start->story = story;
        start->requiredTicket = ticket;
        VELQMainSystem::scenarioStart = start;
        VELQMainSystem::scenarioFinish_Post->scenarioID = "sc001_004";
        VELQMainSystem::scenarioFinish_Post->route = 2;
        // The choice is cleared here, so a case that wants one must set it after this call.
        VELQMainSystem::scenarioFinish_Post->choice = std::nullopt;
    }

    // Ownership is shared with the current-client slot filled in SetUp.
    std::shared_ptr<engine::RecordingAttributionClient> attribution;
    // Holds one entry per sampled step, repeats included, for the last pass only.
    std::vector<std::string> percents;
};

// The digest that has just ended outweighs the stored choice: velq_chara_selected is 1 from SetUp,
// yet the character choice opens.
TEST_F(StopoverTest, HomeAfterTheDigestReportsItAndOpensTheCharacterChoice) {
    VELQMainSystem::isSideStoryPlay = true;
    VELQMainSystem::sideStoryFinish_Post->sideStoryID = "main_digest_01";
    ASSERT_TRUE(Pass("MyPage"));
    EXPECT_EQ(CallPaths(),
              (Paths{"app/version/get", "user/story/get", "character/get", "user/sidestory/finish", "user/status"}));
    EXPECT_EQ(server->CallsTo("user/sidestory/finish")[0].Field("sideStoryID"), "main_digest_01");
    EXPECT_EQ(ActiveName(), "SelectCharacter");
    EXPECT_TRUE(VELQMainSystem::isPrologue);
    // The flag is used up by this road, so a following pass would not report the digest again.
    EXPECT_FALSE(VELQMainSystem::isSideStoryPlay);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_chara_select_start", 0), 1);
}

// The road stops after character/get, so the side story list is never asked for and an unread
// digest plays no part yet.
TEST_F(StopoverTest, HomeWithoutAChosenCharacterOpensTheCharacterChoice) {
    engine::PlayerPrefs::SetInt("velq_chara_selected", 0);
    ASSERT_TRUE(Pass("MyPage"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/story/get", "character/get", "user/status"}));
    EXPECT_EQ(ActiveName(), "SelectCharacter");
}

TEST_F(StopoverTest, HomeWithTheDigestUnreadPlaysItFirst) {
    WithPlayer([](json& p) {
        // The entry is added to the player's existing side stories, and its false read mark is
        // what makes the hub start it.
        p["sideStoryGet"]["sideStories"].push_back({{"sideStoryID", "main_digest_01"}, {"read", false}});
    });
    ASSERT_TRUE(Pass("MyPage"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/story/get", "character/get", "user/sidestory/get",
                                  "user/sidestory/start", "user/status"}));
    EXPECT_EQ(server->CallsTo("user/sidestory/start")[0].Field("sideStoryID"), "main_digest_01");
    EXPECT_EQ(ActiveName(), "Main");
    // The story scene is told to come back to MyPage. Together with the side story flag, this
    // leads to the state that the finished-digest case begins with.
    EXPECT_EQ(ADVManagerStatics::returnScene, "MyPage");
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    EXPECT_TRUE(VELQMainSystem::isPrologue);
}

TEST_F(StopoverTest, HomeFetchesTheHomeRecordsAndOpensHome) {
    ASSERT_TRUE(Pass("MyPage"));
    // This is the full home road with nothing pending: no unread digest and no bonus due.
    // user/status comes last, after all the records.
    const Paths expected = {"app/version/get",      "user/story/get",     "character/get", "user/sidestory/get",
                            "user/storystatus/get", "user/homevoice/get", "shopitem/get",  "info/get",
                            "banner/get",           "user/present/get",   "event/get",     "user/status"};
    EXPECT_EQ(CallPaths(), expected);
    EXPECT_EQ(ActiveName(), "MyPage");
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
}

TEST_F(StopoverTest, HomeOnANewDayGrantsTheLoginBonusFirst) {
    // Removing the year alone is enough to make the bonus due, although SetUp saved a claim time.
    engine::PlayerPrefs::DeleteKey("velq_last_date_time_year_loginbonus");  // never claimed
    ASSERT_TRUE(Pass("MyPage"));
    const Paths expected = {"app/version/get",      "user/story/get",     "character/get", "user/sidestory/get",
                            "user/storystatus/get", "user/homevoice/get", "shopitem/get",  "info/get",
                            "banner/get",           "user/present/get",   "event/get",     "user/loginbonus/get",
                            "user/loginbonus/add",  "user/present/use",   "user/status",   "user/status"};
    EXPECT_EQ(CallPaths(), expected);
    EXPECT_EQ(server->CallsTo("user/loginbonus/add")[0].Field("day"), "4");
    EXPECT_EQ(ActiveName(), "LoginBonus");
    // LoginBonus opens in place of home, so MyPage is left on the back stack for it to return to.
    // The plain home road leaves the stack empty.
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (Paths{"MyPage"}));
}

// One row pairs a server reply and the prologue flag with the screen and notice they must lead to.
struct StoryCase {
    int nexts;
    bool prologue;
    // Empty means the start reply has no mission point field, which is not the same as 0.
    std::optional<int> missionPoints;
    const char* opens;
    bool endNotice;
};

// The length of the next list decides first. Two entries open StorySelectEnd. None opens
// SelectCharacter in the prologue, otherwise MyPage with the end notice. A single entry is started
// at once, and its mission points then decide: 0 opens Story, while 10 or a missing value opens
// StoryMission.
TEST_F(StopoverTest, TheStoryRoadReportsTheScenarioAndChoosesTheNextScreen) {
    const std::vector<StoryCase> cases = {
        {2, false, 0, "StorySelectEnd", false}, {0, true, 0, "SelectCharacter", false},
        {0, false, 0, "MyPage", true},          {1, false, 0, "Story", false},
        {1, false, 10, "StoryMission", false},  {1, false, std::nullopt, "StoryMission", false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.opens) + " " + std::to_string(c.nexts);
        FinishLists(c.nexts, c.missionPoints);
        PlayedMainScenario();
        VELQMainSystem::isPrologue = c.prologue;
        VELQMainSystem::isEndPOPShow = false;
        // The row with 10 points stores this key as 1. Without the delete, the next row would pass
        // on that leftover value.
        engine::PlayerPrefs::DeleteKey("sc_next_0_Mission");
        // The last two rows both end on StoryMission, so starting from another scene proves that
        // this pass opened it.
        engine::SceneManager::LoadScene("Origin");
        ASSERT_TRUE(Pass("Story")) << label;
        Paths expected = {"app/version/get", "user/scenario/finish"};
        // Only a single next scenario is started by the hub; with two, the player still has to
        // pick.
        if (c.nexts == 1) expected.push_back("user/scenario/start");
        expected.push_back("user/status");
        EXPECT_EQ(CallPaths(), expected) << label;
        const auto finish = server->CallsTo("user/scenario/finish");
        ASSERT_EQ(finish.size(), 1u);
        // No choice field is sent, because PlayedMainScenario cleared it.
        EXPECT_EQ(finish[0].FieldNames(), (Paths{"scenarioID", "route", "lang"})) << label;
        EXPECT_EQ(finish[0].Field("route"), "2");
        EXPECT_EQ(ActiveName(), c.opens) << label;
        EXPECT_EQ(VELQMainSystem::isEndPOPShow, c.endNotice) << label;
        const bool mission = std::string(c.opens) == "StoryMission";
        // MissionOccurrence is loaded alongside StoryMission, which stays the active scene, so it
        // is looked up by name.
        EXPECT_EQ(engine::SceneManager::GetSceneByName("MissionOccurrence") != nullptr, mission) << label;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("sc_next_0_Mission", 0), mission ? 1 : 0) << label;
    }
}

TEST_F(StopoverTest, TheStoryRoadSendsAChoiceWhenThereIsOne) {
    FinishLists(0);
    PlayedMainScenario();
    // Set after PlayedMainScenario, which would otherwise reset it.
    VELQMainSystem::scenarioFinish_Post->choice = 3;
    ASSERT_TRUE(Pass("Story"));
    const auto finish = server->CallsTo("user/scenario/finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].FieldNames(), (Paths{"scenarioID", "choice", "route", "lang"}));
    EXPECT_EQ(finish[0].Field("choice"), "3");
}

TEST_F(StopoverTest, AFinishTheServerRefusesIsToldOnceAndTheRoadGoesHome) {
    // This handler replaces the normal finish answer, so every attempt in the pass would be
    // refused.
    server->Route("user/scenario/finish", [](const velq::testing::Call&, velq::testing::Model&) {
        return Reply::Error(400, "scenario not started");
    });
    PlayedMainScenario();
    ASSERT_TRUE(Pass("Story", 10));
    EXPECT_EQ(server->CallsTo("user/scenario/finish").size(), 1u) << "not sent again after the notice";
    EXPECT_EQ(seenDialogs.size(), 1u);
    EXPECT_TRUE(server->CallsTo("user/scenario/start").empty()) << "no next scenario from a stale finish";
    EXPECT_FALSE(server->CallsTo("user/story/get").empty()) << "the home road ran";
    EXPECT_EQ(ActiveName(), "MyPage");
}

TEST_F(StopoverTest, TheStoryRoadAfterASideStoryReportsOnlyTheSideStory) {
    VELQMainSystem::isSideStoryPlay = true;
    VELQMainSystem::sideStoryFinish_Post->sideStoryID = "ss001";
    // A non-zero gauge shows that a side story costs nothing: it must still be 3 afterwards.
    VELQMainSystem::storyGauge = 3;
    ASSERT_TRUE(Pass("Story"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/sidestory/finish", "user/status"}));
    EXPECT_EQ(server->CallsTo("user/sidestory/finish")[0].Field("sideStoryID"), "ss001");
    EXPECT_EQ(VELQMainSystem::storyGauge, 3);
    // Unlike the home road after the digest, this road leaves the flag set.
    EXPECT_TRUE(VELQMainSystem::isSideStoryPlay);
    EXPECT_EQ(ActiveName(), "Story");
}

TEST_F(StopoverTest, TheTutorialEndIsSentOncePerInstallation) {
    FinishLists(0);
    for (int i = 0; i < 2; ++i) {
        // Stage 1, story 1 is the scenario that counts as the end of the tutorial. The first pass
        // sends the token and stores the key as 1; the second finds the key and sends nothing.
        PlayedMainScenario(1, 1);
        ASSERT_TRUE(Pass("Story"));
    }
    EXPECT_EQ(attribution->tokens, (Paths{"h3tvxa"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_adjust_tutorial_end", 0), 1);
}

TEST_F(StopoverTest, TheReviewFlagNeedsAnEmptyGaugeAndTheThirdStart) {
    FinishLists(0);
    // Both rounds empty the gauge, 1 less a ticket of 1, so the launch count alone decides: 2
    // leaves the flag down and 3 raises it.
    for (int launches : {2, 3}) {
        engine::PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", launches);
        // Lowered again each round, so the result belongs to this pass.
        VELQMainSystem::isReviewDisplay = false;
        VELQMainSystem::StoryGaugeSet(1);
        PlayedMainScenario(1, 2, 1);
        ASSERT_TRUE(Pass("Story"));
        EXPECT_EQ(VELQMainSystem::storyGauge, 0);
        EXPECT_EQ(VELQMainSystem::isReviewDisplay, launches == 3) << launches;
    }
}

TEST_F(StopoverTest, AnEventHomeWithAnEmptyNextListOpensTheEndingAfter) {
    WithPlayer([](json& p) {
        // The event and its status share the ID ev01, and the route's empty nextScenarios list
        // marks it as finished.
        p["eventGet"] = {{"events", json::array({{{"eventID", "ev01"}, {"status", 1}}})}};
        p["eventStatus"] = {
            {"eventID", "ev01"},
            {"status", "open"},
            {"scenarioStatus",
             json::array(
                 {{{"eventStoryID", "route1"}, {"currentScenarioID", "e1"}, {"nextScenarios", json::array()}}})}};
    });
    // This must equal the eventStoryID above, as it picks the route whose next list the hub looks
    // at.
    engine::PlayerPrefs::SetString("velq_event_route_id", "route1");
    // The event road does not request event/get itself, so the list has to be loaded beforehand.
    // Pass then clears the calls made by this visit.
    ASSERT_TRUE(Change("ScenarioAlbum"));  // the event list
    ASSERT_TRUE(Pass("EventMain"));
    EXPECT_EQ(CallPaths(),
              (Paths{"app/version/get", "event/status", "event/reward/status", "user/present/get", "user/status"}));
    EXPECT_EQ(ActiveName(), "EventEndingAfter");
    EXPECT_TRUE(VELQMainSystem::isEventEndRouteClear);
}

TEST_F(StopoverTest, KeepingTheBackStackLastsOnePass) {
    ChangeSceneAsync::returnSceneName = {"Gacha"};
    // The hub raises this flag again by itself, so the first pass keeps Gacha and the second, with
    // nothing set, empties the stack.
    Stopover::isChangeSceneAsyncResetReturnScene = false;
    ASSERT_TRUE(Pass("SelectCharacter"));
    EXPECT_EQ(ChangeSceneAsync::returnSceneName, (Paths{"Gacha"}));
    EXPECT_TRUE(Stopover::isChangeSceneAsyncResetReturnScene);
    ASSERT_TRUE(Pass("SelectCharacter"));
    EXPECT_TRUE(ChangeSceneAsync::returnSceneName.empty());
}

TEST_F(StopoverTest, TheProgressTextJumpsFromBelowNinetyToAHundred) {
    ASSERT_TRUE(Pass("SelectCharacter"));
    // Stops the case here, since front and back on an empty vector are undefined.
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), "0%");
    EXPECT_EQ(percents.back(), "100%");
    // Matches 90% to 99% only: 9% has two characters and 100% has four.
    for (const auto& p : percents) EXPECT_FALSE(p.size() == 3 && p[0] == '9') << p;
}

TEST_F(StopoverTest, ANewVersionSendsThePlayerToTheStoreAndTheTitle) {
    server->WithModel([](velq::testing::Model& m) {
        // The whole version table is replaced, leaving a single android entry at 2.0.0.
        m.data["appVersions"] = {{"versions", json::array({{{"platform", "android"}, {"version", "2.0.0"}}})}};
    });
    server->ClearCalls();
    Stopover::nextScene = "MyPage";
    engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
    // The wait is for the title by name, as the requested MyPage must not be reached.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Top"; }));
    // The version check comes first and ends the road, so no player data is requested.
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_EQ(opener->opened, (Paths{flow_test::kStorePage}));
    EXPECT_EQ(seenDialogs.size(), 1u);
}

}  // namespace
