// Server calls against replies that used to leak, hang or kill the call:
// redirects off the origin, oversized and trickling replies, numbers out of
// range, deep nesting, and the silent type's resend pace.
#include <atomic>
#include <thread>

#include "engine/core/Time.h"
#include "tests/game/core/ClientTestSupport.h"

using velq::testing::Call;
using velq::testing::Fault;
using velq::testing::Model;
using velq::testing::Reply;

namespace {

// Answers a path with `first` for the first `times` calls, then as the fixture would.
velq::testing::Handler FirstThen(Reply first, int times, velq::testing::Handler then) {
    // The count sits behind a shared pointer because the handler may be copied: copies then use up
    // one common count. It also lets a lambda that is not mutable change it. With times at 2,
    // calls one and two get the fixed reply and the third goes on.
    auto left = std::make_shared<int>(times);
    return [=](const Call& call, Model& model) {
        if (*left > 0) {
            --*left;
            return first;
        }
        return then(call, model);
    };
}

Reply StatusReply(const Call&, Model&) { return Reply::Json({{"userID", 1}, {"coin", 35}, {"firstName", "Aoi"}}); }

}  // namespace

class MyWebRequestLimitsTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("mid_story");
        SignIn("token-mid-story");
        // Set after the server start and the sign-in, so the size checks see the lines of the call
        // under test rather than those of the setup.
        engine::Log::SetSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    // Reads the expected notice from the game's own texts, so the tests do not depend on its
    // wording.
    std::string NetworkText() const { return Etc(EtcTexts().networkConnectionIsRequiredForGameProgress); }
    std::vector<std::string> lines;
};

TEST_F(MyWebRequestLimitsTest, RedirectOffTheOriginIsANetworkFailureAndNothingGoesThere) {
    velq::testing::FakeGameServer elsewhere;
    ASSERT_TRUE(elsewhere.Start());
    // Status 307 tells a client to repeat the same method and body at the new address, so
    // following it would send the password form to the second server.
    server->FailNext(Fault::Redirect(elsewhere.apiUrl() + "steal", 307), 1, "user/status");
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("transferCode", "CODE-1234");
    form.AddField("password", "secret-pass");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY, form)));
    EXPECT_TRUE(result);
    EXPECT_EQ(elsewhere.CallCount(), 0u) << "neither the token nor the form left the origin";
    ASSERT_FALSE(seenDialogs.empty());
    EXPECT_EQ(seenDialogs[0].text, NetworkText());
    // The redirected call and the resend after the notice, which gets the normal reply and makes
    // the result true.
    EXPECT_EQ(server->CallsTo("user/status").size(), 2u);
    elsewhere.Stop();
}

TEST_F(MyWebRequestLimitsTest, AGoodReplyPastTheBoundEndsTheCallAfterOneNoticeAndIsNotLoggedWhole) {
    // The name alone is 20,000 characters, five times this bound, so the reply is too long
    // whatever else it holds.
    engine::Settings::Set(engine::Settings::Net::kApiMaxReplyBytes, 4000);
    nlohmann::json big = {{"userID", 1}, {"firstName", std::string(20000, 'x')}};
    server->Route("user/status", [big](const Call&, Model&) { return Reply::Json(big); });
    // Sending again would bring the same reply: even OK_RETRY gives up.
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY), {}, 5));
    EXPECT_FALSE(result);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, NetworkText());
    EXPECT_TRUE(seenDialogs[0].inputActive) << "the player can leave";
    EXPECT_EQ(server->CallsTo("user/status").size(), 1u);
    // The oversized reply is dropped whole: no part of it ends up in the stored status.
    EXPECT_EQ(VELQMainSystem::userStatus, nullptr);
    for (const auto& l : lines) EXPECT_LT(l.size(), 400u);
}

TEST_F(MyWebRequestLimitsTest, TheReplyBoundIsFarAboveAnyRealReply) {
    EXPECT_GE(engine::Settings::GetInt(engine::Settings::Net::kApiMaxReplyBytes,
                                       engine::Settings::Net::kApiMaxReplyBytesDefault),
              64 * 1024 * 1024);
    // About 6.3 million characters against a default of at least 67,108,864 bytes, so the reply is
    // large yet less than a tenth of the bound.
    nlohmann::json large = {{"userID", 1}, {"coin", 35}, {"firstName", std::string(6 * 1024 * 1024, 'x')}};
    server->Route("user/status", [large](const Call&, Model&) { return Reply::Json(large); });
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY), {}, 10));
    EXPECT_TRUE(result);
    EXPECT_TRUE(seenDialogs.empty());
}

