// The demo world's branching stories as the local server serves them over the
// packed content: Ren's first story has two routes and two endings after it,
// and Yui's first one asks for affection that a gem buys.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "testing/fakeserver/ContentPack.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace {

using nlohmann::json;

// Binary mode keeps the line ends as they are in the file, so the text can be compared byte for
// byte with what the server sends. A file that can't be opened gives an empty string.
std::string Script(const std::string& name) {
    std::ifstream in(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own server and a newly registered player, so affection and finished stories
// don't carry over from one test to the next.
class DemoWorldBranchesTest : public ::testing::Test {
protected:
    std::unique_ptr<velq::testing::FakeGameServer> server;
    std::unique_ptr<server_test::ServerClient> client;
    std::string token;

    void SetUp() override {
        velq::testing::Model model = velq::testing::Model::FromFixture("demo");
        std::string error;
        // The pack has to be put into the model before the server takes the model over by move. A
        // failure here ends SetUp with no server made, which is why TearDown checks the pointer.
        ASSERT_TRUE(velq::testing::UseContentPack(VELQ_DEMO_CONTENT, model, error)) << error;
        server = std::make_unique<velq::testing::FakeGameServer>(std::move(model));
        ASSERT_TRUE(server->Start());
        // The client needs the port of the started server, and the token from Register goes with
        // each later Post.
        client = std::make_unique<server_test::ServerClient>(server->port());
        token = client->Register();
        ASSERT_FALSE(token.empty());
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    server_test::Answer Post(const std::string& path, httplib::Params form) {
        return client->Post(path, std::move(form), token);
    }
};

TEST_F(DemoWorldBranchesTest, RensFirstStoryOffersTwoRoutesThenAHappyAndANormalEnding) {
    const auto start = Post("user/scenario/start", {{"scenarioID", "sc_c05_001"}});
    ASSERT_EQ(start.status, 200);
    EXPECT_FALSE(start.body.value("route2ScenarioData", "").empty());
    // The default of 1 makes a missing field fail here instead of passing as free.
    EXPECT_LE(start.body.value("route2RequiredStoryPoint", 1), 0) << "a new player can take the second route";

    const auto finish = Post("user/scenario/finish", {{"scenarioID", "sc_c05_001"}, {"route", "2"}});
    ASSERT_EQ(finish.status, 200) << finish.body.dump();
    // With -1 as the default, a missing point count fails the check in the loop, where a
    // requirement is at least taken as 0 when absent.
    const int points = finish.body.value("currentStoryPoint", -1);
    std::set<int> stages;
    for (const json& next : finish.body["nextScenarios"]) {
        stages.insert(next.value("stage", 0));
        // Every ending can be chosen with the affection the story gave.
        EXPECT_LE(next.value("route1RequiredStoryPoint", 0), points) << next.dump();
    }
    // The set ignores the order in which the endings come, and a scenario without a stage would
    // show up as 0.
    EXPECT_EQ(stages, (std::set<int>{100, 200}));

    // Each ending plays its own script from the pack.
    const std::pair<const char*, const char*> endings[] = {{"sc_c05_002", "workshop_lantern_knot.txt"},
                                                           {"sc_c05_003", "workshop_loose_rope.txt"}};
    for (const auto& [id, file] : endings) {
        const auto ending = Post("user/scenario/start", {{"scenarioID", id}});
        ASSERT_EQ(ending.status, 200) << id;
        EXPECT_EQ(ending.body.value("route1ScenarioData", ""), Script(file)) << id;
        EXPECT_EQ(ending.body.value("story", 0), 1) << id;
    }
    // The loop started sc_c05_003 last, yet sc_c05_002, started before it, can still be finished.
    EXPECT_EQ(Post("user/scenario/finish", {{"scenarioID", "sc_c05_002"}, {"route", "1"}}).status, 200);
}

TEST_F(DemoWorldBranchesTest, YuisFirstStoryWaitsForAffectionThatOneGemBuys) {
    const auto start = Post("user/scenario/start", {{"scenarioID", "sc_c06_001"}});
    ASSERT_EQ(start.status, 200);
    EXPECT_EQ(start.body.value("route1RequiredStoryPoint", 0), 10);
    // The player has fewer than the 10 points required, so the finish is refused. The refusal must
    // leave the scenario open: the same finish is sent again below without another start.
    EXPECT_EQ(Post("user/scenario/finish", {{"scenarioID", "sc_c06_001"}, {"route", "1"}}).status, 400);

    const auto bought = Post("user/storypoint/addStoryPoint", {{"storyID", "story_chara06"}, {"usePoint", "1"}});
    ASSERT_EQ(bought.status, 200) << bought.body.dump();
    // One point spent brings the affection to exactly 10, the amount required, so reaching the
    // limit is enough and it need not be passed.
    EXPECT_EQ(bought.body.value("currentStoryPoint", 0), 10);
    EXPECT_EQ(Post("user/scenario/finish", {{"scenarioID", "sc_c06_001"}, {"route", "1"}}).status, 200);
}

}  // namespace
