// Receiving presents against the local game server: one present, and all
// of them with a refusal in the middle that keeps what came before.
#include "game/economy/PresentReceive.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

// Runs the receive coroutines against a server model seeded with three unreceived presents, p1 to
// p3, each worth one coin. Each test runs a coroutine to its end, then reads its result, the
// presents' status in the model and the call log. Nothing is fetched beforehand, so the status and
// list calls counted are those the coroutine made itself.
class PresentReceiveTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        server->WithModel([](velq::testing::Model& m) {
            nlohmann::json presents = nlohmann::json::array();
            for (const char* id : {"p1", "p2", "p3"})
                presents.push_back({{"presentID", id},
                                    {"presentDescription", id},
                                    {"status", 1},
                                    {"items", {{{"itemMID", "coin"}, {"amount", 1}}}}});
            m.data["players"][0]["presentGet"] = {{"presents", presents}};
        });
    }

    size_t UseCalls() { return server->CallsTo("user/present/use").size(); }
};

TEST_F(PresentReceiveTest, OneIsUsedThenStatusAndListFetched) {
    ASSERT_TRUE(Run(economy::ReceivePresent("p2")));
    EXPECT_TRUE(result);
    // Status 1 is unreceived, so any other value means that the server accepted the use; p1 checks
    // that its neighbour was left alone.
    EXPECT_NE(PresentStatus("p2"), 1);
    EXPECT_EQ(PresentStatus("p1"), 1);
    EXPECT_EQ(server->CallsTo("user/status").size(), 1u);
    EXPECT_EQ(server->CallsTo("user/present/get").size(), 1u);
}

TEST_F(PresentReceiveTest, AnEmptyIdIsNeverPosted) {
    ASSERT_TRUE(Run(economy::ReceivePresent("")));
    // An empty id ends as a refusal on the client's side, without a request.
    EXPECT_FALSE(result);
    EXPECT_EQ(UseCalls(), 0u);
}

TEST_F(PresentReceiveTest, AllStopsAtTheFirstRefusalKeepingEarlierOnes) {
    std::vector<std::pair<size_t, size_t>> steps;
    auto progress = [&](size_t done, size_t total) { steps.emplace_back(done, total); };
    // The model has no present "gone", so the server refuses the second of the three.
    ASSERT_TRUE(Run(economy::ReceiveAllPresents({"p1", "gone", "p3"}, progress)));
    EXPECT_FALSE(result);
    EXPECT_NE(PresentStatus("p1"), 1) << "received before the refusal";
    EXPECT_EQ(PresentStatus("p3"), 1) << "not tried after it";
    // Progress is told after each accepted present together with the full total: only (1, 3)
    // arrives, and the refused one is not counted.
    EXPECT_EQ(steps, (std::vector<std::pair<size_t, size_t>>{{1, 3}}));
    // After a refusal the status is not fetched, although p1 has already been received.
    EXPECT_EQ(server->CallsTo("user/status").size(), 0u);
}

TEST_F(PresentReceiveTest, AllReceivesEachThenRefreshesOnce) {
    size_t last = 0;
    ASSERT_TRUE(Run(economy::ReceiveAllPresents({"p1", "p2", "p3"}, [&](size_t done, size_t) { last = done; })));
    EXPECT_TRUE(result);
    EXPECT_EQ(last, 3u);
    for (const char* id : {"p1", "p2", "p3"}) EXPECT_NE(PresentStatus(id), 1) << id;
    // The refresh comes once at the end and not once per present, so three presents still cost a
    // single status and a single list fetch.
    EXPECT_EQ(server->CallsTo("user/status").size(), 1u);
    EXPECT_EQ(server->CallsTo("user/present/get").size(), 1u);
}

}  // namespace
