// The chain of server calls of each target scene, call by call, with its
// redirects and failure exits.
#include "engine/data/PlayerPrefs.h"
#include "game/flow/Prefetch.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Paths;
using nlohmann::json;

// Each test prepares the player's data on the fake server, changes the scene and compares the
// request paths in their exact order. Change leaves only the calls of its own run in the list, so
// data loaded by an earlier change is at hand without showing up in the expected paths.
class PrefetchTest : public flow_test::FlowTest {
protected:
    // One next scenario for the selected character's story "st001".
    void OneNextScenario(std::optional<int> missionPoints) {
        // The edit is made on the server's side; the client learns of it only when a later change
        // to MyPage fetches the status.
        VELQMainSystem::selectCharaNumber = 1;
        WithPlayer([](json& p) {
            p["status"]["scenarioStatus"][0]["nextScenarios"] = json::array({{{"scenarioID", "sc001_004"}}});
        });
        if (missionPoints)
            server->Route("user/scenario/start",
                          [points = *missionPoints](const velq::testing::Call& c, velq::testing::Model&) {
                // Echoes the requested id, so the reply belongs to the scenario that was asked
                // for. The points are captured by value because the route is used after this
                // function has returned.
                return velq::testing::Reply::Json({{"scenarioID", c.Field("scenarioID")},
                                                   {"title", "Scenario"},
                                                   {"route1RequiredMissionPoint", points}});
            });
    }
};

// One target scene with its own calls; the version check that opens each change is added by the
// test.
struct PlainCase {
    const char* target;
    Paths calls;  // after the version check
};

TEST_F(PrefetchTest, PlainChainsCallTheirListInOrderAndOpenTheTarget) {
    const std::vector<PlainCase> cases = {
        {"Main", {"user/storystatus/get"}},
        {"ScenarioAlbum",
         {"user/story/get", "user/storystatus/get", "user/sidestory/get", "user/mentaltips/get", "event/get"}},
        {"VoiceAlbum", {"user/albumvoice/get"}},
        {"ImageAlbum", {"user/still/get"}},
        {"Gacha", {"user/gacha/get"}},
        {"Trade", {"shopitem/get"}},
        {"Tech", {"shopitem/get"}},
        {"MiniGame", {"randomgame/get"}},
        {"StressCheckTop", {"user/check/incentive"}},
        {"SelectCharacter", {}},  // no chain
    };
    for (const auto& c : cases) {
        // Back to the same plain screen, so no target is reached from the one before it.
        engine::SceneManager::LoadScene("Origin");
        ASSERT_TRUE(Change(c.target)) << c.target;
        Paths expected = {"app/version/get"};
        // The chain is appended to the version check. Main thus expects app/version/get and then
        // user/storystatus/get, while SelectCharacter, with an empty list, expects the version
        // check alone.
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(CallPaths(), expected) << c.target;
        EXPECT_EQ(ActiveName(), c.target);
        EXPECT_TRUE(flow_test::InputActive()) << c.target;
        // These requests carry the language and nothing else. Paths serves here simply as a list
        // of strings.
        for (const auto& call : server->Calls()) EXPECT_EQ(call.FieldNames(), Paths{"lang"}) << call.path;
    }
}

// The six calls are counted after the version check, so the expected list has seven entries.
TEST_F(PrefetchTest, MyPageWithoutAnEventMakesSixCalls) {
    ASSERT_TRUE(Change("MyPage"));
    const Paths expected = {"app/version/get",  "user/status",    "info/get",          "banner/get",
                            "user/present/get", "user/story/get", "user/homevoice/get"};
    EXPECT_EQ(CallPaths(), expected);
    const auto voice = server->CallsTo("user/homevoice/get");
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0].FieldNames(), (Paths{"localTime", "lang"}));
    // The value comes from the clock, so only its length is compared: the pattern has 19
    // characters.
    EXPECT_EQ(voice[0].Field("localTime").size(), std::string("yyyy-MM-dd HH:mm:ss").size());
    EXPECT_EQ(ActiveName(), "MyPage");
    // No stage 2 cleared in the fixture: the promotion is on.
    EXPECT_TRUE(VELQMainSystem::isStressCheckPromotion);
}

