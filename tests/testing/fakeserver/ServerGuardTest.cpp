// The local server against calls that used to break it for everyone: text
// that is not UTF-8, oversize bodies, clients that trickle their headers,
// resends of a spending call, and the finish of a replayed scenario.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/LogLines.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// These tests run a FakeGameServer inside the test's own process and send it calls through
// ServerClient, hand-built HTTP requests or bare sockets, depending on how exact the bytes,
// request id or timing must be. SetUp only builds the server, which leaves room to install a
// route, a save callback or a limit before Start opens the port and registers the player whose
// token later calls use. Tests then judge by status codes and bodies, and by what the server
// object itself reports of its model and kept calls.
class ServerGuardTest : public ::testing::Test {
protected:
    void SetUp() override { server = std::make_unique<FakeGameServer>(Model::FromFixture("demo")); }
    void TearDown() override { server->Stop(); }

    void Start() {
        // The order is fixed: the client needs the port of a running server, and the token needs
        // the client.
        ASSERT_TRUE(server->Start());
        client = std::make_unique<server_test::ServerClient>(server->port());
        token = client->Register();
        ASSERT_FALSE(token.empty());
    }

    // A post of the body as given (a form unless told).
    httplib::Result PostRaw(const std::string& path, const std::string& body, const std::string& requestId = "",
                            const char* type = "application/x-www-form-urlencoded") {
        // A fresh connection for each post, with the body sent exactly as given, so the caller
        // does any escaping. The result is empty when no HTTP answer came, so check it before
        // reading the status.
        httplib::Client raw("127.0.0.1", server->port());
        raw.set_read_timeout(10, 0);
        httplib::Headers headers{{"X-USER-TOKEN", token}};
        if (!requestId.empty()) headers.emplace("X-REQUEST-ID", requestId);
        return raw.Post(("/" + path).c_str(), headers, body, type);
    }
    // Asks over HTTP rather than reading the model; -1 stands for an answer without the field, so
    // it cannot pass for a real balance.
    int Coin() { return client->Post("user/status", {}, token).body.value("coin", -1); }
    bool Logged(const std::string& part) const { return log.Count(part) > 0; }

    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<server_test::ServerClient> client;
    std::string token;
    server_test::LogLines log;
};

TEST_F(ServerGuardTest, TextThatIsNotUtf8IsRefusedAndEveryOtherCallStillAnswers) {
    // Saved as the state store saves: the whole state as JSON text.
    server->PersistWith([](const Model& m, std::string&) { return !m.Persisted().dump().empty(); });
    Start();
    // The escapes are plain ASCII on the wire and become the bytes FF FE only when decoded.
    // Neither byte can occur in UTF-8, so the check has to look at the decoded value.
    auto bad = PostRaw("user/birthday/save", "birthday=%ff%fe&lang=ja");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_NE(bad->body.find("not UTF-8"), std::string::npos) << bad->body;
    EXPECT_TRUE(Logged("user/birthday/save")) << "the refusal leaves a log line";
    httplib::Client raw("127.0.0.1", server->port());
    // The empty file name and content type make this a text field rather than an upload, and here
    // the two bytes travel unescaped.
    httplib::MultipartFormDataItems parts{{"birthday", "\xff\xfe", "", ""}};
    auto multipart = raw.Post("/user/birthday/save", httplib::Headers{{"X-USER-TOKEN", token}}, parts);
    ASSERT_TRUE(multipart);
    EXPECT_EQ(multipart->status, 400) << "a text part is text too";
    // The save callback dumps the whole state, and dump throws on a string that is not UTF-8. One
    // bad birthday left in the model would therefore fail the saves of other players too, which is
    // why a new registration is tried as well.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(client->Post("user/status", {}, token).status, 200);
    EXPECT_FALSE(client->Register("fedcba9876543210").empty());
    auto good = PostRaw("user/birthday/save", "birthday=2000-01-02&lang=ja");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
}

TEST_F(ServerGuardTest, AChangeThatCannotBeSavedIsUndoneAndLeavesLaterCallsAlone) {
    // A route that stores what the state cannot hold, past the text check.
    server->Route("user/birthday/save", [](const Call& call, Model& m) {
        if (json* p = m.PlayerByToken(call.token)) (*p)["status"]["birthday"] = std::string("\xff\xfe");
        // The handler itself reports success, so the 500 expected below comes from the save that
        // follows it.
        return Reply::Json(json::object());
    });
    server->PersistWith([](const Model& m, std::string&) { return !m.Persisted().dump().empty(); });
    Start();
    EXPECT_EQ(client->Post("user/birthday/save", {{"birthday", "x"}}, token).status, 500);
    // Passes only if the bad birthday was taken out again.
    EXPECT_EQ(client->Post("user/status", {}, token).status, 200);
}

