// A call the server refuses (a 4xx other than 429) is told as a refusal: the
// caller's text, else the server's message, else the general error text;
// never the network text, and never sent again.
#include "tests/game/core/ClientTestSupport.h"
#include "tests/testing/fakeserver/ServerClient.h"

namespace {

using velq::testing::Call;
using velq::testing::Model;
using velq::testing::Reply;

class MyWebRequestRefusalTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("demo");
        const std::string token = server_test::ServerClient(server->port()).Register();
        ASSERT_FALSE(token.empty());
        SignIn(token);
    }
    std::string NetworkText() const { return Etc(EtcTexts().networkConnectionIsRequiredForGameProgress); }
    std::string GeneralText() const { return Etc(EtcTexts().errorOrCanceled); }
};

constexpr MyWebRequest::ErrorDialogType kTellingTypes[] = {MyWebRequest::YESNO, MyWebRequest::OK,
                                                           MyWebRequest::OK_RETRY};

}  // namespace

// The local server's own refusal: a draw with no gems left.
TEST_F(MyWebRequestRefusalTest, AServerRefusalShowsTheServersMessageOnceAndEndsTheCall) {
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

TEST_F(MyWebRequestRefusalTest, TheNoticeTakesTheCallersTextThenTheServersThenTheGeneralOne) {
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
        EXPECT_EQ(seenDialogs[0].text, c.shown ? std::string(c.shown) : GeneralText());
    }
}

TEST_F(MyWebRequestRefusalTest, ASilentTypeShowsNothingAndAServerFaultKeepsTheNetworkText) {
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