TEST_F(PrefetchTest, MyPageWithAnEndedEventAddsTheStatusAndTheEndAndStillOpensHome) {
    WithPlayer([](json& p) {
        // The event list still carries the event; that it has ended is said only by the separate
        // status reply.
        p["eventGet"] = {{"events", json::array({{{"eventID", "ev01"}, {"title", "Summer"}, {"status", 1}}})}};
        p["eventStatus"] = {{"eventID", "ev01"}, {"status", "end"}};
    });
    ASSERT_TRUE(Change("ScenarioAlbum"));  // fetches "event/get", so the event is known
    ASSERT_TRUE(Change("MyPage"));
    const Paths expected = {"app/version/get", "user/status",        "info/get",     "banner/get", "user/present/get",
                            "user/story/get",  "user/homevoice/get", "event/status", "event/end"};
    EXPECT_EQ(CallPaths(), expected);
    // The id must come from the event list fetched by the earlier change, since nothing in the
    // home chain fetches that list again.
    EXPECT_EQ(server->CallsTo("event/status")[0].Field("eventID"), "ev01");
    EXPECT_EQ(ActiveName(), "MyPage");
}

TEST_F(PrefetchTest, StoryWithThreeNextScenariosAsksNothingAndOpensTheChoice) {
    ASSERT_TRUE(Change("MyPage"));  // the status
    VELQMainSystem::selectCharaNumber = 1;
    ASSERT_TRUE(Change("MyDate"));  // the characters
    // Edits the client's loaded copy, not the server's data. The current status depends on the
    // selected character and on what the two changes above loaded, so this line has to come after
    // them.
    auto& next = VELQMainSystem::GetCurrentScenarioStatus()->nextScenarios;
    // The added entries are default ones without ids. That is enough, as the number of next
    // scenarios decides here and none of them is started.
    next.resize(3);
    engine::SceneManager::LoadScene("Origin");
    ASSERT_TRUE(Change("Story"));
    // With several scenarios to choose from none may be started yet, so the version check stands
    // alone.
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_EQ(ActiveName(), "StorySelectEnd");
}

// One row of the decision: the points the start reply asks for, the stored mission key and the
// screen that must open.
struct StoryCase {
    std::optional<int> missionPoints;  // none: the reply leaves it out
    int missionKey;
    const char* opens;
};

TEST_F(PrefetchTest, StoryWithOneNextScenarioStartsItAndChoosesTheListOrTheMissionNotice) {
    // The notice needs both required points and the key. With 0 points and key 1 the story opens,
    // with 5 points and key 1 the mission notice, and with 5 points and key 0 the story again.
    const std::vector<StoryCase> cases = {
        {0, 1, "Story"}, {5, 1, "StoryMission"}, {5, 0, "Story"}, {std::nullopt, 1, "StoryMission"}};
    for (const auto& c : cases) {
        OneNextScenario(c.missionPoints.value_or(-1) == -1 ? std::nullopt : c.missionPoints);
        // The key is made of the scenario's id and "_Mission", so it has to match the scenario
        // that OneNextScenario puts in.
        engine::PlayerPrefs::SetInt("sc001_004_Mission", c.missionKey);
        engine::SceneManager::LoadScene("Origin");
        // MyPage fetches the status with the new next scenario and MyDate the stories and
        // characters. Both come before Story, whose own chain is then just the version check and
        // the start.
        ASSERT_TRUE(Change("MyPage"));
        ASSERT_TRUE(Change("MyDate"));
        engine::SceneManager::LoadScene("Origin");
        ASSERT_TRUE(Change("Story"));
        EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/scenario/start"}));
        EXPECT_EQ(server->CallsTo("user/scenario/start")[0].Field("scenarioID"), "sc001_004");
        EXPECT_EQ(ActiveName(), c.opens) << c.missionPoints.value_or(-1) << " " << c.missionKey;
    }
}

