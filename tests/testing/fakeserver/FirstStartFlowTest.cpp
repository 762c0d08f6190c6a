// A new player's first start against the demo world, call by call as the
// client makes them: registration, the loading scene, the prologue digest and
// scenarios reported through the hub, the home road with the login bonus, a
// character's first story, and every prefetch chain's calls.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using server_test::Answer;

// Each test gets its own server on the demo fixture and one registered player, so progress made in
// one test is not seen by the next. Calls that must succeed go through Ok, which sends the
// player's token and reports a status other than 200, while calls that must be refused go to the
// client directly and have their status compared. Order matters within a test: a scenario is
// started before Finish reports it, and Status is read afterwards to see what the server kept.
class FirstStartFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        server = std::make_unique<FakeGameServer>(Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<server_test::ServerClient>(server->port());
        token = client->Register();
        // Register gives an empty token when it fails; a fatal failure in SetUp keeps the test
        // body from running without an account.
        ASSERT_FALSE(token.empty());
    }

    // A call that must succeed; its reply.
    json Ok(const std::string& path, httplib::Params form = {}) {
        // ServerClient::Post adds lang=ja when the form names no language, so replies are expected
        // in Japanese unless a test passes another one.
        Answer a = client->Post(path, std::move(form), token);
        // EXPECT rather than ASSERT, because a gtest ASSERT can't be used in a function that
        // returns a value. After a failure the body is still returned and the test goes on.
        EXPECT_EQ(a.status, 200) << path << ": " << a.body.dump();
        return a.body;
    }
    json Status() { return Ok("user/status"); }
    // The result points into the status passed in, so the caller must keep that json in a variable
    // for as long as it uses the pointer. Null means the player has no entry for the story.
    static const json* StoryOf(const json& status, const std::string& storyID) {
        for (const auto& s : status["scenarioStatus"])
            if (s["storyID"] == storyID) return &s;
        return nullptr;
    }
    json Finish(const std::string& scenarioID, bool choice = false) {
        httplib::Params form{{"scenarioID", scenarioID}, {"route", "1"}};
        // Without a choice the field is left out of the form altogether, not sent as 0.
        if (choice) form.emplace("choice", "1");
        return Ok("user/scenario/finish", form);
    }

    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<server_test::ServerClient> client;
    std::string token;
};

TEST_F(FirstStartFlowTest, LanguageChoiceAndLoadingPassFindTheDigestUnreadAndThePrologueOpen) {
    Ok("user/name/save", {{"firstName", "Player"}, {"lastName", "One"}});
    const json status = Status();
    const json* prologue = StoryOf(status, "prologue_story_1");
    ASSERT_TRUE(prologue);
    EXPECT_EQ((*prologue)["nextScenarios"][0]["scenarioID"], "prologue_01");
    for (const char* path : {"info/get", "limitinfo/get"}) EXPECT_TRUE(Ok(path).is_object()) << path;
    // The notices in the caller's language; a language without a version reads the Japanese.
    EXPECT_EQ(Ok("info/get", {{"lang", "en"}})["info"][0]["infoTitle"], "Spring update");
    // Sent without a language, so as lang=ja.
    EXPECT_EQ(Ok("info/get")["info"][0]["infoTitle"], "春のアップデート");
    EXPECT_EQ(Ok("limitinfo/get", {{"lang", "ko"}})["limitInfo"][0]["title"], "ハート2倍の週末");
    const json side = Ok("user/sidestory/get");
    ASSERT_EQ(side["sideStories"][0]["sideStoryID"], "main_digest_01");
    EXPECT_EQ(side["sideStories"][0]["read"], false);
    const json digest = Ok("user/sidestory/start", {{"sideStoryID", "main_digest_01"}});
    EXPECT_EQ(digest["sideStoryID"], "main_digest_01");
    EXPECT_NE(digest["route1ScenarioData"].get<std::string>().find("夏"), std::string::npos);
    // An English player reads the English version, with the speakers' English names.
    const json english = Ok("user/sidestory/start", {{"sideStoryID", "main_digest_01"}, {"lang", "en"}});
    // The speaker's label holds both names, the Japanese one first, and the line follows after a
    // line break.
    EXPECT_NE(english["route1ScenarioData"].get<std::string>().find("【ミナト/Minato】\nA quiet town by the sea"),
              std::string::npos);
}

