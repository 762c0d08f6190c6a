// The demo world's boxes and shop items, as the local server serves them to
// a newly registered player: draws take the prizes not yet owned and fill
// the present box, a trade sells out at its limit.
#include <gtest/gtest.h>
#include <httplib.h>

#include "testing/fakeserver/FakeGameServer.h"

namespace {

using nlohmann::json;
using velq::testing::FakeGameServer;
using velq::testing::Model;

// Starts a local server on the demo fixture and speaks to it over HTTP, without the game's client
// in between. SetUp registers a player and keeps the token that later posts carry, so each test
// begins with a fresh server and account. A test makes a change through one endpoint, reads it
// back through another and checks that a further attempt is refused with 400.
class DemoWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FakeGameServer>(Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        auto reg = Post("user/register", {{"deviceID", "0123456789abcdef"}, {"platform", "android"}});
        ASSERT_EQ(reg.value("userToken", "").empty(), false);
        token = reg["userToken"];
    }
    void TearDown() override { server->Stop(); }

    // The token is sent once there is one, so the registration goes out without it. An unexpected
    // status is a non-fatal failure and the body is still returned. No answer gives a null value,
    // and bad JSON does not throw.
    json Post(const std::string& path, httplib::Params form, int expect = 200) {
        form.emplace("lang", "en");
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("X-USER-TOKEN", token);
        auto res = client->Post(("/" + path).c_str(), headers, form);
        EXPECT_TRUE(res && res->status == expect) << path;
        return res ? json::parse(res->body, nullptr, false) : json();
    }

    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};

TEST_F(DemoWorldTest, ABoxDrawnEmptyFillsThePresentBoxAndRefusesMore) {
    const json gachas = Post("user/gacha/get", {})["gachas"];
    ASSERT_EQ(gachas.size(), 3u);
    const int coin = Post("user/status", {})["coin"];
    const json play = Post("user/gacha/play", {{"gachaID", "demo_box_all"}, {"all", "true"}});
    // Both prizes are drawn in one call, for 6 coins together.
    EXPECT_EQ(play["afterPaidPoint"], coin - 6);
    ASSERT_EQ(play["present"].size(), 2u);
    EXPECT_EQ(play["present"][0]["presentTitle"], "40 hearts");
    // The reply gives the ID as a number while the form takes text. The hearts are checked as
    // points after the present is used.
    Post("user/present/use", {{"presentID", std::to_string(play["present"][0]["presentID"].get<int>())}});
    EXPECT_EQ(Post("user/status", {})["point"], 40);
    // Here gachas is a single box, where user/gacha/get gives an array.
    const json detail = Post("user/gacha/detail", {{"gachaID", "demo_box_all"}})["gachas"];
    ASSERT_EQ(detail["items"].size(), 2u);
    EXPECT_TRUE(detail["items"][1]["have"]);
    const json after = Post("user/gacha/get", {})["gachas"];
    for (const auto& g : after) {
        if (g["gachaID"] == "demo_box_all") {
            EXPECT_EQ(g["haveItemCount"], 2);
        }
    }
    Post("user/gacha/play", {{"gachaID", "demo_box_all"}, {"all", "false"}}, 400);
    Post("user/gacha/play", {{"gachaID", ""}, {"all", "false"}}, 400);
}

TEST_F(DemoWorldTest, AFreeKeepsakeSellsOutAfterOneTrade) {
    Post("shopitem/buy", {{"shopItemID", "demo_trade_minato_02"}, {"purchaseType", "point"}, {"amount", "1"}});
    // The form is the same as before, so it is the limit that refuses it.
    Post("shopitem/buy", {{"shopItemID", "demo_trade_minato_02"}, {"purchaseType", "point"}, {"amount", "1"}}, 400);
    Post("shopitem/buy", {{"shopItemID", ""}, {"purchaseType", "point"}, {"amount", "1"}}, 400);
    Post("shopitem/buy", {{"shopItemID", "demo_trade_minato_01"}, {"purchaseType", "point"}, {"amount", "1"}}, 400);
    const json items = Post("shopitem/get", {})["shopitems"];
    for (const auto& item : items) {
        if (item["shopItemID"] == "demo_trade_minato_02") {
            // The refused trades leave the count at 1.
            EXPECT_EQ(item["purchasedCount"], 1);
        }
    }
}

}  // namespace
