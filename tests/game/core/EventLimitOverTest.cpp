// The end of a held event is reported once and remembered.
#include "game/core/EventLimitOver.h"
#include "game/core/ReplyDecoders.h"
#include "tests/game/core/ClientTestSupport.h"

using VMS = VELQMainSystem;

// Signing in and fetching event/get in SetUp leave a held event, "ev01", for the check to report.
// ClearCalls then drops those set-up requests, so every CallCount below counts just what
// CheckEventLimitOver sends.
class EventLimitOverTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        StartServer("in_event");
        SignIn("token-in-event");
        engine::WWWForm form = MyWebRequest::LangForm();
        ASSERT_TRUE(Run(MyWebRequest::Post("event/get", MyWebRequest::OK)));
        server->ClearCalls();
    }
};

TEST_F(EventLimitOverTest, WithoutAnEventStatusNothingIsSent) {
    ASSERT_TRUE(Run(EventLimitOver::CheckEventLimitOver()));
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallCount(), 0u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(EventLimitOver::kStoredTitleKey));
}

TEST_F(EventLimitOverTest, AnOpenEventIsNotReported) {
    ASSERT_TRUE(ReplyDecoders::API_EventStatus(R"({"status":"open","restTime":100})"));
    ASSERT_TRUE(Run(EventLimitOver::CheckEventLimitOver()));
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallCount(), 0u);
}

// The status reply carries neither an event ID nor a title. "ev01" and "Spring Festival" come from
// the event list fetched in SetUp, and the language is read when the report is sent, so switching
// to Korean beforehand gives "ko".
TEST_F(EventLimitOverTest, AnEndedEventIsReportedOnceAndItsTitleStored) {
    ASSERT_TRUE(ReplyDecoders::API_EventStatus(R"({"status":"end","restTime":0})"));
    Config::SetLanguageType(Config::Korean);
    ASSERT_TRUE(Run(EventLimitOver::CheckEventLimitOver()));
    EXPECT_TRUE(result);
    auto calls = server->CallsTo("event/end");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Field("eventID"), "ev01");
    EXPECT_EQ(calls[0].Field("lang"), "ko");
    EXPECT_EQ(server->CallCount(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(EventLimitOver::kStoredTitleKey), "Spring Festival");
}

// Just one failure is queued: the first call gets the 500, one dialog is shown, and the second
// call goes through. That gives two calls, one dialog and a stored title.
TEST_F(EventLimitOverTest, ARefusedReportStillEndsTrueAfterTheRetries) {
    ASSERT_TRUE(ReplyDecoders::API_EventStatus(R"({"status":"end"})"));
    server->FailNext(velq::testing::Fault::Http500(), 1, "event/end");
    ASSERT_TRUE(Run(EventLimitOver::CheckEventLimitOver()));
    EXPECT_TRUE(result);
    EXPECT_EQ(server->CallsTo("event/end").size(), 2u);  // OK_RETRY: notice, then again
    ASSERT_EQ(seenDialogs.size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetString(EventLimitOver::kStoredTitleKey), "Spring Festival");
}

// The new list replaces the one from SetUp, and its single event has status 2, so no event counts
// as held. An "end" status alone is then not enough to report anything.
TEST_F(EventLimitOverTest, AnEndWithoutAHeldEventSendsNothing) {
    ASSERT_TRUE(ReplyDecoders::API_EventGet(R"({"events":[{"eventID":"ev00","title":"Winter","status":2}]})"));
    ASSERT_TRUE(ReplyDecoders::API_EventStatus(R"({"status":"end"})"));
    ASSERT_TRUE(Run(EventLimitOver::CheckEventLimitOver()));
    EXPECT_FALSE(result);
    EXPECT_EQ(server->CallCount(), 0u);
}