TEST_F(PrefetchTest, StoryWithoutNextScenariosStartsTheStorysFirstScenario) {
    VELQMainSystem::selectCharaNumber = 1;
    ASSERT_TRUE(Change("MyPage"));
    ASSERT_TRUE(Change("MyDate"));
    // Emptied in the client's memory after both screens have loaded it, so the chain finds no next
    // scenario and asks for the stories before it starts one.
    VELQMainSystem::GetCurrentScenarioStatus()->nextScenarios.clear();
    WithPlayer([](json& p) { p["status"]["scenarioStatus"][0]["currentScenarioID"] = "sc001_001"; });
    ASSERT_TRUE(Change("Story"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/story/get", "user/scenario/start"}));
    const auto start = server->CallsTo("user/scenario/start");
    EXPECT_EQ(start[0].FieldNames(), (Paths{"scenarioID", "lang"}));
    EXPECT_EQ(start[0].Field("scenarioID"), "sc001_001");
}

TEST_F(PrefetchTest, TopStartsThePrologueWhileItHasNextScenarios) {
    WithPlayer([](json& p) {
        // Appended behind the regular story, so the prologue is not the first entry and has to be
        // found by its story id.
        p["status"]["scenarioStatus"].push_back(
            {{"storyID", "prologue_story_1"}, {"nextScenarios", json::array({{{"scenarioID", "pr_001"}}})}});
        // The regular story gets a next scenario as well. A chain that took the first entry with
        // one would post sc001_004 instead of pr_001.
        p["status"]["scenarioStatus"][0]["nextScenarios"] = json::array({{{"scenarioID", "sc001_004"}}});
    });
    ASSERT_TRUE(Change("MyPage"));
    engine::SceneManager::LoadScene("Origin");
    ASSERT_TRUE(Change("Top"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/scenario/start"}));
    EXPECT_EQ(server->CallsTo("user/scenario/start")[0].Field("scenarioID"), "pr_001");
    // The change was asked for Top but ends in Main, with the prologue flag set and the started
    // scenario kept for that screen.
    EXPECT_EQ(ActiveName(), "Main");
    EXPECT_TRUE(VELQMainSystem::isPrologue);
    ASSERT_NE(VELQMainSystem::scenarioStart, nullptr);
    EXPECT_EQ(VELQMainSystem::scenarioStart->routeChoice, 1);

    // With the prologue marked as done the title opens at once.
    engine::PlayerPrefs::SetInt("velq_prologue", 1);
    engine::SceneManager::LoadScene("Origin");
    ASSERT_TRUE(Change("Top"));
    EXPECT_EQ(CallPaths(), Paths{"app/version/get"});
    EXPECT_EQ(ActiveName(), "Top");
}

// No route id is stored here, unlike in the other EventMain tests, and that is what sends the
// change to EventRoute.
TEST_F(PrefetchTest, EventMainWithoutARouteChangesToTheRouteChoice) {
    WithPlayer([](json& p) {
        p["eventGet"] = {{"events", json::array({{{"eventID", "ev01"}, {"status", 1}}})}};
        p["eventStatus"] = {{"eventID", "ev01"}, {"status", "open"}};
    });
    ASSERT_TRUE(Change("ScenarioAlbum"));
    engine::SceneManager::LoadScene("Origin");
    // The change below is started directly and not through Change, so the calls made for
    // ScenarioAlbum are cleared by hand.
    server->ClearCalls();
    OriginChange()->LoadSceneAsync("EventMain");
    // The redirect is a scene change of its own, so the test waits until the new scene is active
    // and the processing flag has dropped as well.
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "EventRoute" && !ChangeSceneAsync::isProcessing; }))
        << ::testing::PrintToString(CallPaths());
    // The version check appears twice: once for EventMain and once for the change to EventRoute
    // that replaces it.
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "app/version/get", "event/status", "event/end/get"}));
}

TEST_F(PrefetchTest, EventMainOfAnEndedEventGoesHomeWithoutTheRewardStatus) {
    WithPlayer([](json& p) {
        p["eventGet"] = {{"events", json::array({{{"eventID", "ev01"}, {"title", "Summer"}, {"status", 1}}})}};
        p["eventStatus"] = {{"eventID", "ev01"}, {"status", "end"}};
    });
    // With a route stored the change is not sent to the route choice, so the ended event is what
    // decides.
    engine::PlayerPrefs::SetString("velq_event_route_id", "route1");
    ASSERT_TRUE(Change("ScenarioAlbum"));
    engine::SceneManager::LoadScene("Origin");
    ASSERT_TRUE(Change("EventMain"));
    // The first four calls belong to EventMain. The second version check begins the redirect home,
    // whose chain follows and ends with another event/status. The end itself is posted once, not
    // again by the home chain.
    const Paths expected = {"app/version/get",  "event/end/get",  "event/status",       "event/end",
                            "app/version/get",  "user/status",    "info/get",           "banner/get",
                            "user/present/get", "user/story/get", "user/homevoice/get", "event/status"};
    EXPECT_EQ(CallPaths(), expected);
    EXPECT_EQ(ActiveName(), "MyPage");
}

