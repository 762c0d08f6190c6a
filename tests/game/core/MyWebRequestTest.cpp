// The game-server client against the fake server over real HTTP.
#include <algorithm>
#include <set>

#include "engine/core/Time.h"
#include "game/core/ApiCatalogue.h"
#include "tests/game/core/ClientTestSupport.h"

using velq::testing::Fault;
using velq::testing::Reply;

namespace {

engine::WWWForm FormWith(std::initializer_list<std::pair<const char*, const char*>> fields) {
    engine::WWWForm form = MyWebRequest::LangForm();
    for (auto [name, value] : fields) form.AddField(name, value);
    return form;
}

}  // namespace

class MyWebRequestTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("mid_story");
        SignIn("token-mid-story");
    }
};

TEST_F(MyWebRequestTest, EveryCallSendsLangAndTheTokenHeader) {
    Config::SetLanguageType(Config::Japanese);
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO)));
    EXPECT_TRUE(result);
    ASSERT_TRUE(Run(MyWebRequest::Post("user/stage/get", MyWebRequest::YESNO, FormWith({{"stageID", "st001_1"}}))));
    ASSERT_TRUE(Run(MyWebRequest::Post("time/get", MyWebRequest::OK_RETRY)));
    ASSERT_TRUE(Run(MyWebRequest::Post("event/get", MyWebRequest::OK_RETRY)));
    auto calls = server->Calls();
    ASSERT_EQ(calls.size(), 4u);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.path);
        EXPECT_TRUE(call.hasToken);
        EXPECT_EQ(call.token, "token-mid-story");
        EXPECT_EQ(call.Field("lang"), "ja");
    }
    // A null form carries "lang" and nothing else.
    EXPECT_EQ(calls[0].FieldNames(), std::vector<std::string>{"lang"});
    EXPECT_EQ(calls[1].Field("stageID"), "st001_1");
}

TEST_F(MyWebRequestTest, ThreeTooManyRequestsAreRetriedOneSecondApart) {
    server->FailNext(Fault::Http429(), 3, "user/status");
    const float start = engine::Time::time;
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO)));
    EXPECT_TRUE(result);
    EXPECT_EQ(server->CallsTo("user/status").size(), 4u);
    EXPECT_TRUE(seenDialogs.empty());
    EXPECT_GE(engine::Time::time - start, 3.0f);
    EXPECT_TRUE(engine::Log::Contains("auto retry : 3"));
    ASSERT_NE(VELQMainSystem::userStatus, nullptr);
    EXPECT_EQ(VELQMainSystem::userStatus->coin, 35);
}

TEST_F(MyWebRequestTest, FourthTooManyRequestsShowsTheDialogAndTheCountStartsAgain) {
    server->FailNext(Fault::Http429(), 8, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    EXPECT_TRUE(result);
    // 1 + 3 retries, dialog, 1 + 3 retries, dialog, then the good reply.
    EXPECT_EQ(server->CallsTo("user/status").size(), 9u);
    ASSERT_EQ(seenDialogs.size(), 2u);
    EXPECT_EQ(seenDialogs[0].panel, "OK");
    EXPECT_TRUE(engine::Log::Contains("stop retry : view error"));
}

struct TypeCase {
    MyWebRequest::ErrorDialogType type;
    std::vector<bool> answers;
    bool expectResult;
    size_t expectCalls;
    std::vector<std::string> expectPanels;
};

class ServerErrorTypeTest : public MyWebRequestTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ServerErrorTypeTest, AfterAServerError) {
    const TypeCase& c = GetParam();
    server->FailNext(Fault::Http500(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", c.type), c.answers));
    EXPECT_EQ(result, c.expectResult);
    EXPECT_EQ(server->CallsTo("user/status").size(), c.expectCalls);
    std::vector<std::string> panels;
    for (const auto& d : seenDialogs) {
        panels.push_back(d.panel);
        EXPECT_TRUE(d.inputActive) << "a dialog with input blocked";
    }
    EXPECT_EQ(panels, c.expectPanels);
    ASSERT_NE(VELQMainSystem::apiError, nullptr);
    EXPECT_EQ(VELQMainSystem::apiError->errors, "internal server error");
}

INSTANTIATE_TEST_SUITE_P(Types, ServerErrorTypeTest,
                         ::testing::Values(TypeCase{MyWebRequest::YESNO, {true}, true, 2, {"YesNo"}},
                                           TypeCase{MyWebRequest::YESNO, {false}, false, 1, {"YesNo"}},
                                           TypeCase{MyWebRequest::OK, {}, false, 1, {"OK"}},
                                           TypeCase{MyWebRequest::OK_RETRY, {}, true, 2, {"OK"}},
                                           TypeCase{MyWebRequest::NOTIFY, {}, true, 1, {}},
                                           TypeCase{MyWebRequest::NONE, {}, false, 1, {}},
                                           TypeCase{MyWebRequest::NONE_RETRY, {}, true, 2, {}}));

TEST_F(MyWebRequestTest, TheYesNoQuestionUsesTheReconnectTextInSizeM) {
    server->FailNext(Fault::Http500(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO), {false}));
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().couldNotConnectToTheNetworkDoYouWantToReconnect));
    EXPECT_EQ(dialog->yesno.text->fontSize, 26);
    EXPECT_EQ(dialog->yesno.titleText->text, "");
}