TEST_F(ServerGuardTest, OversizeBodiesAreRefusedWith413AndOldBodiesAreNotKept) {
    // The limit is 262,144 bytes. The first body carries 1,048,576 bytes of padding and is
    // refused; the later ones are 131,072 + 11 = 131,083 bytes and fit.
    server->SetMaxBodyBytes(256 * 1024);
    Start();
    auto big = PostRaw("user/status", "{\"pad\": \"" + std::string(1 << 20, 'x') + "\"}", "", "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_NE(big->body.find("too large"), std::string::npos) << big->body;
    EXPECT_EQ(client->Post("user/status", {}, token).status, 200);

    // JSON bodies (forms this long are refused by the form reader itself).
    const std::string body = "{\"pad\": \"" + std::string(128 * 1024, 'y') + "\"}";
    // A kept body is cut at kKeptBodyBytes, so the number of posts is worked out from the cut
    // size. Dividing by the full size could give too few posts to fill the store; the extra 20
    // push it past its limit.
    const size_t keptEach = std::min(body.size(), FakeGameServer::kKeptBodyBytes);
    const int posts = static_cast<int>(FakeGameServer::kKeptCallBytes / keptEach) + 20;
    for (int i = 0; i < posts; ++i) ASSERT_EQ(PostRaw("user/status", body, "", "application/json")->status, 200);
    const auto calls = server->Calls();
    size_t kept = 0;
    for (const auto& c : calls) kept += c.body.size();
    EXPECT_LE(kept, FakeGameServer::kKeptCallBytes + 2 * body.size());
    // Fewer records than posts shows that older calls were dropped, not just shortened.
    EXPECT_LT(calls.size(), static_cast<size_t>(posts));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().body, body.substr(0, FakeGameServer::kKeptBodyBytes)) << "the newest call is kept";
    // The record keeps the length as received even where the stored text was cut.
    EXPECT_EQ(calls.back().bodyBytes, body.size());
}

// Connects and sends the request line; the caller trickles the headers.
int SlowClient(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return -1;
    // The empty line that ends the headers is left out, so the request stays unfinished for as
    // long as the caller likes. The caller also owns the returned descriptor and closes it.
    const std::string line = "POST /user/status HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    return fd;
}

TEST_F(ServerGuardTest, ClientsThatTrickleTheirHeadersNeitherStarveOthersNorHoldOnPastTheDeadline) {
    server->SetRequestReadSeconds(1);
    Start();
    std::vector<int> slow;
    for (int i = 0; i < 16; ++i) slow.push_back(SlowClient(server->port()));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string header = "X-Slow: 1\r\n";
        // Up to 20 rounds of 150 ms make about 3 s of sending, well past the 1 s deadline. The
        // gaps stay far below a second, so a limit on silence alone would not end these
        // connections; the time for the whole request has to be bounded.
        for (int round = 0; round < 20 && !done; ++round) {
            // The server may have closed the socket already; without MSG_NOSIGNAL that write would
            // raise SIGPIPE and end the test program.
            for (int fd : slow) ::send(fd, header.data(), header.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    });
    // Lets the slow clients get going before the clock starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto began = Clock::now();
    int answered = 0;
    for (int i = 0; i < 20; ++i) answered += client->Post("app/version/get", {}, token).status == 200;
    EXPECT_EQ(answered, 20);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));

    // Each slow connection is ended by the server soon after its deadline.
    int ended = 0;
    for (int fd : slow) {
        timeval tv{4, 0};
        // The 4 s timeout is longer than the 1 s deadline, so a receive that times out means the
        // server kept the connection.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        char buf[512];
        ssize_t n = 0;
        // Reads past anything the server sends before it closes.
        while ((n = ::recv(fd, buf, sizeof(buf), 0)) > 0) {
        }
        // Zero is an orderly close, and an error such as a reset also counts as ended. EAGAIN or
        // EWOULDBLOCK only says that the wait ran out with the connection still open.
        ended += n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
    // The thread is stopped and joined before the sockets are closed, otherwise it could send on a
    // descriptor number already reused.
    done = true;
    trickle.join();
    for (int fd : slow) ::close(fd);
    EXPECT_EQ(ended, 16);
}