TEST_F(FirstStartFlowTest, TheDigestReportedThroughTheHubIsReadForThisPlayerOnly) {
    const std::string other = client->Register("fedcba9876543210");
    // Taken before the reports, to compare with the list's length after the same digest has been
    // reported twice.
    const size_t listed = Ok("user/sidestory/get")["sideStories"].size();
    Ok("user/sidestory/finish", {{"sideStoryID", "main_digest_01"}});
    Ok("user/sidestory/finish", {{"sideStoryID", "main_digest_01"}});
    EXPECT_EQ(Ok("user/sidestory/get")["sideStories"][0]["read"], true);
    // The other account asks with its own token and must still see the digest as unread.
    EXPECT_EQ(client->Post("user/sidestory/get", {}, other).body["sideStories"][0]["read"], false);
    EXPECT_EQ(Ok("user/sidestory/get")["sideStories"].size(), listed);  // the report added no entry
}

TEST_F(FirstStartFlowTest, AFinishedScenarioAdvancesTheStoryOnceHoweverOftenItIsReported) {
    const json start = Ok("user/scenario/start", {{"scenarioID", "prologue_01"}});
    EXPECT_EQ(start["title"], "到着");  // these calls are a Japanese player's
    EXPECT_EQ(start["route1RequiredMissionPoint"], 0);
    EXPECT_NE(start["route1ScenarioData"].get<std::string>().find("港町"), std::string::npos);

    const json first = Finish("prologue_01", true);
    ASSERT_EQ(first["nextScenarios"].size(), 1u);
    EXPECT_EQ(first["nextScenarios"][0]["scenarioID"], "prologue_02");
    EXPECT_EQ(first["currentStoryPoint"], 15);
    // The hub resends when a reply is lost: same answer, nothing added.
    EXPECT_EQ(Finish("prologue_01", true), first);
    // A resend that leaves out the choice gets the first answer too, so the reply doesn't hang on
    // the repeated form being identical.
    EXPECT_EQ(Finish("prologue_01"), first);
    const json status = Status();
    const json* prologue = StoryOf(status, "prologue_story_1");
    ASSERT_TRUE(prologue);
    EXPECT_EQ((*prologue)["currentStoryPoint"], 15);
    // The finished scenario stays the current one; the next is only offered in nextScenarios until
    // it is started.
    EXPECT_EQ((*prologue)["currentScenarioID"], "prologue_01");

    Ok("user/scenario/start", {{"scenarioID", "prologue_02"}});
    const json last = Finish("prologue_02");
    EXPECT_TRUE(last["nextScenarios"].empty());
    // The story stood at 15 points after the first scenario and the second brings 10 more. Had the
    // two repeated reports counted, the total would be higher than 25.
    EXPECT_EQ(last["currentStoryPoint"], 25);
    // A scenario never started is not taken as finished.
    EXPECT_EQ(client->Post("user/scenario/finish", {{"scenarioID", "sc_c01_002"}, {"route", "1"}}, token).status, 400);

    // These begin as false, so the two prologue flags turn true only if the list holds those
    // scenarios and marks them read.
    bool read01 = false, read02 = false, readOther = false;
    // Kept in a variable because the loop walks a reference into it; a temporary reply could be
    // gone before the first pass.
    const json storyStatus = Ok("user/storystatus/get");
    for (const auto& story : storyStatus["scenarioData"])
        for (const auto& stage : story["stages"])
            for (const auto& s : stage["scenarios"]) {
                if (s["scenarioID"] == "prologue_01") read01 = s["read"];
                if (s["scenarioID"] == "prologue_02") read02 = s["read"];
                if (s["scenarioID"] == "sc_c01_001") readOther = s["read"];
            }
    EXPECT_TRUE(read01);
    EXPECT_TRUE(read02);
    EXPECT_FALSE(readOther);
}

TEST_F(FirstStartFlowTest, ACharactersFirstScenarioBeginsItsStory) {
    EXPECT_EQ(Ok("user/story/get")["stories"][1]["firstScenarioID"], "sc_c01_001");
    EXPECT_EQ(Ok("character/get")["characters"][1]["characterID"], "chara01");
    // The second scenario can't be started while the first is unfinished. The same call succeeds
    // further down, once sc_c01_001 has been reported.
    EXPECT_EQ(client->Post("user/scenario/start", {{"scenarioID", "sc_c01_002"}}, token).status, 400);
    const json start = Ok("user/scenario/start", {{"scenarioID", "sc_c01_001"}});
    EXPECT_EQ(start["storyID"], "story_chara01");
    EXPECT_EQ(start["requiredTicket"], 1);
    // Starting it again does not begin the story twice.
    Ok("user/scenario/start", {{"scenarioID", "sc_c01_001"}});
    int entries = 0;
    const json status = Status();
    // The comparison adds 1 for a match and 0 otherwise, so two entries for the story would give
    // 2.
    for (const auto& s : status["scenarioStatus"]) entries += s["storyID"] == "story_chara01";
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(Finish("sc_c01_001")["nextScenarios"][0]["scenarioID"], "sc_c01_002");
    Ok("user/scenario/start", {{"scenarioID", "sc_c01_002"}});
    EXPECT_TRUE(Finish("sc_c01_002")["nextScenarios"].empty());

    // A finished story starts again from its first scenario, leaving the progress as it is.
    const json before = Status();
    EXPECT_EQ(Ok("user/scenario/start", {{"scenarioID", "sc_c01_001"}})["title"], "港");
    EXPECT_EQ(Ok("user/scenario/start", {{"scenarioID", "sc_c01_002"}})["title"], "灯台");
    // Compares the whole status reply, so a replay that moved any of its fields would show here.
    EXPECT_EQ(Status(), before);
}