class NetworkFailureTypeTest : public MyWebRequestTest,
                               public ::testing::WithParamInterface<MyWebRequest::ErrorDialogType> {};

TEST_P(NetworkFailureTypeTest, InformsThenSendsAgain) {
    const MyWebRequest::ErrorDialogType type = GetParam();
    server->FailNext(Fault::DropConnection(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", type)));
    EXPECT_TRUE(result);
    EXPECT_EQ(server->CallsTo("user/status").size(), 2u);
    if (type == MyWebRequest::NONE) {
        EXPECT_TRUE(seenDialogs.empty());
    } else {
        ASSERT_EQ(seenDialogs.size(), 1u);
        EXPECT_EQ(seenDialogs[0].panel, "OK");
        EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().networkConnectionIsRequiredForGameProgress));
        EXPECT_TRUE(seenDialogs[0].inputActive);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, NetworkFailureTypeTest,
                         ::testing::Values(MyWebRequest::YESNO, MyWebRequest::OK, MyWebRequest::OK_RETRY,
                                           MyWebRequest::NOTIFY, MyWebRequest::NONE, MyWebRequest::NONE_RETRY));

TEST_F(MyWebRequestTest, TheCallersTextReplacesTheStandardOne) {
    server->FailNext(Fault::DropConnection(), 1, "transfer/do");
    server->FailNext(Fault::Http500(), 1, "transfer/do");
    const std::string text = Etc(EtcTexts().iDAndPASSAreWrong);
    ASSERT_TRUE(
        Run(MyWebRequest::Post("transfer/do", MyWebRequest::OK, FormWith({{"transferCode", "x"}}), true, text)));
    EXPECT_FALSE(result);
    ASSERT_EQ(seenDialogs.size(), 2u);
    EXPECT_EQ(seenDialogs[0].text, text);
    EXPECT_EQ(seenDialogs[1].text, text);
}

TEST_F(MyWebRequestTest, AuthErrorWithAStoredTokenEndsWithTheHandedOverNotice) {
    server->FailNext(Fault::AuthError(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO), {true}));
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallsTo("user/status").size(), 1u);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, "OK");
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().youCanNotLogInBecauseItIsAHandedOverAccount));
    EXPECT_EQ(VELQMainSystem::apiError->errors, "auth error");
    EXPECT_TRUE(InputActive());
}

TEST_F(MyWebRequestTest, AuthErrorFromAMovedAccountAfterTheTakeOver) {
    // The account moved away: the server itself says "auth error" for the old token.
    server->WithModel([](velq::testing::Model& m) { m.RetireToken("token-old-device"); });
    SignIn("token-old-device");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    EXPECT_FALSE(result);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().youCanNotLogInBecauseItIsAHandedOverAccount));
}

TEST_F(MyWebRequestTest, AuthErrorWithoutAStoredTokenIsAnOrdinaryServerError) {
    engine::PlayerPrefs::DeleteKey("velq_user_token");
    server->FailNext(Fault::AuthError(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO), {false}));
    EXPECT_FALSE(result);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, "YesNo");
}

