// Calls on many players at once, on a server with its state in a file: each
// player's calls run one at a time and all of them count, a resend racing its
// first is paid once, accounts handed out beside ordinary calls stay apart,
// and a kill in the middle of the saves loses no call that was answered.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "testing/fakeserver/StateStore.h"
#include "tests/testing/fakeserver/ServerClient.h"
#include "tests/testing/fakeserver/ServerProcess.h"
#include "tests/testing/fakeserver/StoredServer.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using server_test::Answer;
using server_test::ServerClient;

// Each play moves the player's own counter on: its reply names the count as "rg<n>".
constexpr const char* kCounted = "user/randomgame/play";

int CountIn(const Answer& a) {
    const std::string id = a.body.is_object() ? a.body.value("randomgameID", "") : "";
    return id.rfind("rg", 0) == 0 ? std::atoi(id.c_str() + 2) : -1;
}

// Runs fn(thread) on that many threads started together.
void OnThreads(int threads, const std::function<void(int)>& fn) {
    std::latch start(threads);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            start.arrive_and_wait();
            fn(t);
        });
    for (auto& t : running) t.join();
}

class ServerConcurrencyTest : public server_test::StoredServerTest {
protected:
    void SetUp() override {
        StoredServerTest::SetUp();
        Open();
    }
    std::vector<std::string> Register(int players) {
        ServerClient client(server->port());
        std::vector<std::string> tokens;
        for (int i = 0; i < players; ++i) tokens.push_back(client.Register("device-" + std::to_string(i)));
        return tokens;
    }
};

struct Interleaving {
    int players;
    int threads;
    int callsPerThread;
};

class InterleavedCallsTest : public ServerConcurrencyTest, public ::testing::WithParamInterface<Interleaving> {};

TEST_P(InterleavedCallsTest, EveryPlayersCallsRunOneAtATimeAndAllCount) {
    const Interleaving shape = GetParam();
    const std::vector<std::string> tokens = Register(shape.players);
    std::mutex seenMutex;
    std::map<int, std::vector<int>> seen;  // player -> the counts its replies named
    std::atomic<int> refused{0};
    OnThreads(shape.threads, [&](int t) {
        ServerClient client(server->port());
        for (int i = 0; i < shape.callsPerThread; ++i) {
            const int player = (t + i) % shape.players;
            const Answer a = client.Post(kCounted, {}, tokens[player]);
            if (a.status != 200) ++refused;
            std::lock_guard lock(seenMutex);
            seen[player].push_back(CountIn(a));
        }
    });
    EXPECT_EQ(refused, 0);
    const int total = shape.threads * shape.callsPerThread;
    for (int p = 0; p < shape.players; ++p) {
        // A call that ran beside another of its player's would read the same count.
        const std::set<int> counts(seen[p].begin(), seen[p].end());
        const int calls = static_cast<int>(seen[p].size());
        EXPECT_EQ(counts.size(), seen[p].size()) << "player " << p;
        EXPECT_EQ(*counts.begin(), 1) << "player " << p;
        EXPECT_EQ(*counts.rbegin(), calls) << "player " << p;
        EXPECT_EQ(calls, total / shape.players);
    }
    // Every one of them is in the file.
    Close();
    Open();
    ServerClient client(server->port());
    for (int p = 0; p < shape.players; ++p)
        EXPECT_EQ(CountIn(client.Post(kCounted, {}, tokens[p])), total / shape.players + 1) << "player " << p;
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterleavedCallsTest,
                         ::testing::Values(Interleaving{1, 12, 30}, Interleaving{6, 12, 30}, Interleaving{24, 16, 24}));

