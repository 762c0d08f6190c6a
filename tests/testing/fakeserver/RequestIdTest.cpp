// A request id ("X-REQUEST-ID") brings back the answer of the request that
// earned it and nothing else: a stranger replaying the id with another form,
// or a moved account's code with a wrong password, gets no account.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "testing/fakeserver/FakeGameServer.h"
#include "tests/testing/fakeserver/LogLines.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace velq::testing {
namespace {

using nlohmann::json;
using server_test::Answer;

// Each test sends a request under one fixed id, repeats it with the same or a changed form, and
// checks the reply's status and body, in places also the model or the log. While an answer is
// kept, the same form gets it again and a changed form gets 409. For register and transfer, the
// first call made with the returned token ends that. The server, the client and the log are new
// for each test.
class RequestIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FakeGameServer>(Model::FromFixture("demo"));
        ASSERT_TRUE(server->Start());
        client = std::make_unique<server_test::ServerClient>(server->port());
    }
    // Stops the server while the log still collects. Members are destroyed in reverse order, so
    // without this the log would go first, with the server still running.
    void TearDown() override { server->Stop(); }

    Answer Send(const std::string& path, const httplib::Params& form, const std::string& id,
                const std::string& token = "") {
        return client->Post(path, form, token, {{"X-REQUEST-ID", id}});
    }
    // Counts lines with 409 anywhere in them, so ids and form values used in these tests must not
    // hold those digits if a line could show them.
    int Logged409s() const { return log.Count("409"); }
    int Players() {
        size_t n = 0;
        server->WithModel([&](Model& m) { n = m.data["players"].size(); });
        return static_cast<int>(n);
    }

    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<server_test::ServerClient> client;
    server_test::LogLines log;
};

const char* kId = "9a8b7c6d5e4f30211203f4e5d6c7b8a9";

TEST_F(RequestIdTest, ARegisterReplayedWithTheSameIdAndAnotherFormIsRefusedAndTheOwnerKeepsTheAccount) {
    const httplib::Params owner = {{"deviceID", "aaaaaaaaaaaaaaaa"}, {"platform", "android"}};
    auto first = Send("user/register", owner, kId);
    ASSERT_EQ(first.status, 200);
    // Counted after the owner's own register, so a single extra account made by a replay changes
    // the number.
    const int players = Players();

    // These differ from the owner's form by a changed platform, a missing field, another device
    // and an added field. Post adds the same lang to each, so that plays no part.
    const std::vector<httplib::Params> strangers = {
        {{"deviceID", "aaaaaaaaaaaaaaaa"}, {"platform", "ios"}},
        {{"deviceID", "aaaaaaaaaaaaaaaa"}},
        {{"deviceID", "bbbbbbbbbbbbbbbb"}, {"platform", "android"}},
        {{"deviceID", "aaaaaaaaaaaaaaaa"}, {"platform", "android"}, {"extra", "1"}},
    };
    for (size_t i = 0; i < strangers.size(); ++i) {
        auto replay = Send("user/register", strangers[i], kId);
        EXPECT_EQ(replay.status, 409) << i;
        EXPECT_FALSE(replay.body.contains("userToken")) << i;
    }
    EXPECT_EQ(Logged409s(), static_cast<int>(strangers.size()));
    EXPECT_EQ(Players(), players) << "no account made for a replay";
    EXPECT_EQ(client->Post("user/status", {}, first.body["userToken"]).status, 200) << "the owner's token still works";
}

TEST_F(RequestIdTest, ARegisterResendIsAnsweredOnlyUntilTheOwnerSignsIn) {
    const httplib::Params owner = {{"deviceID", "aaaaaaaaaaaaaaaa"}, {"platform", "android"}};
    auto first = Send("user/register", owner, kId);
    auto resent = Send("user/register", owner, kId);
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body["userID"], first.body["userID"]);
    // This call with the account's token is what counts as signing in; from here on the kept
    // register answer is no longer given out.
    ASSERT_EQ(client->Post("user/status", {}, resent.body["userToken"]).status, 200);
    // Signed in: the same request again is a new account, and the owner's token stays.
    auto later = Send("user/register", owner, kId);
    ASSERT_EQ(later.status, 200);
    EXPECT_NE(later.body["userID"], first.body["userID"]);
    EXPECT_EQ(client->Post("user/status", {}, resent.body["userToken"]).status, 200);
}

TEST_F(RequestIdTest, ATransferReplayedWithoutThePasswordGetsNoAccount) {
    const std::string token = client->Register();
    ASSERT_EQ(client->Post("transfer/password/save", {{"password", "harbour-7"}}, token).status, 200);
    std::string code;
    // The code is copied out inside the callback, so no pointer to the player is used after
    // WithModel returns.
    server->WithModel([&](Model& m) { code = m.PlayerByToken(token)->value("transferCode", ""); });
    const httplib::Params move = {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}};
    auto moved = Send("transfer/do", move, kId);
    ASSERT_EQ(moved.status, 200);

    // A wrong and an empty password here, and a missing field below, each make another form than
    // the one first sent.
    for (const char* password : {"wrong", ""}) {
        auto replay =
            Send("transfer/do", {{"transferCode", code}, {"password", password}, {"platform", "android"}}, kId);
        EXPECT_EQ(replay.status, 409) << password;
        EXPECT_FALSE(replay.body.contains("userToken")) << password;
    }
    auto noPassword = Send("transfer/do", {{"transferCode", code}, {"platform", "android"}}, kId);
    EXPECT_EQ(noPassword.status, 409);

    // The mover's lost reply: the same request gets the account once more.
    auto resent = Send("transfer/do", move, kId);
    ASSERT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body["userID"], moved.body["userID"]);
    EXPECT_EQ(client->Post("user/status", {}, resent.body["userToken"]).status, 200) << "the mover has the account";
    // Signed in: a replay of even the whole request is no way in.
    EXPECT_EQ(Send("transfer/do", move, kId).status, 400);
}

TEST_F(RequestIdTest, AKeptAnswerIsGivenOnlyToTheSameFormAndAnotherFormIs409) {
    const std::string token = client->Register();
    // Sets the balance in the model directly, so the draw can be paid and the sum at the end is
    // known.
    server->WithModel([&](Model& m) { (*m.PlayerByToken(token))["status"]["coin"] = 50; });
    const httplib::Params draw = {{"gachaID", "demo_box_harbour"}};
    auto first = Send("user/gacha/play", draw, kId, token);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    auto again = Send("user/gacha/play", draw, kId, token);
    EXPECT_EQ(again.body, first.body);

    auto other = Send("user/gacha/play", {{"gachaID", "demo_box_other"}}, kId, token);
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(Logged409s(), 1);
    // One draw costs 5, so 50 becomes 45. Charging the resend or the refused form at that price as
    // well would leave 40 or less.
    EXPECT_EQ(client->Post("user/status", {}, token).body["coin"], 45) << "paid once";
}

}  // namespace
}  // namespace velq::testing
