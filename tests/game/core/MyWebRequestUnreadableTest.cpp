// A good-status reply the client cannot read: what a real server writes is
// read, and what is still unreadable ends the call with its own text after
// the automatic retries, never the network text and never a loop.
#include "tests/game/core/ClientTestSupport.h"

using velq::testing::Call;
using velq::testing::Model;
using velq::testing::Reply;

namespace {

// userID as text that is not a number: the record cannot hold it.
const char* kMisfit = R"({"userID": "one", "coin": 35})";

}  // namespace

// Only the user/status route is replaced here, besides user/story/get in one test. The signed-in
// player and the other routes come from the "mid_story" server, so a failure seen in these tests
// stems from the reply body.
class MyWebRequestUnreadableTest : public ClientTest {
protected:
    // The base set-up comes first, and the server has to exist before a test replaces one of its
    // routes.
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("mid_story");
        SignIn("token-mid-story");
    }

    // The body is captured by value because the route keeps the lambda after this call returns.
    // The status stays 200 for each request, so a retry meets the same body and cannot succeed by
    // chance.
    void AnswerStatusWith(std::string body) {
        server->Route("user/status", [body](const Call&, Model&) { return Reply{200, body, "application/json"}; });
    }

    // Expected texts are looked up through Etc instead of being spelled out, so a reworded message
    // does not break the comparisons.
    std::string UnreadableText() const { return Etc(EtcTexts().theServerReplyCouldNotBeRead); }
    std::string UnreadableQuestion() const { return Etc(EtcTexts().theServerReplyCouldNotBeReadDoYouWantToTryAgain); }
};

TEST_F(MyWebRequestUnreadableTest, WholeNumbersWrittenAsDoublesAndZeroOneBooleansAreRead) {
    // JSON parses 7.0, 35.0 and 1e2 as floating-point values. They have no fraction, so they fit
    // the integer fields: 1e2 becomes 100.
    AnswerStatusWith(R"({"userID": 7.0, "coin": 35.0, "point": 1e2, "firstName": "Aoi"})");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    EXPECT_TRUE(result);
    EXPECT_TRUE(seenDialogs.empty());
    // One request shows that the first reply was accepted; a retry that succeeded later would
    // leave the same record but a higher count.
    EXPECT_EQ(server->CallsTo("user/status").size(), 1u);
    ASSERT_NE(VELQMainSystem::userStatus, nullptr);
    EXPECT_EQ(VELQMainSystem::userStatus->userID, 7);
    EXPECT_EQ(VELQMainSystem::userStatus->coin, 35);
    EXPECT_EQ(VELQMainSystem::userStatus->point, 100);

    // The same leniency one level deeper: enable is an integer sent as 1.0, and cleared is a
    // boolean sent as 1 or 0 inside a nested list.
    server->Route("user/story/get", [](const Call&, Model&) {
        return Reply{200,
                     R"({"stories": [{"storyID": "s1", "enable": 1.0, "stages": [{"stageID": "a", "cleared": 1},
                                     {"stageID": "b", "cleared": 0}]}]})",
                     "application/json"};
    });
    ASSERT_TRUE(Run(MyWebRequest::Post("user/story/get", MyWebRequest::OK_RETRY)));
    EXPECT_TRUE(result);
    ASSERT_NE(VELQMainSystem::storyGet, nullptr);
    const auto& stages = VELQMainSystem::storyGet->stories.at(0).stages;
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_TRUE(stages[0].cleared);
    EXPECT_FALSE(stages[1].cleared);
    EXPECT_EQ(VELQMainSystem::storyGet->stories[0].enable, 1);
}

// One way through the dialogs for a reply that stays unreadable. A round is four requests, the
// first and three automatic retries, and a "yes" starts another round: yes then no gives 2 x 4 = 8
// sends and two dialogs.
struct UnreadableCase {
    const char* name;
    MyWebRequest::ErrorDialogType type;
    // Replies to the yes/no dialogs in order; left empty for the types that do not ask.
    std::vector<bool> answers;
    size_t sends;
    std::vector<std::string> panels;  // of the dialogs in order
};