// A route whose next scenario, or whose common first scenario, has no id
// asks the server for nothing: the screen opens without a started scenario.
TEST_F(PrefetchTest, EventMainPostsNoScenarioStartWithoutAnId) {
    // The route status is placed in the event's status reply and the end stories in the
    // event/end/get reply; what labels the failure output.
    struct Case {
        const char* what;
        json routeStatus;
        json endStories;
    };
    // The cases reach the start by different ways. In the first the route has a next scenario
    // whose id is empty; in the second it has no next scenarios and no current one, which leaves
    // the common stage's first scenario, again with an empty id.
    const Case cases[] = {
        {"a next scenario without an id",
         {{"eventStoryID", "route1"},
          {"currentEventScenarioID", "ev_001"},
          {"nextScenarios", json::array({{{"eventScenarioID", ""}}})}},
         json::array()},
        {"a common first scenario without an id",
         {{"eventStoryID", "route1"}, {"currentEventScenarioID", ""}},
         json::array({{{"eventStoryID", "route1"},
                       {"stages", json::array({{{"stageID", "common"}, {"firstScenarioID", ""}}})}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WithPlayer([&c](json& p) {
            p["eventGet"] = {{"events", json::array({{{"eventID", "ev01"}, {"status", 1}}})}};
            p["eventStatus"] = {
                {"eventID", "ev01"}, {"status", "open"}, {"scenarioStatus", json::array({c.routeStatus})}};
            p["eventEndGet"] = {{"eventStories", c.endStories}};
        });
        engine::PlayerPrefs::SetString("velq_event_route_id", "route1");
        ASSERT_TRUE(Change("ScenarioAlbum"));
        server->ClearCalls();
        ASSERT_TRUE(Change("EventMain")) << ::testing::PrintToString(CallPaths());
        EXPECT_EQ(ActiveName(), "EventMain");
        // The loop gives a telling message if a start goes out with an empty id; the count after
        // it then demands that none was posted at all.
        for (const auto& call : server->CallsTo("event/scenario/start"))
            EXPECT_FALSE(call.Field("scenarioID").empty()) << "a start posted with an empty scenario id";
        EXPECT_EQ(server->CallsTo("event/scenario/start").size(), 0u);
        // The screen must not find a started scenario either, so the static has to be null and not
        // a half-filled reply.
        EXPECT_EQ(VELQMainSystem::eventScenarioStart, nullptr);
    }
}

TEST_F(PrefetchTest, LoginBonusNotDueMakesOneCallAndOpensTheScreen) {
    // With the claim time stored the bonus is not due, so the chain stops after reading it and
    // posts neither a claim nor a use.
    VELQMainSystem::SaveLoginBonusTime();  // claimed today
    ASSERT_TRUE(Change("LoginBonus"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/loginbonus/get"}));
    EXPECT_EQ(ActiveName(), "LoginBonus");
}

TEST_F(PrefetchTest, LoginBonusDueClaimsUsesAndRefreshesTheStatus) {
    // Removes the stored claim time, which makes the bonus due. The user token goes with it and is
    // put back on the next line.
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString("velq_user_token", flow_test::kToken);
    ASSERT_TRUE(Change("LoginBonus"));
    // The order matters: the bonus is claimed, its present is used, and only then is the status
    // fetched, so that it reflects both.
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/loginbonus/get", "user/loginbonus/add", "user/present/use",
                                  "user/status"}));
    EXPECT_EQ(server->CallsTo("user/loginbonus/add")[0].Field("day"), "4");  // current day 3 + 1
    EXPECT_EQ(server->CallsTo("user/present/use")[0].Field("presentID"), "7004");
    EXPECT_EQ(ActiveName(), "LoginBonus");
}

TEST_F(PrefetchTest, MyDateFillsOneRowPerStoryAndLeavesAStoryWithoutCharacterAtItsDefaults) {
    WithPlayer([](json& p) {
        // The unknown character's story comes first: the stories after it keep their own rows.
        auto& stories = p["storyGet"]["stories"];
        // Rows and stories are matched by position. If the orphan were skipped instead of given a
        // row, each later story would land one slot too early.
        stories.insert(stories.begin(), json{{"storyID", "st_orphan"}, {"characterID", "ch99"}});
        p["status"]["scenarioStatus"][0]["currentScenarioID"] = "sc001_003";
        p["status"]["scenarioStatus"][0]["nextScenarios"] = json::array({{{"scenarioID", "sc001_003"}}});
    });
    ASSERT_TRUE(Change("MyPage"));
    ASSERT_TRUE(Change("MyDate"));
    EXPECT_EQ(CallPaths(), (Paths{"app/version/get", "user/storystatus/get", "user/story/get", "character/get",
                                  "user/scenario/start"}));
    ASSERT_NE(VELQMainSystem::mydata, nullptr);
    const auto& rows = *VELQMainSystem::mydata;
    ASSERT_EQ(rows.size(), VELQMainSystem::storyGet->stories.size());
    // Checked for all slots first, since the lines below dereference the rows without asking.
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_NE(rows[i], nullptr) << "slot " << i;
    EXPECT_EQ(rows[0]->charaID, "");
    EXPECT_EQ(rows[0]->storyID, "");
    EXPECT_EQ(rows[0]->affection, std::nullopt) << "a default row has no affection";
    EXPECT_EQ(rows[0]->trust, 0);
    // Starts at 1, as slot 0 is the orphan, whose row keeps an empty story id instead of
    // st_orphan.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->storyID, VELQMainSystem::storyGet->stories[i].storyID) << "slot " << i;
    auto* row = VELQMainSystem::GetMyDataByStoryId("st001");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->charaID, "ch01");
    // The text names sc001_003, the story's current scenario, which ties the chain's single
    // scenario start to this row.
    EXPECT_EQ(row->scenario, "Scenario sc001_003");
    EXPECT_EQ(ActiveName(), "MyDate");
}

TEST_F(PrefetchTest, MyDateEndsTheChangeWhenAScenarioStartFails) {
    WithPlayer([](json& p) { p["status"]["scenarioStatus"][0]["currentScenarioID"] = "sc001_003"; });
    ASSERT_TRUE(Change("MyPage"));
    // Set only after MyPage has loaded the status, so the failure falls into the MyDate chain.
    server->FailAlways(velq::testing::Fault::Http500(), "user/scenario/start");
    answers = {false};
    // Change reports that the scene change came to an end, not that it arrived: it holds here
    // although the target never opens.
    ASSERT_TRUE(Change("MyDate"));
    EXPECT_EQ(ActiveName(), "Origin");
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    EXPECT_TRUE(flow_test::InputActive());
}

TEST_F(PrefetchTest, AFailedCheckedCallEndsTheChangeOnTheCurrentScreen) {
    server->FailAlways(velq::testing::Fault::Http500(), "user/still/get");
    answers = {false};  // no retry
    ASSERT_TRUE(Change("ImageAlbum"));
    EXPECT_EQ(ActiveName(), "Origin");
    // A change given up halfway must drop its processing flag and give the input back, or the
    // player would be stuck on this screen.
    EXPECT_FALSE(ChangeSceneAsync::isProcessing);
    EXPECT_TRUE(flow_test::InputActive());
    EXPECT_FALSE(seenDialogs.empty());
}

// The counterpart of the test above: the same fault and the same answer, but this chain does not
// depend on the result of its call, so the screen opens all the same.
TEST_F(PrefetchTest, AFailedUncheckedCallStillOpensTheTarget) {
    server->FailAlways(velq::testing::Fault::Http500(), "user/albumvoice/get");
    answers = {false};
    ASSERT_TRUE(Change("VoiceAlbum"));
    EXPECT_EQ(ActiveName(), "VoiceAlbum");
}

}  // namespace