TEST_F(ServerConcurrencyTest, ResendsRacingTheirFirstCallArePaidOnce) {
    const std::vector<std::string> tokens = Register(2);
    server->WithModel([&](Model& m) {
        for (const auto& t : tokens) (*m.PlayerByToken(t))["status"]["coin"] = 50;
    });
    // Each round, eight copies of one draw of each player arrive together.
    constexpr int kRounds = 5;  // the box holds five prizes
    for (int round = 0; round < kRounds; ++round) {
        std::mutex answersMutex;
        std::vector<Answer> answers[2];
        OnThreads(16, [&](int t) {
            ServerClient client(server->port());
            const int player = t % 2;
            const std::string id = "draw-" + std::to_string(player) + "-" + std::to_string(round);
            const Answer a = client.Post("user/gacha/play", {{"gachaID", "demo_box_harbour"}}, tokens[player],
                                         {{"X-REQUEST-ID", id}});
            std::lock_guard lock(answersMutex);
            answers[player].push_back(a);
        });
        for (int p = 0; p < 2; ++p)
            for (const Answer& a : answers[p]) {
                EXPECT_EQ(a.status, 200) << a.body.dump();
                EXPECT_EQ(a.body, answers[p].front().body) << "every resend gets the first answer";
            }
    }
    ServerClient client(server->port());
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(client.Post("user/status", {}, tokens[p]).body["coin"], 50 - 5 * kRounds)
            << "player " << p << " paid once a round";
}

// A transfer's password is checked against a slow hash (its kept text names
// the rounds): other players' calls are answered while the check runs, and a
// wrong password still moves nothing.
TEST_F(ServerConcurrencyTest, ATransfersPasswordCheckHoldsOffNoOtherCall) {
    const std::vector<std::string> players = Register(2);
    std::string code;
    server->WithModel([&](Model& m) {
        json& p = *m.PlayerByToken(players[0]);
        // A second or more of hashing: the other call, milliseconds long, is answered first by far.
        p["transferPasswordHash"] = "pbkdf2-sha256$2000000$" + std::string(32, 'a') + "$" + std::string(64, 'b');
        code = p.value("transferCode", "");
    });
    ASSERT_FALSE(code.empty());
    const size_t before = server->CallsTo("transfer/do").size();
    std::atomic<bool> transferDone{false};
    int transferStatus = 0;
    std::thread mover([&] {
        // A loaded machine (the sanitizers, every test program at once) hashes for many seconds.
        httplib::Client raw("127.0.0.1", server->port());
        raw.set_read_timeout(300, 0);
        const auto res = raw.Post("/transfer/do", httplib::Params{{"transferCode", code}, {"password", "guess"}});
        transferStatus = res ? res->status : 0;
        transferDone = true;
    });
    // The transfer is in: give it time to be at its check, then call beside it.
    while (server->CallsTo("transfer/do").size() == before && !transferDone)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ServerClient client(server->port());
    const Answer status = client.Post("user/status", {}, players[1]);
    const bool answeredFirst = !transferDone;
    mover.join();
    EXPECT_EQ(status.status, 200);
    EXPECT_TRUE(answeredFirst) << "the other player's call waited for the password check";
    EXPECT_EQ(transferStatus, 400);
    EXPECT_EQ(client.Post("user/status", {}, players[0]).status, 200) << "a wrong password moves nothing";
}