TEST_F(MyWebRequestTest, AStalledServerEndsAsANetworkFailureAndInputComesBack) {
    server->FailNext(Fault::Stall(30), 1, "user/status");
    // A screen step: unblock after the call whatever its result.
    struct Screen {
        static engine::Routine Step(bool* ended) {
            engine::Routine call = MyWebRequest::Post("user/status", MyWebRequest::YESNO);
            co_await std::move(call);
            MyWebRequest::SetInputActive(true);
            *ended = true;
        }
    };
    bool ended = false;
    ASSERT_TRUE(Run(Screen::Step(&ended), {}, 30));
    EXPECT_TRUE(ended);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].panel, "OK");
    EXPECT_EQ(seenDialogs[0].text, Etc(EtcTexts().networkConnectionIsRequiredForGameProgress));
    EXPECT_TRUE(seenDialogs[0].inputActive);
    EXPECT_EQ(server->CallsTo("user/status").size(), 2u);
    EXPECT_TRUE(InputActive());
}

TEST_F(MyWebRequestTest, InputStaysBlockedAfterASuccessUntilTheCallerUnblocks) {
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO)));
    EXPECT_TRUE(result);
    EXPECT_FALSE(InputActive());
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO, std::nullopt, false)));
    EXPECT_FALSE(InputActive()) << "a call without blocking leaves input as it was";
}

TEST_F(MyWebRequestTest, TimeGetGetsADifferentDummyOnEverySend) {
    server->FailNext(Fault::Http500(), 2, "time/get");
    ASSERT_TRUE(Run(MyWebRequest::Post("time/get", MyWebRequest::OK_RETRY)));
    auto calls = server->CallsTo("time/get");
    ASSERT_EQ(calls.size(), 3u);
    std::set<std::string> dummies;
    for (const auto& c : calls) {
        ASSERT_EQ(c.query.size(), 1u);
        EXPECT_EQ(c.query[0].first, "dummy");
        int n = std::stoi(c.query[0].second);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 99999999);
        dummies.insert(c.query[0].second);
    }
    EXPECT_EQ(dummies.size(), 3u);
}

TEST_F(MyWebRequestTest, TheCallbackGetsTheResultAndTheLastCode) {
    server->FailNext(Fault::Http500(), 1, "user/status");
    bool got = true;
    long code = 0;
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK, std::nullopt, true, std::nullopt, std::nullopt,
                                       [&](bool r, long c) { got = r, code = c; })));
    EXPECT_FALSE(got);
    EXPECT_EQ(code, 500);
}

TEST_F(MyWebRequestTest, AJsonBodyReplacesTheForm) {
    const std::string body =
        R"({"lang":"en","answerA":[1,2],"answerB":[3],"answerC":[],"answerD":[4],"resumeCount":0})";
    ASSERT_TRUE(
        Run(MyWebRequest::Post("user/check/finish", MyWebRequest::YESNO, std::nullopt, true, std::nullopt, body)));
    EXPECT_TRUE(result);
    auto calls = server->CallsTo("user/check/finish");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].contentType, "application/json");
    EXPECT_EQ(calls[0].body, body);
    EXPECT_EQ(calls[0].token, "token-mid-story");
    ASSERT_NE(VELQMainSystem::checkFinish, nullptr);
    ASSERT_TRUE(VELQMainSystem::checkFinish->all);
    EXPECT_EQ(VELQMainSystem::checkFinish->all->score, 10);
}

TEST_F(MyWebRequestTest, ACutReplyIsRetriedAndKeepsThePreviousRecord) {
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO)));
    auto before = VELQMainSystem::userStatus;
    server->FailAlways(Fault::MalformedBody(), "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::YESNO), {false}));
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallsTo("user/status").size(), 5u);  // first good call + 1 + 3 retries
    EXPECT_EQ(VELQMainSystem::userStatus, before);
    EXPECT_EQ(seenDialogs.size(), 1u);
}

