/*
 * Drives the fake game server over real HTTP on loopback and checks what a client would see:
 * accounts and tokens, transfers, injected faults, asset files, added routes and the log of calls.
 * A test loads or builds a Model, changes it if needed, and gives it to Open(), which moves it
 * into a new server and connects a client. After that the Post() helper sends the forms, and the
 * server object is used from the test's side to set faults, add routes or read the recorded calls.
 * Since the model is moved away, changes to it have to be made before Open().
 */
#include "testing/fakeserver/FakeGameServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"

namespace velq::testing {
namespace {

using nlohmann::json;

// SetUp is left out on purpose of use: the tests differ in the model they need, so each calls
// Open() itself before anything else.
class FakeGameServerTest : public ::testing::Test {
protected:
    void Open(Model model) {
        engine::Log::SetQuiet(true);
        server = std::make_unique<FakeGameServer>(std::move(model));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        // Ten seconds bound each read, so a server that does not answer yields a failed Result and
        // not an endless wait.
        client->set_read_timeout(10, 0);
    }

    // Takes the path without its leading slash, the way the server records it. The Result is
    // returned as it is, so tests can look at the status, the headers and the raw body.
    httplib::Result Post(const std::string& path, const httplib::Params& form, const std::string& token = "") {
        httplib::Headers headers;
        // An empty token sends no header at all, which lets the same helper make calls without a
        // login.
        if (!token.empty()) headers.emplace("X-USER-TOKEN", token);
        return client->Post(("/" + path).c_str(), headers, form);
    }

    // For tests that need just any valid token. Gives "" if the call failed, and the EXPECT has
    // then already reported it.
    std::string Register() {
        auto res = Post("user/register", {{"deviceID", "dev-9"}, {"platform", "android"}, {"lang", "ja"}});
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body).value("userToken", "") : "";
    }

    // The client is declared after the server and therefore destroyed before it.
    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<httplib::Client> client;
};

// Registers, uses the new token for the status, and then checks that the server logged both calls
// faithfully.
TEST_F(FakeGameServerTest, RegisterThenStatusWithTheToken) {
    Open(Model::FromFixture("new_player"));
    auto res = Post("user/register", {{"deviceID", "dev-9"}, {"platform", "android"}, {"lang", "ja"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto reg = json::parse(res->body);
    EXPECT_EQ(reg["userID"], 100);
    ASSERT_TRUE(reg["userToken"].is_string());
    EXPECT_FALSE(reg["transferCode"].get<std::string>().empty());

    // The token from the reply is the sole link to the player; the form carries no user id.
    auto status = Post("user/status", {{"lang", "ja"}}, reg["userToken"]);
    ASSERT_TRUE(status);
    ASSERT_EQ(status->status, 200);
    auto s = json::parse(status->body);
    EXPECT_EQ(s["userID"], 100);
    EXPECT_EQ(s["platform"], "android");
    EXPECT_TRUE(s["scenarioStatus"].is_array());

    // The calls are listed in the order they came in, so [0] is the registration, made without a
    // token, and [1] the status call.
    auto calls = server->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].path, "user/register");
    EXPECT_FALSE(calls[0].hasToken);
    EXPECT_EQ(calls[1].path, "user/status");
    EXPECT_EQ(calls[1].token, reg["userToken"]);
    EXPECT_EQ(calls[1].Field("lang"), "ja");
    // "Less or equal", because two quick calls may carry the same time.
    EXPECT_LE(calls[0].time, calls[1].time);
}

// Saves a name and reads it back through another route, which shows that it was stored and not
// just echoed.
TEST_F(FakeGameServerTest, NameSaveChangesTheModel) {
    Open(Model::FromFixture("mid_story"));
    auto res = Post("user/name/save", {{"firstName", "Mio"}, {"lastName", "Sato"}, {"lang", "ja"}}, "token-mid-story");
    ASSERT_TRUE(res && res->status == 200);
    // Compares the whole body, so an additional field in the reply would fail as well.
    EXPECT_EQ(json::parse(res->body), json({{"userID", 101}, {"firstName", "Mio"}, {"lastName", "Sato"}}));
    auto status = json::parse(Post("user/status", {{"lang", "ja"}}, "token-mid-story")->body);
    EXPECT_EQ(status["firstName"], "Mio");
    // The rest of the fixture's player has to survive the save.
    EXPECT_EQ(status["coin"], 35);
}

// One way of failing the token check, with the status and error text it must lead to.
struct TokenCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores, and
    // must differ from the other cases.
    const char* name;
    std::string token;
    int status;
    const char* errors;
};

// Takes Open() and Post() from the ordinary fixture and adds the parameter.
class FakeGameServerTokenTest : public FakeGameServerTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(FakeGameServerTokenTest, CallsWithoutAValidTokenGetTheErrorBody) {
    Model model = Model::FromFixture("mid_story");
    // The server then knows "moved-away" as a token that once was good. That sets it apart from
    // "nope", which it has not seen: 500 with "auth error" against 401 with "unauthorized".
    model.RetireToken("moved-away");
    Open(std::move(model));
    auto res = Post("user/status", {{"lang", "ja"}}, GetParam().token);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, GetParam().status);
    EXPECT_EQ(json::parse(res->body)["errors"], GetParam().errors);
}

