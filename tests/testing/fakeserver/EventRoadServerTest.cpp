// The event road's routes share one record of the player's event: joining
// through "event/start" is what "event/end" leaves.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;

class EventRoadServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        server = std::make_unique<FakeGameServer>(Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<server_test::ServerClient>(server->port());
        token = client->Register();
        ASSERT_FALSE(token.empty());
    }

    int Post(const std::string& path, httplib::Params form = {}) { return client->Post(path, form, token).status; }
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

TEST_F(EventRoadServerTest, AJoinedEventCanBeLeftAndIsNoLongerJoined) {
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 400) << "not joined yet";
    ASSERT_EQ(Post("event/start", {{"eventID", "ev_lantern"}}), 200);
    EXPECT_EQ(StatusOf("ev_lantern"), 1);
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 200);
    EXPECT_EQ(StatusOf("ev_lantern"), 0) << "the ended event is no longer joined";
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_lantern"}}), 200) << "a repeated end is accepted";
    EXPECT_EQ(Post("event/end", {{"eventID", "ev_tide"}}), 400) << "never joined";
}

}  // namespace
}  // namespace velq::testing
