// Calls that spend or grant, and calls the server refuses: a lost or garbled
// reply never pays twice and never goes again without the player, and a
// definite refusal ends the retry road instead of looping and is told as a
// refusal (the caller's text, else the server's message, else the general
// error text), never with the network text.
#include "testing/fakeserver/ReplyDroppingProxy.h"
#include "tests/game/core/ClientTestSupport.h"
#include "tests/testing/fakeserver/ServerClient.h"

using velq::testing::Call;
using velq::testing::Fault;
using velq::testing::Model;
using velq::testing::Reply;
using velq::testing::ReplyDroppingProxy;

class MyWebRequestSpendTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("demo");
        const std::string token = server_test::ServerClient(server->port()).Register();
        ASSERT_FALSE(token.empty());
        SignIn(token);
    }

    static engine::WWWForm DrawForm() {
        engine::WWWForm form = MyWebRequest::LangForm();
        form.AddField("gachaID", "demo_box_harbour");
        return form;
    }
    int Coin() {
        int coin = -1;
        server->WithModel([&](Model& m) { coin = (*m.PlayerByToken(VELQMainSystem::userToken))["status"]["coin"]; });
        return coin;
    }
    // Prizes drawn so far: each goes to the present box under a new serial.
    int Prizes() {
        int count = 0;
        server->WithModel(
            [&](Model& m) { count = m.PlayerByToken(VELQMainSystem::userToken)->value("gachaPresentSerial", 0); });
        return count;
    }
    std::string NetworkText() const { return Etc(EtcTexts().networkConnectionIsRequiredForGameProgress); }
};

TEST_F(MyWebRequestSpendTest, ADrawWhoseReplyIsLostAfterTheServerDrewIsPaidOnce) {
    for (auto how : {ReplyDroppingProxy::Drop::Close, ReplyDroppingProxy::Drop::Reset}) {
        server->WithModel([](Model& m) { (*m.PlayerByToken(VELQMainSystem::userToken))["status"]["coin"] = 50; });
        const int prizes = Prizes();
        server->ClearCalls();
        seenDialogs.clear();
        ReplyDroppingProxy proxy(server->port(), 1, how);
        ASSERT_TRUE(proxy.Start());
        VELQMainSystem::apiURL = proxy.baseUrl();
        ASSERT_TRUE(Run(MyWebRequest::Post("user/gacha/play", MyWebRequest::OK_RETRY, DrawForm())));
        EXPECT_TRUE(result);
        EXPECT_EQ(proxy.dropped(), 1);
        ASSERT_EQ(seenDialogs.size(), 1u);
        EXPECT_EQ(seenDialogs[0].text, NetworkText());
        const auto calls = server->CallsTo("user/gacha/play");
        ASSERT_EQ(calls.size(), 2u) << "the server drew, then got the resend";
        EXPECT_EQ(calls[0].requestId.size(), 32u);
        EXPECT_EQ(calls[1].requestId, calls[0].requestId);
        EXPECT_EQ(Coin(), 45) << "one 5-coin draw";
        EXPECT_EQ(Prizes(), prizes + 1) << "one prize";
        proxy.Stop();
    }
}