TEST_F(FirstStartFlowTest, AScenarioOfTheWorldThatOffersHeartsSaysForWhichChecksWhenFinished) {
    EXPECT_FALSE(Ok("user/scenario/start", {{"scenarioID", "sc_c01_001"}}).contains("insentiveAvailableChecks"))
        << "the start does not tell it";
    // The start reply leaves this key out and the finish reply carries it, so a client has to read
    // it from the finish.
    EXPECT_EQ(Finish("sc_c01_001")["insentiveAvailableChecks"], json::array({"A", "all"}));
    Ok("user/scenario/start", {{"scenarioID", "sc_c01_002"}});
    // For a scenario that offers none the key is missing, not an empty list.
    EXPECT_FALSE(Finish("sc_c01_002").contains("insentiveAvailableChecks"));
}

TEST_F(FirstStartFlowTest, TheLoginBonusIsGrantedOnceAndItsPresentCanBeUsed) {
    EXPECT_EQ(Ok("user/loginbonus/get")["currentDay"], 0);
    const json add = Ok("user/loginbonus/add", {{"day", "1"}});
    EXPECT_EQ(add["presentID"], 7001);
    // Claiming the same day again returns the first reply in full, present included.
    EXPECT_EQ(Ok("user/loginbonus/add", {{"day", "1"}}), add);
    // With day 1 claimed, day 3 is refused, and the next read shows that the refusal left the day
    // at 1.
    EXPECT_EQ(client->Post("user/loginbonus/add", {{"day", "3"}}, token).status, 400);
    EXPECT_EQ(Ok("user/loginbonus/get")["currentDay"], 1);
    // The bonus joins the presents the world starts with.
    const json box = Ok("user/present/get");
    // Counted in a fresh load of the fixture, not on the server, so the granted bonus must be the
    // one present more.
    const size_t before = Model::FromFixture("demo").data["presentGet"]["presents"].size();
    ASSERT_EQ(box["presents"].size(), before + 1);
    // The same present is the number 7001 in the grant's reply but the string "7001" in the
    // present list.
    EXPECT_EQ(box["presents"].back()["presentID"], "7001");
    Ok("user/present/use", {{"presentID", "7001"}});
    EXPECT_EQ(Ok("user/present/get")["presents"].back()["status"], 0);
}

// Every call that the start-up, the hub's roads, the download scene and the
// prefetch chains make for a player without an event has an answer.
TEST_F(FirstStartFlowTest, EveryCallOfTheStartUpRoadsAndPrefetchChainsIsAnswered) {
    // Only asset/get and user/homevoice/get bring a field of their own; the others are sent with
    // just the language that Post adds.
    const std::vector<std::pair<std::string, httplib::Params>> calls = {
        {"app/version/get", {}},      {"asset/get", {{"platform", "android"}}},
        {"user/status", {}},          {"info/get", {}},
        {"limitinfo/get", {}},        {"user/sidestory/get", {}},
        {"user/story/get", {}},       {"character/get", {}},
        {"user/storystatus/get", {}}, {"user/homevoice/get", {{"localTime", "2024-04-01 12:00:00"}}},
        {"shopitem/get", {}},         {"banner/get", {}},
        {"user/present/get", {}},     {"event/get", {}},
        {"user/loginbonus/get", {}},  {"user/mentaltips/get", {}},
        {"user/albumvoice/get", {}},  {"user/still/get", {}},
        {"user/gacha/get", {}},       {"randomgame/get", {}},
        {"user/check/incentive", {}},
    };
    for (const auto& [path, form] : calls) {
        Answer a = client->Post(path, form, token);
        // EXPECT lets the loop run on, so one run names each path that fails.
        EXPECT_EQ(a.status, 200) << path;
        // A reply that isn't JSON parses to a discarded value, which is no object and so fails
        // here.
        EXPECT_TRUE(a.body.is_object()) << path;
    }
}

}  // namespace
}  // namespace velq::testing