TEST_F(ServerConcurrencyTest, AccountsHandedOutBesideOrdinaryCallsStayApart) {
    const std::vector<std::string> players = Register(4);
    ServerClient setup(server->port());
    ASSERT_EQ(setup.Post("transfer/password/save", {{"password", "harbour-7"}}, players[0]).status, 200);
    std::string code;
    server->WithModel([&](Model& m) { code = m.PlayerByToken(players[0])->value("transferCode", ""); });
    const int64_t movedID = setup.Post("user/status", {}, players[0]).body["userID"].get<int64_t>();

    std::atomic<bool> moved{false};
    std::atomic<int> oldTokenAfterMove{0};
    std::mutex registeredMutex;
    std::vector<json> registered;
    json transfer;
    OnThreads(8, [&](int t) {
        ServerClient client(server->port());
        if (t < 2) {  // two devices registering at once
            for (int i = 0; i < 10; ++i) {
                const Answer a =
                    client.Post("user/register", {{"deviceID", "new-" + std::to_string(t) + "-" + std::to_string(i)}},
                                "", {{"X-REQUEST-ID", "register-" + std::to_string(t) + "-" + std::to_string(i)}});
                std::lock_guard lock(registeredMutex);
                registered.push_back(a.status == 200 ? a.body : json());
            }
        } else if (t == 2) {  // the move, while the old device still calls
            transfer = client.Post("transfer/do", {{"transferCode", code}, {"password", "harbour-7"}}).body;
            moved = true;
        } else {
            for (int i = 0; i < 30; ++i) {
                const bool after = moved;
                const Answer a = client.Post(kCounted, {}, players[(t + i) % 4]);
                if (after && (t + i) % 4 == 0 && a.status == 200) ++oldTokenAfterMove;
            }
        }
    });
    EXPECT_EQ(oldTokenAfterMove, 0) << "the moved account's old token calls no more";
    ASSERT_TRUE(transfer.contains("userToken")) << transfer.dump();
    EXPECT_EQ(transfer["userID"], movedID);
    ServerClient client(server->port());
    EXPECT_EQ(client.Post("user/status", {}, transfer["userToken"]).body["userID"], movedID);
    EXPECT_EQ(client.Post("user/status", {}, players[0]).status, 500) << "retired";
    std::set<int64_t> ids;
    for (const json& r : registered) {
        ASSERT_TRUE(r.contains("userToken")) << r.dump();
        ids.insert(r["userID"].get<int64_t>());
        EXPECT_EQ(client.Post("user/status", {}, r["userToken"]).body["userID"], r["userID"]);
    }
    EXPECT_EQ(ids.size(), registered.size()) << "every register got an account of its own";
    // The file holds them all, the move included.
    Close();
    Open();
    ServerClient after(server->port());
    for (const json& r : registered)
        EXPECT_EQ(after.Post("user/status", {}, r["userToken"]).body["userID"], r["userID"]);
    EXPECT_EQ(after.Post("user/status", {}, transfer["userToken"]).body["userID"], movedID);
    EXPECT_EQ(after.Post("user/status", {}, players[0]).status, 500);
}

int PortOf(const std::string& address) {
    const size_t colon = address.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
}

TEST_F(ServerConcurrencyTest, AKillDuringTheSavesLosesNoAnsweredCall) {
    Close();
    const std::string state = folder + "/program.sqlite";
    server_test::ServerProcess program;
    ASSERT_TRUE(program.Start(VELQ_SERVER_PROGRAM, {"--port", "0", "--state", state}));
    const int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0) << program.Errors();
    constexpr int kPlayers = 6;
    std::vector<std::string> tokens;
    ServerClient setup(port);
    for (int p = 0; p < kPlayers; ++p) tokens.push_back(setup.Register("kill-" + std::to_string(p)));

    // The highest count each player's answers named; the kill comes while
    // every thread is mid-call.
    std::atomic<int> answered{0};
    std::vector<std::atomic<int>> highest(kPlayers);
    std::vector<std::atomic<int>> sent(kPlayers);
    std::atomic<bool> killed{false};
    std::atomic<int> stopped{0};
    std::thread killer([&] {
        while (answered < 400 && stopped == 0) std::this_thread::yield();
        program.Stop(SIGKILL);
        killed = true;
    });
    OnThreads(kPlayers, [&](int p) {
        ServerClient client(port);
        while (!killed) {
            ++sent[p];
            const Answer a = client.Post(kCounted, {}, tokens[p]);
            if (a.status != 200) break;
            highest[p] = CountIn(a);
            ++answered;
        }
        ++stopped;
    });
    killer.join();
    EXPECT_GE(answered, 400) << "the calls failed before the kill";

    server_test::ServerProcess again;
    ASSERT_TRUE(again.Start(VELQ_SERVER_PROGRAM, {"--port", "0", "--state", state}));
    ServerClient client(PortOf(again.ReadLine()));
    for (int p = 0; p < kPlayers; ++p) {
        const int next = CountIn(client.Post(kCounted, {}, tokens[p]));
        EXPECT_GT(next, highest[p].load()) << "player " << p << ": an answered call was lost";
        EXPECT_LE(next, sent[p].load() + 1) << "player " << p;
    }
    EXPECT_EQ(again.Stop(), 0) << again.Errors();
}

}  // namespace
}  // namespace velq::testing