TEST_F(MyWebRequestSpendTest, AnAccountCallWhoseReplyIsLostGivesOneAccountThatSignsIn) {
    // The account SetUp made gets a password, so that a new device can take it over.
    const std::string moved = VELQMainSystem::userToken;
    std::string code;
    server->WithModel([&](Model& m) {
        (*m.PlayerByToken(moved))["transferPassword"] = "harbour-7";
        code = m.PlayerByToken(moved)->value("transferCode", "");
    });
    struct Case {
        const char* path;
        std::vector<std::pair<std::string, std::string>> fields;
        bool newAccount;
    };
    const Case cases[] = {
        {"user/register", {{"deviceID", "0123456789abcdef"}, {"platform", "android"}}, true},
        {"transfer/do", {{"transferCode", code}, {"password", "harbour-7"}, {"platform", "android"}}, false},
    };
    for (const Case& c : cases) {
        size_t players = 0;
        server->WithModel([&](Model& m) { players = m.data["players"].size(); });
        server->ClearCalls();
        SignIn("");
        VELQMainSystem::deviceID = "0123456789abcdef";
        ReplyDroppingProxy proxy(server->port(), 1);
        ASSERT_TRUE(proxy.Start());
        VELQMainSystem::apiURL = proxy.baseUrl();
        engine::WWWForm form = MyWebRequest::LangForm();
        for (const auto& [name, value] : c.fields) form.AddField(name, value);
        ASSERT_TRUE(Run(MyWebRequest::Post(c.path, MyWebRequest::OK_RETRY, form))) << c.path;
        EXPECT_TRUE(result) << c.path;
        EXPECT_EQ(proxy.dropped(), 1);
        const auto calls = server->CallsTo(c.path);
        ASSERT_EQ(calls.size(), 2u) << c.path << ": the server acted, then got the resend";
        EXPECT_EQ(calls[0].requestId.size(), 32u) << c.path;
        EXPECT_EQ(calls[1].requestId, calls[0].requestId) << c.path;
        server->WithModel([&](Model& m) {
            EXPECT_EQ(m.data["players"].size(), players + (c.newAccount ? 1 : 0)) << c.path;
            const nlohmann::json* p = m.PlayerByToken(VELQMainSystem::userToken);
            ASSERT_NE(p, nullptr) << c.path << ": the token that arrived signs in";
            EXPECT_EQ(p->value("transferCode", ""), engine::PlayerPrefs::GetString("velq_transfer_code")) << c.path;
        });
        EXPECT_EQ(engine::PlayerPrefs::GetString("velq_user_token"), VELQMainSystem::userToken) << c.path;
        proxy.Stop();
    }
    server->WithModel(
        [&](Model& m) { EXPECT_EQ(m.PlayerByToken(moved), nullptr) << "the moved account left the old device"; });
}

TEST_F(MyWebRequestSpendTest, EachSpendingCallHasItsOwnIdAndOtherCallsCarryNone) {
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Run(MyWebRequest::Post("user/gacha/play", MyWebRequest::OK_RETRY, DrawForm())));
        EXPECT_TRUE(result);
    }
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    const auto draws = server->CallsTo("user/gacha/play");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws[0].requestId, draws[1].requestId);
    EXPECT_EQ(Coin(), 40);
    EXPECT_EQ(server->CallsTo("user/status").at(0).requestId, "");
}

struct GarbledCase {
    MyWebRequest::ErrorDialogType type;
    std::vector<bool> answers;
    const char* panel;
    bool result;
    size_t sends;
};

