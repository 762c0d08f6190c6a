// The event road's routes share one record of the player's event: joining
// through "event/start" is what "event/end" leaves.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;

// Each test plays a new player on a fresh demo world, so no event is joined at the start.
class EventRoadServerTest : public ::testing::Test {
protected:
    // The order matters: the client needs the port of a running server, and registering needs the
    // client. The token it yields goes with every call below.
    void SetUp() override {
        engine::Log::SetQuiet(true);
        server = std::make_unique<FakeGameServer>(Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<server_test::ServerClient>(server->port());
        token = client->Register();
        ASSERT_FALSE(token.empty());
    }

    // For calls where the status is all that counts; tests that need the body go to the client
    // directly.
    int Post(const std::string& path, httplib::Params form = {}) { return client->Post(path, form, token).status; }
    // Reads the event's `status` from the player's event list: 1 while joined, 0 after leaving. An
    // event that is not listed, or has no status, gives -1, so it cannot pass for one that was
    // left.
    int StatusOf(const std::string& eventID) {
        const json events = client->Post("event/get", {}, token).body["events"];
        for (const auto& e : events)
            if (e.value("eventID", "") == eventID) return e.value("status", -1);
        return -1;
    }

    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<server_test::ServerClient> client;
    std::string token;
};

// Leaving is refused before joining and accepted after it, even twice. The server thus tells an
// event that was left, where a further end gives 200, from one that was never joined, where it
// gives 400.
TEST_F(EventRoadServerTest, AJoinedEventCanBeLeftAndIsNoLongerJoined) {
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 400) << "not joined yet";
    ASSERT_EQ(Post("event/start", {{"eventID", "ev_lantern"}}), 200);
    EXPECT_EQ(StatusOf("ev_lantern"), 1);
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 200);
    EXPECT_EQ(StatusOf("ev_lantern"), 0) << "the ended event is no longer joined";
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 200) << "a repeated end is accepted";
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_tide"}}), 400) << "never joined";
}

// The points of a route of the joined world event, as "event/status" tells them.
json RouteOf(const json& status, const std::string& eventStoryID) {
    for (const auto& s : status["scenarioStatus"])
        if (s.value("eventStoryID", "") == eventStoryID) return s;
    // An empty object and not null, because value() throws on null; the caller then gets its own
    // default for the missing route.
    return json::object();
}

// Raises a route's points in two ways, by playing a mini game and by spending gems, and compares
// what each reply promises with what the status shows afterwards.
TEST_F(EventRoadServerTest, MiniGamesAndGemsRaiseThePointsOfTheRouteBeingRead) {
    ASSERT_EQ(Post("event/start", {{"eventID", "ev_lantern"}}), 200);
    // Starting and ending this scenario on route 1 comes first, so that the player is reading the
    // route whose points are raised.
    const httplib::Params scenario = {{"eventID", "ev_lantern"}, {"scenarioID", "evl_c01_01"}, {"route", "1"}};
    ASSERT_EQ(Post("event/scenario/start", scenario), 200);
    ASSERT_EQ(Post("event/scenario/end", scenario), 200);
    const std::string route = "ev_lantern_chara01";
    // Asks the server anew on each call, so it shows the stored points and not an earlier reply. A
    // missing route or key gives -1, which differs from a real 0.
    auto points = [&](const char* key) {
        return RouteOf(client->Post("event/status", {{"eventID", "ev_lantern"}}, token).body, route).value(key, -1);
    };
    ASSERT_EQ(points("currentMissionPoint"), 0);

    const json played =
        client->Post("user/randomgame/play", {{"storyID", "story_chara01"}, {"eventStoryID", route}}, token).body;
    // The test does not fix how much a game brings. It takes the amount from the reply, requires
    // it to be above 0, and expects the route to have gained the same.
    const int won = played.value("eventStoryMissionPoint", 0);
    EXPECT_GT(won, 0) << played.dump();
    EXPECT_EQ(points("currentMissionPoint"), won);

    // The demo world's gems buy what the refill panel shows: 100 mission points or 10 affection each.
    const httplib::Params gems = {{"eventID", "ev_lantern"}, {"eventStoryID", route}, {"usePoint", "2"}};
    const json mission = client->Post("event/missionpoint/add", gems, token).body;
    EXPECT_EQ(mission.value("addMissionPoint", 0), 200) << mission.dump();
    // The gems add to what the game brought and do not replace it: with 30 points won, the route
    // would stand at 230.
    EXPECT_EQ(points("currentMissionPoint"), won + 200);
    // Read before the purchase, since the scenario and the game may already have raised the
    // affection; what counts is the difference of 20.
    const int affection = points("currentStoryPoint");
    EXPECT_EQ(client->Post("event/storypoint/add", gems, token).body.value("addStoryPoint", 0), 20);
    EXPECT_EQ(points("currentStoryPoint"), affection + 20);
    // A route the world does not have is refused, not created.
    EXPECT_EQ(
        client->Post("event/storypoint/add", {{"eventStoryID", "ev_lantern_nowhere"}, {"usePoint", "1"}}, token).status,
        400);
}