TEST_F(MyWebRequestUnreadableTest, AfterTheAutomaticRetriesTheCallEndsWithItsOwnText) {
    const UnreadableCase cases[] = {
        {"ok retry", MyWebRequest::OK_RETRY, {}, 4, {"OK"}},
        {"ok", MyWebRequest::OK, {}, 4, {"OK"}},
        {"notify", MyWebRequest::NOTIFY, {}, 4, {"OK"}},
        {"yes/no answered no", MyWebRequest::YESNO, {false}, 4, {"YesNo"}},
        {"yes/no answered yes, then no", MyWebRequest::YESNO, {true, false}, 8, {"YesNo", "YesNo"}},
        {"none", MyWebRequest::NONE, {}, 4, {}},
        {"none retry", MyWebRequest::NONE_RETRY, {}, 4, {}},
    };
    // A fraction for an integer is still refused, as is a misfit type.
    for (const char* body : {kMisfit, R"({"userID": 1, "coin": 35.5})"}) {
        AnswerStatusWith(body);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + body);
            // The cases share one server and one fixture, so counts must restart here; otherwise
            // the second case would see 8 requests instead of 4.
            server->ClearCalls();
            seenDialogs.clear();
            // Cleared beforehand so that a null pointer after the call proves no record was
            // stored.
            VELQMainSystem::userStatus = nullptr;
            int callbacks = 0;
            // Starts as true, so the check below passes only if the callback really delivered
            // false.
            bool callbackResult = true;
            // The locals are captured by reference, which is fine because they outlive Run. The
            // code stays 200: the failure lies in reading the body, not in the HTTP status.
            auto callback = [&](bool ok, long code) {
                ++callbacks;
                callbackResult = ok;
                EXPECT_EQ(code, 200);
            };
            ASSERT_TRUE(
                Run(MyWebRequest::Post("user/status", c.type, std::nullopt, true, std::nullopt, std::nullopt, callback),
                    c.answers, 30));
            EXPECT_FALSE(result);
            // The callback reports the end of the whole call, not of a round: it comes once even
            // after eight requests.
            EXPECT_EQ(callbacks, 1);
            EXPECT_FALSE(callbackResult);
            EXPECT_EQ(server->CallsTo("user/status").size(), c.sends);
            EXPECT_EQ(VELQMainSystem::userStatus, nullptr);
            // Must stop the test on a mismatch, since the loop uses the same index for both lists.
            ASSERT_EQ(seenDialogs.size(), c.panels.size());
            for (size_t i = 0; i < seenDialogs.size(); ++i) {
                EXPECT_EQ(seenDialogs[i].panel, c.panels[i]);
                EXPECT_EQ(seenDialogs[i].text, c.panels[i] == "OK" ? UnreadableText() : UnreadableQuestion());
                EXPECT_TRUE(seenDialogs[i].inputActive) << "the player can leave";
            }
        }
    }
}

// The caller's text replaces the standard ones, this one too; it is never
// the network text and the call still ends.
TEST_F(MyWebRequestUnreadableTest, TheCallersTextReplacesTheUnreadableText) {
    AnswerStatusWith(kMisfit);
    for (auto type : {MyWebRequest::OK_RETRY, MyWebRequest::YESNO}) {
        SCOPED_TRACE(type);
        seenDialogs.clear();
        server->ClearCalls();
        // The answer "no" ends the YESNO call after its first round, so both types come to four
        // requests and one dialog.
        ASSERT_TRUE(
            Run(MyWebRequest::Post("user/status", type, std::nullopt, true, std::string("wrong password")), {false}));
        EXPECT_FALSE(result);
        EXPECT_EQ(server->CallsTo("user/status").size(), 4u);
        ASSERT_EQ(seenDialogs.size(), 1u);
        EXPECT_EQ(seenDialogs[0].text, "wrong password");
    }
}

// Bytes after a NUL behind the JSON are trailing bytes like any other.
TEST_F(MyWebRequestUnreadableTest, AReplyWithBytesAfterANulIsUnreadable) {
    using namespace std::string_literals;
    // The s suffix makes a std::string, which can carry the NUL. The part before it would be a
    // valid record by itself, so a reader that stopped at the NUL would wrongly accept coin 35.
    AnswerStatusWith(R"({"userID": 1, "coin": 35})"s + '\0' + R"({"coin": 999999})");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY)));
    EXPECT_FALSE(result);
    EXPECT_EQ(VELQMainSystem::userStatus, nullptr);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, UnreadableText());
}