TEST_F(MyWebRequestTest, AnUnreadableErrorBodyReenablesInputAndRetries) {
    server->Route("user/status", [](const velq::testing::Call&, velq::testing::Model&) {
        return Reply{400, "<html>bad gateway</html>", "text/html"};
    });
    std::vector<bool> inputAtRetry;
    engine::Log::SetSink([&](engine::LogLevel, const std::string& line) {
        if (line.rfind("auto retry : ", 0) == 0) inputAtRetry.push_back(InputActive());
    });
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::NONE)));
    EXPECT_FALSE(result);
    EXPECT_EQ(VELQMainSystem::apiError->errors, MyWebRequest::AUTO_RETRY);
    ASSERT_EQ(inputAtRetry.size(), 3u);
    for (bool active : inputAtRetry) EXPECT_TRUE(active);
}

TEST_F(MyWebRequestTest, ARefusedTakeOverWithHoursIsNotAFailure) {
    server->WithModel([](velq::testing::Model& m) { m.data["players"][0]["transferLockedHours"] = 12; });
    engine::WWWForm form =
        FormWith({{"transferCode", "tc-mid-story"}, {"password", "secret1"}, {"platform", "android"}});
    ASSERT_TRUE(Run(MyWebRequest::Post("transfer/do", MyWebRequest::OK, form)));
    EXPECT_TRUE(result);
    EXPECT_TRUE(seenDialogs.empty());
    ASSERT_NE(VELQMainSystem::apiError, nullptr);
    EXPECT_EQ(VELQMainSystem::apiError->hour, 12);
    EXPECT_EQ(VELQMainSystem::userToken, "token-mid-story");
    EXPECT_EQ(engine::PlayerPrefs::GetString("velq_user_token"), "token-mid-story");
}

TEST_F(MyWebRequestTest, ThePlayerTokenNeverAppearsInALogLine) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // A new device registers (its token arrives in the reply)...
    engine::PlayerPrefs::DeleteAll();
    VELQMainSystem::userToken.clear();
    VELQMainSystem::deviceID = "0123456789abcdef";
    engine::WWWForm reg = FormWith({{"deviceID", "0123456789abcdef"}, {"platform", "android"}});
    ASSERT_TRUE(Run(MyWebRequest::Post("user/register", MyWebRequest::YESNO, reg)));
    ASSERT_TRUE(result);
    const std::string newToken = VELQMainSystem::userToken;
    ASSERT_FALSE(newToken.empty());
    // ...calls with it, through faults...
    server->FailNext(Fault::Http500(), 1, "user/status");
    server->FailNext(Fault::Http429(), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    // ...and another device takes the old account over, with a cut reply first.
    server->FailNext(Fault::MalformedBody(), 1, "transfer/do");
    engine::WWWForm take =
        FormWith({{"transferCode", "tc-mid-story"}, {"password", "secret1"}, {"platform", "android"}});
    ASSERT_TRUE(Run(MyWebRequest::Post("transfer/do", MyWebRequest::OK, take)));
    ASSERT_TRUE(result);
    const std::string movedToken = VELQMainSystem::userToken;
    ASSERT_NE(movedToken, newToken);
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));

    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(newToken), std::string::npos) << line;
        EXPECT_EQ(line.find(movedToken), std::string::npos) << line;
        EXPECT_EQ(line.find("token-mid-story"), std::string::npos) << line;
    }
}

TEST(ApiCatalogueTest, EveryPathIsOnceInTheCatalogueAndAnsweredByTheFakeServer) {
    velq::testing::FakeGameServer server;
    std::set<std::string> seen;
    for (const ApiEndpoint& e : ApiCatalogue::All()) {
        EXPECT_TRUE(seen.insert(e.path).second) << e.path;
        // A path written with its own leading slash reaches the same route.
        const std::string route = std::string(e.path).substr(std::string(e.path).find_first_not_of('/'));
        EXPECT_TRUE(server.HasRoute(route)) << e.path;
        EXPECT_EQ(std::string(e.record).empty(), e.decoder == nullptr || std::string(e.path) == "user/register" ||
                                                     std::string(e.path) == "transfer/do")
            << e.path;
    }
    EXPECT_EQ(seen.size(), 61u);
    EXPECT_EQ(ApiCatalogue::Find("no/such/path"), nullptr);
}