TEST_F(EventRoadServerTest, AnEndingTellsWhatItBringsAndACommonScenarioBringsNothing) {
    ASSERT_EQ(Post("event/start", {{"eventID", "ev_lantern"}}), 200);
    // Declared outside the loop because the checks after it read the last reply, the one for the
    // ending "evl_c01_normal".
    json reply;
    // The scenarios are read in story order, with the ending as the last of the route.
    for (const char* id : {"evl_c01_01", "evl_c01_02", "evl_c01_03", "evl_c01_normal"}) {
        const httplib::Params scenario = {{"eventID", "ev_lantern"}, {"scenarioID", id}, {"route", "1"}};
        ASSERT_EQ(Post("event/scenario/start", scenario), 200) << id;
        reply = client->Post("event/scenario/end", scenario, token).body;
        // The list has to be present and empty: a missing field would read as null, which is not
        // equal to an empty array.
        EXPECT_EQ(reply["specialPresentIDs"], json::array()) << id;
        // Turned into a std::string so that the letters are compared and not two addresses.
        if (std::string(id) != "evl_c01_normal") {
            // contains() looks without changing anything, whereas [] on this non-const reply would
            // add the key.
            EXPECT_FALSE(reply.contains("clearReadScenarios")) << id;
        }
    }
    ASSERT_EQ(reply["clearReadScenarios"].size(), 1u) << reply.dump();
    // The thumbnail is a single string with two parts, a picture path and a bare name, joined by
    // ";".
    EXPECT_EQ(reply["clearReadScenarios"][0]["thumbnail"], "event/evl_c01_end_normal.png;evl_c01_end_normal");
    EXPECT_TRUE(reply["nextScenarios"].empty()) << "the route is over";
}

// An event scenario naming a script reads the caller's language's file, else the plain one,
// and no inline version of the record stands in for either.
TEST_F(EventRoadServerTest, AnEventScriptIsServedInTheCallersLanguage) {
    // The two files say different things, so the reply shows which of them was read. They are
    // added while the server is already running.
    server->AddFile("scripts/yearend_lantern_prologue.txt", "【ミナト】\nランタンが届いた。\n");
    server->AddFile("scripts/en/yearend_lantern_prologue.txt", "【ミナト/Minato】\nThe lanterns came.\n");
    ASSERT_EQ(Post("event/start", {{"eventID", "ev_lantern"}}), 200);
    // "en" has a file of its own. "ko" has none, and ".." is no language, so both get the plain
    // file just as "ja" does.
    const struct {
        const char* lang;
        const char* script;
    } cases[] = {{"en", "【ミナト/Minato】\nThe lanterns came.\n"},
                 {"ja", "【ミナト】\nランタンが届いた。\n"},
                 {"ko", "【ミナト】\nランタンが届いた。\n"},
                 {"..", "【ミナト】\nランタンが届いた。\n"}};
    for (const auto& c : cases) {
        const auto start = client->Post("event/scenario/start",
                                        {{"eventID", "ev_lantern"}, {"scenarioID", "evl_prologue"}, {"lang", c.lang}},
                                        token);
        // The unusual language values must not make the call fail; they change nothing but the
        // choice of file.
        ASSERT_EQ(start.status, 200) << c.lang;
        EXPECT_EQ(start.body["route1ScenarioData"], c.script) << c.lang;
    }
}

}  // namespace
}  // namespace velq::testing