TEST_F(MyWebRequestLimitsTest, LongRepliesAreLoggedAsAShortPrefix) {
    // The extra pair of braces makes "info" a list with one object; without it the JSON library
    // would build a plain object.
    nlohmann::json info = {{"info", {{{"id", 1}, {"infoTitle", "t"}, {"infoData", std::string(100000, 'd')}}}}};
    server->Route("info/get", [info](const Call&, Model&) { return Reply::Json(info); });
    // An error body can be logged too, so the length limit is checked on a failed call as well as
    // on a good one.
    server->Route("user/status", [](const Call&, Model&) { return Reply::Error(500, std::string(50000, 'e')); });
    ASSERT_TRUE(Run(MyWebRequest::Post("info/get", MyWebRequest::OK_RETRY)));
    EXPECT_TRUE(result);
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK)));
    EXPECT_FALSE(result);
    size_t longest = 0;
    for (const auto& l : lines) longest = std::max(longest, l.size());
    EXPECT_LT(longest, 400u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("bytes)") != std::string::npos; }));
}

TEST_F(MyWebRequestLimitsTest, TricklingReplyEndsAtTheDeadlineAsANetworkFailure) {
    // A reply that keeps trickling is never idle for long, so it takes a limit on the total time
    // to end it.
    engine::Settings::Set(engine::Settings::Net::kApiTotalTimeout, 1);
    server->FailNext(Fault::Trickle(0.3), 1, "user/status");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY), {}, 30));
    EXPECT_TRUE(result);
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(seenDialogs[0].text, NetworkText());
    EXPECT_EQ(server->CallsTo("user/status").size(), 2u);
}

TEST_F(MyWebRequestLimitsTest, NumberOutOfRangeIsAnUnreadableReplyAndTheCallStillEnds) {
    // 1e400 is valid JSON but beyond the largest double, about 1.8e308. The body is written as raw
    // text because no double could hold the value to build it from.
    server->Route("user/status",
                  FirstThen(Reply{200, R"({"userID": 1, "coin": 1e400})", "application/json"}, 2, StatusReply));
    int callbacks = 0;
    bool callbackResult = false;
    ASSERT_TRUE(Run(MyWebRequest::Post("user/status", MyWebRequest::OK_RETRY, std::nullopt, true, std::nullopt,
                                       std::nullopt, [&](bool ok, long) {
                                           ++callbacks;
                                           callbackResult = ok;
                                       })));
    EXPECT_TRUE(result);
    // Three attempts still give one callback, made with the final outcome.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(callbackResult);
    EXPECT_EQ(server->CallsTo("user/status").size(), 3u);  // two unreadable, retried
    ASSERT_NE(VELQMainSystem::userStatus, nullptr);
    EXPECT_EQ(VELQMainSystem::userStatus->coin, 35);
}

TEST_F(MyWebRequestLimitsTest, DeeplyNestedFieldsOfALoggedListAreLeftOutOfTheLog) {
    // 200,000 levels would exhaust the stack of code that recurses once per level. The body is
    // joined as text so that the test itself builds no such tree.
    const int depth = 200000;
    std::string nested = std::string(depth, '[') + std::string(depth, ']');
    std::string body = R"({"info": [{"id": 4, "infoTitle": "title-4", "extra": )" + nested + "}]}";
    server->Route("info/get", [body](const Call&, Model&) { return Reply{200, body, "application/json"}; });
    ASSERT_TRUE(Run(MyWebRequest::Post("info/get", MyWebRequest::OK_RETRY)));
    EXPECT_TRUE(result);
    ASSERT_NE(VELQMainSystem::infoGet, nullptr);
    ASSERT_EQ(VELQMainSystem::infoGet->info.size(), 1u);
    EXPECT_EQ(VELQMainSystem::infoGet->info[0].infoTitle, "title-4");
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), "infoTitle : title-4") != lines.end());
    // Searching backwards from position 0 can match just at the start of the line, so this is a
    // test for the prefix.
    EXPECT_TRUE(
        std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("extra : ", 0) == 0; }));
}

TEST_F(MyWebRequestLimitsTest, SilentTypePausesBetweenResendsAfterANetworkFailure) {
    server->FailAlways(Fault::DropConnection(), "user/status");
    // Started by hand because the call has to be watched while it is still running.
    engine::Coroutine c = host->StartCoroutine(MyWebRequest::Post("user/status", MyWebRequest::NONE));
    // 2.5 s of frame time: a resend at every frame would be well over a hundred calls.
    for (int frame = 0; frame < 150; ++frame) {
        engine::FrameLoop::Step(1.0 / 60.0);
        // Frame time advances by 1/60 s whatever the clock says; the short sleep gives the
        // connection real time to fail, at least 0.3 s over the loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const size_t calls = server->CallsTo("user/status").size();
    // At least one resend must have happened, and at most three, in the 2.5 s.
    EXPECT_GE(calls, 2u);
    EXPECT_LE(calls, 4u);
    EXPECT_TRUE(seenDialogs.empty());
    // With the fault gone a later resend succeeds, which shows the silent type had kept trying
    // rather than given up.
    server->ClearFaults();
    EXPECT_TRUE(engine::StepFramesUntil([&] { return c.IsDone(); }, 10));
    EXPECT_TRUE(c.Result());
}