// No silent resend: OK_RETRY tells and ends, YESNO asks and a YES sends the
// same id again, which the server answers from its memory.
TEST_F(MyWebRequestSpendTest, AGarbledReplyToASpendingCallAsksThePlayerBeforeItGoesAgain) {
    const GarbledCase cases[] = {
        {MyWebRequest::OK_RETRY, {}, "OK", false, 1},
        {MyWebRequest::YESNO, {true}, "YesNo", true, 2},
        {MyWebRequest::YESNO, {false}, "YesNo", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        server->ClearCalls();
        seenDialogs.clear();
        const int coinBefore = Coin();
        server->FailNext(Fault::MalformedBody(), 1, "user/gacha/play");
        ASSERT_TRUE(Run(MyWebRequest::Post("user/gacha/play", c.type, DrawForm()), c.answers));
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(seenDialogs.size(), 1u) << "a dialog, not a silent resend";
        EXPECT_EQ(seenDialogs[0].panel, c.panel);
        EXPECT_NE(seenDialogs[0].text, NetworkText());
        const auto calls = server->CallsTo("user/gacha/play");
        ASSERT_EQ(calls.size(), c.sends);
        EXPECT_EQ(calls.back().requestId, calls.front().requestId);
        EXPECT_EQ(Coin(), coinBefore - (c.result ? 5 : 0)) << "the garbled reply drew nothing, the resend once";
    }
}

struct RefusalCase {
    MyWebRequest::ErrorDialogType type;
    size_t dialogs;
};

TEST_F(MyWebRequestSpendTest, ADefiniteRefusalEndsTheRetryRoadAsTheTypeAllows) {
    server->Route("user/scenario/finish",
                  [](const Call&, Model&) { return Reply::Error(400, "scenario not started"); });
    const RefusalCase cases[] = {
        {MyWebRequest::OK_RETRY, 1}, {MyWebRequest::OK, 1}, {MyWebRequest::YESNO, 1}, {MyWebRequest::NONE_RETRY, 0}};
    for (const auto& c : cases) {
        server->ClearCalls();
        seenDialogs.clear();
        engine::WWWForm form = MyWebRequest::LangForm();
        form.AddField("scenarioID", "prologue_01");
        // YESNO is answered NO; the others must end by themselves.
        ASSERT_TRUE(Run(MyWebRequest::Post("user/scenario/finish", c.type, form), {false}, 5)) << c.type;
        EXPECT_FALSE(result) << c.type;
        EXPECT_EQ(seenDialogs.size(), c.dialogs) << c.type;
        EXPECT_EQ(server->CallsTo("user/scenario/finish").size(), 1u) << c.type;
    }
}

// Refusals, told once.
constexpr MyWebRequest::ErrorDialogType kTellingTypes[] = {MyWebRequest::YESNO, MyWebRequest::OK,
                                                           MyWebRequest::OK_RETRY};

// The local server's own refusal: a draw with no gems left.
TEST_F(MyWebRequestSpendTest, AServerRefusalShowsTheServersMessageOnceAndEndsTheCall) {
    server->WithModel([](Model& m) { (*m.PlayerByToken(VELQMainSystem::userToken))["status"]["coin"] = 0; });
    for (auto type : kTellingTypes) {
        SCOPED_TRACE(type);
        server->ClearCalls();
        seenDialogs.clear();
        engine::WWWForm form = MyWebRequest::LangForm();
        form.AddField("gachaID", "demo_box_harbour");
        form.AddField("all", "false");
        // A YES would be a resend: the answer offered must not be taken as one.
        ASSERT_TRUE(Run(MyWebRequest::Post("user/gacha/play", type, form), {true, true}, 5));
        EXPECT_FALSE(result);
        ASSERT_EQ(seenDialogs.size(), 1u);
        EXPECT_EQ(seenDialogs[0].panel, "OK") << "a notice, not a question";
        EXPECT_EQ(seenDialogs[0].text, "not enough coin");
        EXPECT_NE(seenDialogs[0].text, NetworkText());
        EXPECT_TRUE(seenDialogs[0].inputActive);
        EXPECT_EQ(server->CallsTo("user/gacha/play").size(), 1u);
    }
}

struct RefusalTextCase {
    const char* what;
    int status;
    const char* body;
    const char* callerText;  // null: the standard texts
    const char* shown;  // null: the general error text
};

TEST_F(MyWebRequestSpendTest, TheNoticeTakesTheCallersTextThenTheServersThenTheGeneralOne) {
    const RefusalTextCase cases[] = {
        {"a message", 403, R"({"errors": "event closed"})", nullptr, "event closed"},
        {"no message", 400, R"({"errors": ""})", nullptr, nullptr},
        {"an unreadable body after its retries", 404, "<html>not here</html>", nullptr, nullptr},
        {"the caller's text", 400, R"({"errors": "wrong password"})", "Check the code.", "Check the code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->Route("user/status", [&c](const Call&, Model&) { return Reply{c.status, c.body, "application/json"}; });
        server->ClearCalls();
        seenDialogs.clear();
        std::optional<std::string> caller;
        if (c.callerText) caller = c.callerText;
        ASSERT_TRUE(
            Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO, std::nullopt, true, caller), {true}, 10));
        EXPECT_FALSE(result);
        ASSERT_EQ(seenDialogs.size(), 1u);
        EXPECT_EQ(seenDialogs[0].text, c.shown ? std::string(c.shown) : Etc(EtcTexts().errorOrCanceled));
    }
}

TEST_F(MyWebRequestSpendTest, ASilentTypeShowsNothingAndAServerFaultKeepsTheNetworkText) {
    server->Route("user/status", [](const Call&, Model&) { return Reply::Error(400, "bad form"); });
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::NONE_RETRY), {}, 5));
    EXPECT_FALSE(result);
    EXPECT_TRUE(seenDialogs.empty());
    server->Route("user/status", [](const Call&, Model&) { return Reply::Error(500, "internal server error"); });
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK), {}, 5));
    EXPECT_FALSE(result);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, NetworkText());
}