TEST_F(ServerGuardTest, MoreTricklingClientsThanWorkersHoldNoWorker) {
    Start();  // the default deadline (15 s), longer than the client's patience
    std::vector<int> slow;
    for (int i = 0; i < 48; ++i) slow.push_back(SlowClient(server->port()));
    const std::string header = "X-Slow: 1\r\n";
    // Three rounds take about 0.3 s, so the deadline is still far off when the other calls are
    // made.
    for (int round = 0; round < 3; ++round) {
        for (int fd : slow) ::send(fd, header.data(), header.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int answered = 0;
    for (int i = 0; i < 20; ++i) answered += client->Post("user/status", {}, token).status == 200;
    EXPECT_EQ(answered, 20);
    // The slow ones are still being read, not cut off early.
    int open = 0;
    for (int fd : slow) {
        char c = 0;
        // Only "nothing to read yet" counts as open. A return of 0 would be a close and 1 an early
        // answer, and neither is counted.
        open += ::recv(fd, &c, 1, MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    EXPECT_EQ(open, 48);
    // One that finishes its request is answered.
    const std::string rest = "X-USER-TOKEN: " + token + "\r\nContent-Length: 7\r\n\r\nlang=ja";
    ::send(slow[0], rest.data(), rest.size(), MSG_NOSIGNAL);
    timeval tv{5, 0};
    setsockopt(slow[0], SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char reply[64] = {};
    // One byte is held back so that the zero-filled buffer still ends as a C string.
    ASSERT_GT(::recv(slow[0], reply, sizeof(reply) - 1, 0), 0);
    EXPECT_EQ(std::string(reply).rfind("HTTP/1.1 200", 0), 0u) << reply;
    for (int fd : slow) ::close(fd);
}

struct SpendCase {
    const char* name;
    const char* path;
    httplib::Params form;
    // The balance after one application starting from 50. The draw takes 5 and leaves 45, so a
    // second charge would show as 40; the free join must leave 50.
    int coinAfterOnce;
};

TEST_F(ServerGuardTest, AResendWithTheSameRequestIdGetsTheFirstAnswerAndIsAppliedOnce) {
    const std::vector<SpendCase> cases = {
        {"draw", "user/gacha/play", {{"gachaID", "demo_box_harbour"}, {"lang", "ja"}}, 45},
        {"free first join", "event/start", {{"eventID", "ev_lantern"}, {"lang", "ja"}}, 50},
    };
    Start();
    for (const auto& c : cases) {
        // Each case starts from the same balance, whatever the one before it spent.
        server->WithModel([&](Model& m) { (*m.PlayerByToken(token))["status"]["coin"] = 50; });
        const std::string body = httplib::detail::params_to_query_str(c.form);
        // 31 fixed characters plus the first letter of the name, "d" or "f", give each case its
        // own id. A new case needs a name with a different first letter, or it would reuse an
        // earlier id.
        const std::string id = std::string("0123456789abcdef0123456789abcde") + c.name[0];
        auto first = PostRaw(c.path, body, id);
        // PostRaw opens a new connection each time, so the resend cannot be recognised by its
        // connection.
        auto again = PostRaw(c.path, body, id);
        ASSERT_TRUE(first && again) << c.name;
        EXPECT_EQ(first->status, 200) << c.name << ": " << first->body;
        EXPECT_EQ(again->body, first->body) << c.name;
        EXPECT_EQ(Coin(), c.coinAfterOnce) << c.name;
    }
    // Another id is another call: a second draw is paid again.
    auto other = PostRaw("user/gacha/play", "gachaID=demo_box_harbour&lang=ja", "another-id");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(Coin(), 45);  // the join case set 50; one draw since
}

TEST_F(ServerGuardTest, TheFinishOfAReplayedScenarioIsAcceptedAndGrantsNothing) {
    Start();
    auto ok = [&](const std::string& path, httplib::Params form) {
        auto a = client->Post(path, std::move(form), token);
        EXPECT_EQ(a.status, 200) << path << ": " << a.body.dump();
        return a.body;
    };
    for (const char* id : {"prologue_01", "prologue_02"}) {
        ok("user/scenario/start", {{"scenarioID", id}});
        ok("user/scenario/finish", {{"scenarioID", id}, {"route", "1"}});
    }
    // Taken after both first plays, so the comparison further down shows only what the replay
    // changed.
    const json before = ok("user/status", {});
    ok("user/scenario/start", {{"scenarioID", "prologue_01"}});
    const json replay = ok("user/scenario/finish", {{"scenarioID", "prologue_01"}, {"route", "1"}, {"choice", "1"}});
    EXPECT_EQ(replay["storyID"], "prologue_story_1");
    EXPECT_EQ(replay["currentStoryPoint"], 20) << "two first plays of 10 each, nothing for the replay";
    EXPECT_TRUE(replay["nextScenarios"].empty());
    EXPECT_EQ(ok("user/status", {})["scenarioStatus"], before["scenarioStatus"]);
    // A scenario never played is still no finish.
    EXPECT_EQ(client->Post("user/scenario/finish", {{"scenarioID", "sc_c01_002"}, {"route", "1"}}, token).status, 400);
}

}  // namespace
}  // namespace velq::testing
