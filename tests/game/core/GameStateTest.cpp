/*
 * Checks the static game state in VELQMainSystem: gauges that refill by the clock, timed rewards
 * and reminders, and look-ups in decoded server replies. The timed tests seed the settings store,
 * call the Init method that loads from it, then move a fixed clock and compare both the memory
 * fields and the stored keys; seeding has to come before Init. The look-up tests fill the static
 * records by hand or through DecodeReply and then query them. The last tests cover escaping of
 * URLs and the flag that stops refills around an app pause.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/data/Clock.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/core/ApplicationManager.h"
#include "game/core/Config.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "testing/driver/TestDriver.h"

using engine::Clock;
using engine::DateTime;
using engine::PlayerPrefs;
using VMS = VELQMainSystem;

namespace {

// The last field stays 0, so times built here are whole seconds and can be compared for equality.
DateTime At(int y, int mo, int d, int h, int mi, int s) { return DateTime{y, mo, d, h, mi, s, 0}; }

struct ResetCase {
    DateTime last;
    DateTime next;
};

class ResetRuleTest : public ::testing::TestWithParam<ResetCase> {};

// The next refill is strictly later than the last one: a refill at exactly 5:00 leads to 17:00 the
// same day, not to 5:00 again.
TEST_P(ResetRuleTest, NextRefillAt5Or17) { EXPECT_EQ(VMS::GetResetNextTime5or17(GetParam().last), GetParam().next); }

// The rows sit on the edges of the rule. One second before 5:00 or 17:00 still gives that hour,
// and from 17:00 on the date moves too: over the end of a year, over a 30-day month, and from 28
// February to the 29th in 2024 but to 1 March in 2023. The last row is the default date, used when
// no time is stored.
INSTANTIATE_TEST_SUITE_P(Times, ResetRuleTest,
                         ::testing::Values(ResetCase{At(2024, 3, 10, 4, 59, 59), At(2024, 3, 10, 5, 0, 0)},
                                           ResetCase{At(2024, 3, 10, 0, 0, 0), At(2024, 3, 10, 5, 0, 0)},
                                           ResetCase{At(2024, 3, 10, 5, 0, 0), At(2024, 3, 10, 17, 0, 0)},
                                           ResetCase{At(2024, 3, 10, 16, 59, 59), At(2024, 3, 10, 17, 0, 0)},
                                           ResetCase{At(2024, 3, 10, 17, 0, 0), At(2024, 3, 11, 5, 0, 0)},
                                           ResetCase{At(2023, 12, 31, 23, 30, 0), At(2024, 1, 1, 5, 0, 0)},
                                           ResetCase{At(2023, 2, 28, 20, 0, 0), At(2023, 3, 1, 5, 0, 0)},
                                           ResetCase{At(2024, 2, 28, 20, 0, 0), At(2024, 2, 29, 5, 0, 0)},
                                           ResetCase{At(2024, 4, 30, 18, 0, 0), At(2024, 5, 1, 5, 0, 0)},
                                           ResetCase{At(1, 1, 1, 0, 0, 0), At(1, 1, 1, 5, 0, 0)}));

class GameStateTest : public FreshStoreTest {
protected:
    void SetUp() override {
        FreshStoreTest::SetUp();
        // Noon lies between the two refill hours, so a refill made now is followed by one at 17:00
        // the same day.
        Clock::SetNow(At(2024, 6, 1, 12, 0, 0));
        // Refills depend on this static flag, and one of the tests below leaves it false, so each
        // test starts by raising it.
        ApplicationManager::isCheckOK = true;
    }
    void TearDown() override {
        // The clock is shared by the whole process; without this, later tests would run at a fixed
        // time.
        Clock::UseSystem();
        FreshStoreTest::TearDown();
    }
    // The name of each date part goes between prefix and suffix. An empty suffix gives the story
    // gauge's keys, such as velq_last_date_time_hour, and "_minigame" gives
    // velq_last_date_time_hour_minigame.
    static void StoreLastRefill(const DateTime& t, const std::string& suffix) {
        StoredDateTime::Store(t, "velq_last_date_time_", suffix);
    }
};

// Without a stored time the last refill counts as year 1, so the next one is long overdue. Init
// just loads the 1; it is the Get that refills to 5, stores the current time (hour 12) and sets
// the next refill to 17:00.
TEST_F(GameStateTest, FirstCheckWithoutStoredTimeRefillsAtOnce) {
    PlayerPrefs::SetInt("velq_story_gauge", 1);
    VMS::StoryGaugeInit();
    EXPECT_EQ(VMS::storyGauge, 1);
    EXPECT_EQ(VMS::StoryGaugeGet(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_last_date_time_hour", -1), 12);
    EXPECT_EQ(*VMS::StoryGaugeResetNextDateTime, At(2024, 6, 1, 17, 0, 0));
}

// A refill at 6:00 makes 17:00 the next one. At 16:00:30 there are 59 and a half minutes left,
// which are shown as 59 because whole minutes are counted.
TEST_F(GameStateTest, RefillHappensOnlyAfterTheTime) {
    StoreLastRefill(At(2024, 6, 1, 6, 0, 0), "");
    PlayerPrefs::SetInt("velq_story_gauge", 7);  // bought above the maximum
    VMS::StoryGaugeInit();
    Clock::SetNow(At(2024, 6, 1, 16, 0, 30));
    EXPECT_EQ(VMS::StoryGaugeGet(), 7);
    EXPECT_EQ(VMS::StoryGaugeRecoverMinutes, 59);
    Clock::SetNow(At(2024, 6, 1, 17, 0, 0));  // exactly at the time: not yet
    EXPECT_EQ(VMS::StoryGaugeGet(), 7);
    EXPECT_EQ(VMS::StoryGaugeRecoverMinutes, 0);
    Clock::Advance(1);
    // A refill sets the gauge to 5 and does not add to it, so units above the maximum are lost at
    // this point.
    EXPECT_EQ(VMS::StoryGaugeGet(), 5);  // also down from 7
    EXPECT_EQ(PlayerPrefs::GetInt("velq_story_gauge", -1), 5);
    EXPECT_EQ(*VMS::StoryGaugeResetNextDateTime, At(2024, 6, 2, 5, 0, 0));
}

// No time is stored, so a refill would be due, but with isCheckOK false the Get leaves the gauge
// alone. It does not even recompute the minutes: the 42 put there beforehand survives. Spending
// and adding still work on the gauge as it stands, so taking 1 from 0 is refused and adding 2
// succeeds.
TEST_F(GameStateTest, UntrustedClockRefillsNothing) {
    PlayerPrefs::SetInt("velq_story_gauge", 0);
    VMS::StoryGaugeInit();
    VMS::StoryGaugeRecoverMinutes = 42;
    ApplicationManager::isCheckOK = false;
    EXPECT_EQ(VMS::StoryGaugeGet(), 0);
    EXPECT_EQ(VMS::StoryGaugeRecoverMinutes, 42);
    EXPECT_FALSE(VMS::StoryGaugeDec(1));
    EXPECT_TRUE(VMS::StoryGaugeAdd(2));
    EXPECT_EQ(VMS::storyGauge, 2);
}

TEST_F(GameStateTest, DecRefusesBelowZero) {
    // A refill at 11:00 puts the next one at 17:00. At noon none is due, so none can change the
    // numbers checked here.
    StoreLastRefill(At(2024, 6, 1, 11, 0, 0), "");
    PlayerPrefs::SetInt("velq_story_gauge", 2);
    VMS::StoryGaugeInit();
    // A cost above the gauge is refused as a whole: nothing is taken in part, and the stored value
    // stays at 2 as well.
    EXPECT_FALSE(VMS::StoryGaugeDec(3));
    EXPECT_EQ(VMS::storyGauge, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_story_gauge", -1), 2);
    VMS::StoryGaugeSet(3);
    EXPECT_TRUE(VMS::StoryGaugeDec(3));
    EXPECT_EQ(VMS::storyGauge, 0);
    EXPECT_FALSE(VMS::StoryGaugeSet(-1));
    EXPECT_EQ(VMS::storyGauge, 0);
    // Taking away a negative amount would add to the gauge, and 0 minus INT32_MIN does not even
    // fit into 32 bits. The call is refused and the gauge stays at 0.
    EXPECT_FALSE(VMS::StoryGaugeDec(INT32_MIN));  // no overflow into a huge gauge
    EXPECT_EQ(VMS::storyGauge, 0);
}

// Both gauges are due at 17:00 and the clock stands at 18:00, but a Get refills just its own.
// After StoryGaugeGet the mini-game gauge is still 0, with its stored hour at 11 and its next time
// unchanged, until MiniGameGaugeGet is called.
TEST_F(GameStateTest, EachGaugeKeepsItsOwnClock) {
    StoreLastRefill(At(2024, 6, 1, 6, 0, 0), "");
    StoreLastRefill(At(2024, 6, 1, 11, 0, 0), "_minigame");
    PlayerPrefs::SetInt("velq_story_gauge", 0);
    PlayerPrefs::SetInt("velq_minigame_gauge", 0);
    VMS::StoryGaugeInit();
    VMS::MiniGameGaugeInit();
    Clock::SetNow(At(2024, 6, 1, 18, 0, 0));
    EXPECT_EQ(VMS::StoryGaugeGet(), 5);
    EXPECT_EQ(*VMS::StoryGaugeResetNextDateTime, At(2024, 6, 2, 5, 0, 0));
    EXPECT_EQ(*VMS::MiniGameGaugeResetNextDateTime, At(2024, 6, 1, 17, 0, 0));
    EXPECT_EQ(PlayerPrefs::GetInt("velq_last_date_time_hour_minigame", -1), 11);
    EXPECT_EQ(VMS::miniGameGauge, 0);
    EXPECT_EQ(VMS::MiniGameGaugeGet(), 5);
}

// The bonus saved at 23:59 falls due after the following midnight. Exactly 0:00:00 is still too
// early and one second later is enough, the same strict comparison as for the refills.
TEST_F(GameStateTest, LoginBonusDueStrictlyAfterMidnight) {
    Clock::SetNow(At(2024, 12, 31, 23, 59, 0));
    VMS::SaveLoginBonusTime();
    VMS::CheckLoginBonusTime();
    EXPECT_FALSE(VMS::isLoginBonus);
    Clock::SetNow(At(2025, 1, 1, 0, 0, 0));
    VMS::CheckLoginBonusTime();
    EXPECT_FALSE(VMS::isLoginBonus);
    Clock::Advance(1);
    VMS::CheckLoginBonusTime();
    EXPECT_TRUE(VMS::isLoginBonus);
    Clock::SetNow(At(2024, 12, 31, 23, 59, 30));  // the check never clears it
    VMS::CheckLoginBonusTime();
    EXPECT_TRUE(VMS::isLoginBonus);
    // Saving is what lowers the flag, so it belongs after the bonus has been handed out; a check
    // alone would leave it raised.
    VMS::SaveLoginBonusTime();
    EXPECT_FALSE(VMS::isLoginBonus);
}

// With no saved time the check finds the bonus due, so a new player gets it without an earlier
// SaveLoginBonusTime.
TEST_F(GameStateTest, FreshInstallLoginBonusIsDue) {
    VMS::CheckLoginBonusTime();
    EXPECT_TRUE(VMS::isLoginBonus);
}

// The stored counter goes 1, 2 and then back to 0 on the third reward, which also sets the end of
// the pause to noon plus twelve hours, midnight on 2 June. Until then the year-1 default stands
// for no pause at all.
TEST_F(GameStateTest, ThirdFreeRewardStartsTheTwelveHourPause) {
    EXPECT_EQ(VMS::GetWatchRecoveryTime_FREE(), At(1, 1, 1, 0, 0, 0));
    VMS::UpdateWatchRecoveryTime_FREE();
    VMS::UpdateWatchRecoveryTime_FREE();
    EXPECT_EQ(PlayerPrefs::GetInt("velq_watch_ads_limit_count", -1), 2);
    EXPECT_EQ(VMS::GetWatchRecoveryTime_FREE(), At(1, 1, 1, 0, 0, 0));
    VMS::UpdateWatchRecoveryTime_FREE();
    EXPECT_EQ(PlayerPrefs::GetInt("velq_watch_ads_limit_count", -1), 0);
    EXPECT_EQ(VMS::GetWatchRecoveryTime_FREE(), At(2024, 6, 2, 0, 0, 0));
}

TEST_F(GameStateTest, ReviewClock) {
    EXPECT_FALSE(VMS::ReviewRecoveryCheck());  // never handled, even though 2019 has passed
    EXPECT_LT(VMS::ReviewRecoveryTimeGet().count(), 0);
    PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", 9);
    // With true as the second argument the call also marks the review as displayed and sets the
    // activation counter from 9 to 0. The 122 days run from the current clock time, and the time
    // left is read in seconds: 122 * 86400 = 10540800.
    VMS::UpdateReviewRecoveryTime(122, true);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_review_displayed", 0), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", -1), 0);
    EXPECT_EQ(VMS::ReviewRecoveryTimeGet().count(), 122 * 86400);
    EXPECT_FALSE(VMS::ReviewRecoveryCheck());
    // The check is tried at the start of the wait and 61 seconds after its end; the exact second
    // at which it changes is not fixed here.
    Clock::SetNow(At(2024, 6, 1, 12, 0, 0).AddDays(122).AddSeconds(61));
    EXPECT_TRUE(VMS::ReviewRecoveryCheck());
    // Without the flag only the time moves.
    PlayerPrefs::SetInt("velq_number_of_activations_to_review_display", 4);
    // With false the activation counter keeps its 4.
    VMS::UpdateReviewRecoveryTime(1, false);
    EXPECT_EQ(PlayerPrefs::GetInt("velq_number_of_activations_to_review_display", -1), 4);
}

TEST_F(GameStateTest, ReviewStoreOpenOpensTheStorePage) {
    // This opener keeps the addresses in a list instead of starting a browser. It has to be in
    // place before ReviewStoreOpen is called.
    auto opener = std::make_shared<engine::LoggingUrlOpener>();
    engine::Application::SetUrlOpener(opener);
    engine::Settings::Set("store_page_url", "https://store.example/app");
    VMS::ReviewStoreOpen();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], "https://store.example/app");
    // Opening the store page also counts as having displayed the review.
    EXPECT_EQ(PlayerPrefs::GetInt("velq_review_displayed", 0), 1);
}

// Month 13 makes no valid date, so the stored time as a whole gives way to the year-1 default,
// whose next refill is 5:00 that day. A negative gauge is not kept either: Init alone turns -4
// into 5.
TEST_F(GameStateTest, DamagedStoredTimeFallsBackToTheDefault) {
    PlayerPrefs::SetInt("velq_last_date_time_month", 13);
    PlayerPrefs::SetInt("velq_story_gauge", -4);
    VMS::StoryGaugeInit();
    EXPECT_EQ(*VMS::StoryGaugeResetNextDateTime, At(1, 1, 1, 5, 0, 0));
    EXPECT_EQ(VMS::storyGauge, 5);
}

// --- queries -----------------------------------------------------------------

class QueryTest : public FreshStoreTest {
protected:
    // Characters and user status are static, so each test gets new ones. Character 1 is selected
    // and leads through "s1" to scenarioStatus[1]. Character 1 is also the one with an entry added
    // by AddStoryId, and character 2 has no story at all; the tests below rely on these
    // differences.
    void SetUp() override {
        FreshStoreTest::SetUp();
        VMS::characterGet = std::make_shared<VMS::CharacterGet>();
        VMS::characterGet->characters.resize(3);
        VMS::characterGet->characters[0].characterID = "c0";
        VMS::characterGet->characters[0].storyID = "s0";
        VMS::characterGet->characters[1].characterID = "c1";
        VMS::characterGet->characters[1].storyID = "s1";
        VMS::characterGet->characters[1].AddStoryId("s1");
        VMS::characterGet->characters[2].characterID = "c2";
        VMS::userStatus = std::make_shared<VMS::UserStatus>();
        VMS::userStatus->scenarioStatus.resize(2);
        VMS::userStatus->scenarioStatus[0].storyID = "s0";
        VMS::userStatus->scenarioStatus[1].storyID = "s1";
        VMS::selectCharaNumber = 1;
    }
};

TEST_F(QueryTest, SelectedCharacterOutOfRangeGivesNothing) {
    EXPECT_EQ(VMS::GetCurrentScenarioStatus(), &VMS::userStatus->scenarioStatus[1]);
    // Valid numbers run from 1 to the size of the list minus 1, here 1 and 2. 0 gives nothing
    // although characters[0] exists and has a status entry, and 3 is the first number past the
    // end.
    for (int n : {0, 3, -1, 100}) {
        VMS::selectCharaNumber = n;
        EXPECT_EQ(VMS::GetCurrentScenarioStatus(), nullptr) << n;
        VMS::SetCurrentScenarioStatus_CurrentStoryPoint(9);  // nothing to write: no change, no crash
    }
    // Had 0 been accepted as an index, the setter would have written its 9 here.
    EXPECT_FALSE(VMS::userStatus->scenarioStatus[0].currentStoryPoint.has_value());
    EXPECT_EQ(VMS::GetCharacterData(0), nullptr);
    EXPECT_EQ(VMS::GetCharacterData(2)->characterID, "c2");
}

// Each query has a quiet answer for missing data: null for records, "" for texts, 0 for numbers
// and false for checks. Callers therefore have to test pointers before use and cannot tell a
// missing number from a real 0.
TEST_F(QueryTest, MissingRecordsGiveEmptyResults) {
    VMS::characterGet.reset();
    VMS::userStatus.reset();
    // With a route stored, the route queries cannot stop at a missing route ID and have to cope
    // with missing records.
    PlayerPrefs::SetString("velq_event_route_id", "r1");
    EXPECT_EQ(VMS::GetCharacterData(1), nullptr);
    EXPECT_EQ(VMS::GetCurrentScenarioStatus(), nullptr);
    EXPECT_EQ(VMS::GetUserStatusScenarioStatus("s1"), nullptr);
    EXPECT_EQ(VMS::GetMainScenarioStatus("s1"), nullptr);
    EXPECT_EQ(VMS::GetStoryStatus("s1"), nullptr);
    EXPECT_FALSE(VMS::CheckScenarioReaded(VMS::ScenarioStart{}));
    EXPECT_FALSE(VMS::IsClearCharacter1stStory(1));
    EXPECT_FALSE(VMS::CheckStressCheckPromo());
    EXPECT_EQ(VMS::GetSideStoryData("x"), nullptr);
    EXPECT_EQ(VMS::GetJoiningEvent(), nullptr);
    EXPECT_EQ(VMS::GetEventPrologueScenarioIDFromEventStart(), "");
    EXPECT_EQ(VMS::GetEventCurrentScenarioID(), "");
    EXPECT_EQ(VMS::GetEventCurrentStoryPoint(), 0);
    EXPECT_EQ(VMS::GetEventCurrentMissionPoint(), 0);
    EXPECT_EQ(VMS::GetEventNextScenarios(), nullptr);
    EXPECT_EQ(VMS::GetEventCurrentRestTime(), 0);
    EXPECT_EQ(VMS::GetEventCurrentCharacterNumber(), 0);
    EXPECT_EQ(VMS::GetEventCurrentCharacterData(), nullptr);
    EXPECT_EQ(VMS::GetEventCurrentRouteTitle(), "");
    EXPECT_EQ(VMS::GetEventCurrentEnds(), nullptr);
    EXPECT_EQ(VMS::GetEventCurrentCommonFirstScenarioID(), "");
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "");
    EXPECT_EQ(VMS::GetEventCurrentRouteProgressTitle(), "");
    EXPECT_EQ(VMS::GetEventPresentInfo("p"), nullptr);
    EXPECT_EQ(VMS::GetEventPresentInfoForItem("i"), nullptr);
    EXPECT_EQ(VMS::GetMyDataByStoryId("s1"), nullptr);
    // There is nothing to compare here; the call just has to return without a record to write to.
    VMS::SetEventCurrentMissionPoint(3);
}

// A route that was never stored and one stored as empty are different answers: no value against a
// value of "". Code that tests only for an empty text would mix them up.
TEST_F(QueryTest, RouteIsAbsentUntilStored) {
    EXPECT_FALSE(VMS::GetEventCurrentStoryID().has_value());
    PlayerPrefs::SetString("velq_event_route_id", "");
    EXPECT_EQ(VMS::GetEventCurrentStoryID(), "");
}

// The route "r1" is spread over two entries. Its story point is given in neither, which reads as
// 0, while the next scenarios are found in the second.
TEST_F(QueryTest, EventRouteQueries) {
    PlayerPrefs::SetString("velq_event_route_id", "r1");
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventStatus, R"({"status": "open", "restTime": 90, "scenarioStatus": [
        {"eventStoryID": "r0", "currentStoryPoint": 1},
        {"eventStoryID": "r1", "characterIDs": ["c2"], "currentEventScenarioID": "e5", "currentMissionPoint": 4},
        {"eventStoryID": "r1", "nextScenarios": [{"eventScenarioID": "e6"}]}]})",
                                 "event/status"));
    EXPECT_EQ(VMS::GetEventCurrentScenarioID(), "e5");
    EXPECT_EQ(VMS::GetEventCurrentStoryPoint(), 0);
    EXPECT_EQ(VMS::GetEventCurrentMissionPoint(), 4);
    ASSERT_NE(VMS::GetEventNextScenarios(), nullptr);
    EXPECT_EQ(VMS::GetEventNextScenarios()->at(0).eventScenarioID, "e6");
    EXPECT_EQ(VMS::GetEventCurrentRestTime(), 90);
    EXPECT_EQ(VMS::GetEventCurrentCharacterNumber(), 2);
    EXPECT_EQ(VMS::GetEventCurrentCharacterData()->characterID, "c2");
    // The setter writes to every entry of the route, including the one that had no mission point
    // before, and leaves "r0" without one. Changing just the first match would let the two entries
    // disagree.
    VMS::SetEventCurrentMissionPoint(8);
    EXPECT_EQ(VMS::eventStatus->scenarioStatus[1].currentMissionPoint, 8);
    EXPECT_EQ(VMS::eventStatus->scenarioStatus[2].currentMissionPoint, 8);
    EXPECT_FALSE(VMS::eventStatus->scenarioStatus[0].currentMissionPoint.has_value());
}

// The caption is chosen in steps. Normally it is "NEXT " and the title of the started scenario.
// Once the route's entry has both a stage and a story, the two flags count: a cleared end route
// gives an empty caption, and a route to be selected gives the ending-branch text in the player's
// language.
TEST_F(QueryTest, RouteProgressCaption) {
    PlayerPrefs::SetString("velq_event_route_id", "r1");
    SystemTextManager::systemTextJson.etc.endingBranch.en = SystemTextManager::SystemText{"", "Ending branch"};
    VMS::eventScenarioStart = std::make_shared<VMS::EventScenarioStart>();
    VMS::eventScenarioStart->title = "Chapter 3";
    ASSERT_TRUE(VMS::DecodeReply(VMS::eventStatus, R"({"scenarioStatus": [{"eventStoryID": "r1"}]})", "event/status"));
    EXPECT_EQ(VMS::GetEventCurrentRouteProgressTitle(), "NEXT Chapter 3");
    VMS::isEventEndRouteClear = true;  // without stage and story the flags do not count
    EXPECT_EQ(VMS::GetEventCurrentRouteProgressTitle(), "NEXT Chapter 3");
    VMS::eventStatus->scenarioStatus[0].stage = 2;
    VMS::eventStatus->scenarioStatus[0].story = 1;
    EXPECT_EQ(VMS::GetEventCurrentRouteProgressTitle(), "");
    VMS::isEventEndRouteClear = false;
    VMS::isEventEndRouteSelect = true;
    Config::languageType = Config::English;
    EXPECT_EQ(VMS::GetEventCurrentRouteProgressTitle(), "NEXT Ending branch");
}

// The path is what follows the last semicolon. A trailing semicolon thus gives an empty path and
// not the part before it, and a text without any semicolon is taken whole. Event 0 has status 0
// and is passed over although it comes first.
TEST_F(QueryTest, BannerPathIsTheLastPart) {
    VMS::eventGet = std::make_shared<VMS::EventGet>();
    VMS::eventGet->events.resize(2);
    VMS::eventGet->events[0].status = 0;
    VMS::eventGet->events[0].eventMainImages = "x;y";
    VMS::eventGet->events[1].status = 1;
    VMS::eventGet->events[1].eventMainImages = "list.png;banner.png";
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "banner.png");
    VMS::eventGet->events[1].eventMainImages = "list.png;";
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "");
    VMS::eventGet->events[1].eventMainImages = "only.png";
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "only.png");
    // With no event of status 1 left there is no joining event, and the banner path is empty even
    // though the images are still there.
    VMS::eventGet->events[1].status = 2;
    EXPECT_EQ(VMS::GetJoiningEvent(), nullptr);
    EXPECT_EQ(VMS::GetEventCurrentBannerPath(), "");
}

TEST_F(QueryTest, StoryQueries) {
    ASSERT_TRUE(VMS::DecodeReply(VMS::storyGet, R"({"stories": [
        {"storyID": "s1", "ends": [{"endType": "normal", "cleared": true}, {"endType": "happy", "cleared": true}],
         "stages": [{"stage": 2, "cleared": false}]},
        {"storyID": "s2", "stages": [{"stage": 2, "cleared": true}]}]})",
                                 "user/story/get"));
    // Character 1 has "s1" in its story list, and the reply shows that story's ends as cleared.
    EXPECT_TRUE(VMS::IsClearCharacter1stStory(1));
    EXPECT_FALSE(VMS::IsClearCharacter1stStory(2));  // no stories
    EXPECT_TRUE(VMS::CheckStressCheckPromo());
    // Story and scenario have to match together. "b" is read under "s1", but the same "b" asked
    // for under "s2" is not, so scenario IDs must not be looked up on their own.
    ASSERT_TRUE(VMS::DecodeReply(VMS::storyStatus, R"({"scenarioData": [
        {"storyID": "s1", "stages": [{"scenarios": [{"scenarioID": "a", "read": false}, {"scenarioID": "b", "read": true}]}]}]})",
                                 "user/storystatus/get"));
    VMS::ScenarioStart sd;
    sd.storyID = "s1";
    sd.scenarioID = "b";
    EXPECT_TRUE(VMS::CheckScenarioReaded(sd));
    sd.scenarioID = "a";
    EXPECT_FALSE(VMS::CheckScenarioReaded(sd));
    sd.storyID = "s2";
    sd.scenarioID = "b";
    EXPECT_FALSE(VMS::CheckScenarioReaded(sd));
}

TEST_F(QueryTest, MyDataSkipsEmptySlots) {
    // Three null slots are made and just the last is filled, so the search has to step over the
    // nulls before it can read a storyID.
    VMS::mydata = std::make_shared<std::vector<std::shared_ptr<VMS::MyData>>>(3);
    (*VMS::mydata)[2] = std::make_shared<VMS::MyData>();
    (*VMS::mydata)[2]->storyID = "s1";
    EXPECT_EQ(VMS::GetMyDataByStoryId("s1"), (*VMS::mydata)[2].get());
    // An empty ID does not match an empty slot.
    EXPECT_EQ(VMS::GetMyDataByStoryId(""), nullptr);
}

// The results are compared by address: both look-ups return the entry inside presentGet itself and
// not a copy. Such a pointer is good only as long as that record is neither replaced nor reset.
TEST_F(QueryTest, PresentQueries) {
    ASSERT_TRUE(VMS::DecodeReply(VMS::presentGet, R"({"presents": [
        {"presentID": "p1", "items": [{"itemMID": "i1"}]}, {"presentID": "p2", "items": [{"itemMID": "i2"}]}]})",
                                 "user/present/get"));
    EXPECT_EQ(VMS::GetEventPresentInfo("p2"), &VMS::presentGet->presents[1]);
    EXPECT_EQ(VMS::GetEventPresentInfoForItem("i2"), &VMS::presentGet->presents[1]);
    EXPECT_EQ(VMS::GetEventPresentInfoForItem("i9"), nullptr);
}

// Half-width katakana such as "ｱ" count as one byte here, although UTF-8 stores them in three, and
// are left as they are. "あ" is escaped byte by byte to %E3%81%82. The blank is a single-byte
// character too and stays, so the result is not a fully encoded URL. isOneByteChar needs the whole
// text to qualify: one "あ" is enough for false.
TEST(OpenURL, KeepsSingleByteCharactersAndEscapesTheRest) {
    EXPECT_EQ(VMS::EscapeURLForOpen("https://a.example/q?x=1&y=ｱｲ"), "https://a.example/q?x=1&y=ｱｲ");
    EXPECT_EQ(VMS::EscapeURLForOpen("https://a.example/あ b"), "https://a.example/%E3%81%82 b");
    EXPECT_TRUE(VMS::isOneByteChar("abcｱ"));
    EXPECT_FALSE(VMS::isOneByteChar("abcあ"));
}

TEST(ApplicationManagerTest, ClockTrustedFromTheSecondFrameAfterResume) {
    // Asking for the instance first makes sure that the manager exists before the pause is
    // signalled; asking again returns the same one.
    ApplicationManager* app = ApplicationManager::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(ApplicationManager::Instance(), app);
    ApplicationManager::isCheckOK = true;
    engine::Application::SimulatePause(true);
    EXPECT_FALSE(ApplicationManager::isCheckOK);
    // A frame that passes during the pause does not bring the flag back, and neither does the
    // resume itself. Just the step after the resume raises it, so code that runs in between must
    // not count on a refill.
    velq::testing::TestDriver().Step();
    engine::Application::SimulatePause(false);
    EXPECT_FALSE(ApplicationManager::isCheckOK);
    velq::testing::TestDriver().Step();
    EXPECT_TRUE(ApplicationManager::isCheckOK);
    EXPECT_TRUE(engine::Log::Contains("pauseStatus : True"));
    EXPECT_TRUE(engine::Log::Contains("pauseStatus : False"));
}

}  // namespace