// The function at the end names each test after its case, so a failure reads "Moved" and not a
// bare index.
INSTANTIATE_TEST_SUITE_P(Tokens, FakeGameServerTokenTest,
                         ::testing::Values(TokenCase{"Missing", "", 401, "unauthorized"},
                                           TokenCase{"Unknown", "nope", 401, "unauthorized"},
                                           TokenCase{"Moved", "moved-away", 500, "auth error"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes through a transfer from the refused attempt to the retired token.
TEST_F(FakeGameServerTest, TransferMovesTheAccountAndRetiresTheOldToken) {
    Open(Model::FromFixture("mid_story"));
    // A wrong password gives 400 and does not use up the code, as the next call succeeds with the
    // same one.
    auto wrong = Post("transfer/do", {{"transferCode", "tc-mid-story"}, {"password", "bad"}, {"platform", "android"}});
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->status, 400);

    auto res =
        Post("transfer/do", {{"transferCode", "tc-mid-story"}, {"password", "secret1"}, {"platform", "android"}});
    ASSERT_TRUE(res && res->status == 200);
    auto moved = json::parse(res->body);
    EXPECT_EQ(moved["userID"], 101);
    // The account keeps its user id, 101, but gets a new token.
    EXPECT_NE(moved["userToken"], "token-mid-story");

    auto old = Post("user/status", {{"lang", "ja"}}, "token-mid-story");
    // The old device gets the answer for a retired token, 500 and "auth error", and not the 401 of
    // an unknown one.
    EXPECT_EQ(old->status, 500);
    EXPECT_EQ(json::parse(old->body)["errors"], "auth error");
    EXPECT_EQ(Post("user/status", {{"lang", "ja"}}, moved["userToken"])->status, 200);
}

TEST_F(FakeGameServerTest, LockedTransferSendsTheHours) {
    Model model = Model::FromFixture("mid_story");
    // Changed in the model before it is handed over. The code and password below are right, so the
    // lock alone causes the refusal.
    model.data["players"][0]["transferLockedHours"] = 12;
    Open(std::move(model));
    auto res = Post("transfer/do", {{"transferCode", "tc-mid-story"}, {"password", "secret1"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // The reply passes the hours on, so the client can tell the player how long to wait.
    EXPECT_EQ(json::parse(res->body)["hour"], 12);
}

// Checks how far a fault reaches: first two failures tied to one path, then a fault for all paths
// that lasts until it is cleared.
TEST_F(FakeGameServerTest, FaultsHitOnlyTheirPathAndCount) {
    Open(Model::FromFixture("mid_story"));
    server->FailNext(Fault::Http429(), 2, "user/status");
    // A call to another path goes through and takes nothing from the count of two, so both
    // failures are still there for the status calls.
    EXPECT_EQ(Post("app/version/get", {{"lang", "ja"}})->status, 200);
    EXPECT_EQ(Post("user/status", {{"lang", "ja"}}, "token-mid-story")->status, 429);
    EXPECT_EQ(Post("user/status", {{"lang", "ja"}}, "token-mid-story")->status, 429);
    EXPECT_EQ(Post("user/status", {{"lang", "ja"}}, "token-mid-story")->status, 200);

    server->FailAlways(Fault::AuthError());
    // Three in a row, to show that this fault is not used up.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Post("app/version/get", {})->status, 500);
    server->ClearFaults();
    EXPECT_EQ(Post("app/version/get", {})->status, 200);
    // Two calls answered with 429 and one with 200 make three: calls that hit a fault are recorded
    // too.
    EXPECT_EQ(server->CallsTo("user/status").size(), 3u);
}

TEST_F(FakeGameServerTest, MalformedBodyIsNotJson) {
    // An empty model is enough, because the fault decides the answer.
    Open(Model());
    server->FailNext(Fault::MalformedBody());
    auto res = Post("app/version/get", {});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // accept() reports whether the text parses and does not throw, which suits a body meant to be
    // broken. The status stays 200, so a client can notice the damage only in the body.
    EXPECT_FALSE(json::accept(res->body));
}

// Stops the server while a call is being stalled; Stop() has to end the stall and not sit it out.
TEST_F(FakeGameServerTest, StopEndsAStallEarly) {
    Open(Model());
    server->FailNext(Fault::Stall(60));
    // On a thread of its own, since the call blocks for as long as the server holds back the
    // answer.
    std::thread caller([this] { Post("app/version/get", {}); });
    // Without this wait Stop() could run before the call has arrived, and there would be no stall
    // to end.
    ASSERT_TRUE(server->WaitForCalls(1, 5));
    const auto start = std::chrono::steady_clock::now();
    server->Stop();
    // Joined before the time is taken, so the measured span covers both the stop and the return of
    // the blocked caller.
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(server->running());
}

// Fetches every listed file the way a device would, and compares its size with the one the list
// announces.
TEST_F(FakeGameServerTest, AssetListPointsAtServedFiles) {
    Open(Model::FromFixture("new_player"));
    const std::string token = Register();
    auto res = Post("asset/get", {{"platform", "android"}, {"lang", "ja"}}, token);
    ASSERT_TRUE(res && res->status == 200);
    auto list = json::parse(res->body);
    EXPECT_EQ(list["timestamp"], "2024-04-01 00:00:00");
    ASSERT_EQ(list["assets"].size(), 2u);
    for (const auto& a : list["assets"]) {
        const std::string url = a["fileURL"];
        // rfind with position 0 can match at the start alone, so this tests for a prefix: the
        // addresses must point at this very server and its current port.
        ASSERT_EQ(url.rfind(server->baseUrl(), 0), 0u) << url;
        // The client already knows the host, so the base address is cut off and the rest requested
        // as a path.
        auto file = client->Get(("/" + url.substr(server->baseUrl().size())).c_str());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 200);
        // A download's progress and completeness can be judged by `fileSize`, so it has to equal
        // the real number of bytes.
        EXPECT_EQ(static_cast<int>(file->body.size()), a["fileSize"].get<int>());
        EXPECT_EQ(file->get_header_value("Content-Length"), std::to_string(file->body.size()));
    }

    // Another language sees only the shared file; an up-to-date device nothing.
    auto en = json::parse(Post("asset/get", {{"platform", "android"}, {"lang", "en"}}, token)->body);
    EXPECT_EQ(en["assets"].size(), 1u);
    // Sends back the timestamp the first list carried; nothing is newer, so the list is empty
    // though the call succeeds.
    auto same = json::parse(
        Post("asset/get", {{"timestamp", "2024-04-01 00:00:00"}, {"platform", "android"}, {"lang", "ja"}}, token)
            ->body);
    EXPECT_TRUE(same["assets"].empty());
}

TEST_F(FakeGameServerTest, VersionListComesFromTheFixture) {
    Open(Model::FromFixture("mid_story"));
    // Asked without a token: the version can be read before there is an account.
    auto v = json::parse(Post("app/version/get", {{"lang", "ja"}})->body);
    ASSERT_EQ(v["versions"].size(), 1u);
    EXPECT_EQ(v["versions"][0]["platform"], "android");
    // One string holds both versions, separated by ";".
    EXPECT_EQ(v["versions"][0]["version"], "1.0.0;1.0.1");
}

// The fixture's player is already inside an event, which must show both in the event list and in
// the current status.
TEST_F(FakeGameServerTest, EventPlayerGetsTheEventRecords) {
    Open(Model::FromFixture("in_event"));
    auto ev = json::parse(Post("event/get", {{"lang", "ja"}}, "token-in-event")->body);
    EXPECT_EQ(ev["events"][0]["eventID"], "ev01");
    auto cur = json::parse(Post("user/status/current/get", {{"lang", "ja"}}, "token-in-event")->body);
    EXPECT_EQ(cur["eventStatus"]["currentScenarioID"], "ev01_sc002");
}

TEST_F(FakeGameServerTest, UnknownPathIs404WithErrorBody) {
    Open(Model());
    auto res = Post("no/such/path", {});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // Even an unknown path answers with JSON and an `errors` field, so clients can read it like
    // other failures.
    EXPECT_TRUE(json::parse(res->body).contains("errors"));
}

// A route can be added after the server has started. Its handler gets the recorded call and the
// model, and here sends back the `lang` field to show that the form reached it.
TEST_F(FakeGameServerTest, AddedRouteIsServed) {
    Open(Model());
    server->Route("shopitem/get", [](const Call& call, Model&) {
        return Reply::Json({{"items", json::array()}, {"lang", call.Field("lang")}});
    });
    auto res = Post("shopitem/get", {{"lang", "fr"}});
    EXPECT_EQ(json::parse(res->body)["lang"], "fr");
}

TEST_F(FakeGameServerTest, FilesOutsideTheServedFolderAreRefused) {
    Model model;
    // The folder lies in the source tree; the macro and the path are joined into one literal by
    // the compiler.
    model.ServeFolder(VELQ_SOURCE_DIR "/testing/fakeserver/fixtures");
    Open(std::move(model));
    // Shows that the folder is being served, so the 404s that follow are due to their paths.
    EXPECT_EQ(client->Get("/files/new_player.json")->status, 200);
    // The header exists one level above the served folder, so a missing file is not the reason for
    // the 404.
    EXPECT_EQ(client->Get("/files/../FakeGameServer.h")->status, 404);
    // "%2e%2e" is ".." in percent encoding, so the path must be judged after decoding as well.
    EXPECT_EQ(client->Get("/files/%2e%2e/FakeGameServer.h")->status, 404);
}

TEST_F(FakeGameServerTest, QueryOfTheAddressIsRecordedApartFromTheForm) {
    Open(Model::FromFixture("mid_story"));
    httplib::Headers headers{{"X-USER-TOKEN", "token-mid-story"}};
    // One call with a parameter in the address and another in the body, to see whether the two get
    // mixed.
    auto res = client->Post("/time/get?dummy=4711", headers, httplib::Params{{"lang", "ja"}});
    ASSERT_TRUE(res && res->status == 200);
    EXPECT_TRUE(json::parse(res->body)["time"].contains("timezone"));
    // at() throws if the call was not recorded, which fails the test cleanly instead of reading
    // past the end.
    auto call = server->CallsTo("time/get").at(0);
    EXPECT_EQ(call.query, (std::vector<std::pair<std::string, std::string>>{{"dummy", "4711"}}));
    // `dummy` must not turn up among the form's fields.
    EXPECT_EQ(call.FieldNames(), std::vector<std::string>{"lang"});
}

// Needs no server, hence a plain TEST. A wrong fixture name throws at loading, so a typing error
// cannot pass as an empty world.
TEST(FakeGameServerModelTest, FixturesLoadAndMissingOnesThrow) {
    for (const char* name : {"new_player", "mid_story", "in_event"}) EXPECT_NO_THROW(Model::FromFixture(name)) << name;
    EXPECT_THROW(Model::FromFixture("no_such_fixture"), std::runtime_error);
}

}  // namespace
}  // namespace velq::testing
