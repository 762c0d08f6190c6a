// The free-reward screen: fragments from watched videos, three watches
// before a 12-hour wait kept in local time, the character of the state, and
// the two result pop-ups.
#include "engine/ui/WidgetTree.h"
#include "game/economy/FreeRewardPaths.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using economy::FragmentManager;
using VMS = VELQMainSystem;
namespace paths = economy::free_paths;

// Follows a rewarded video from the tap on the watch button through the server's present calls to
// the fragments, pop-ups and stored wait that the screen shows. The watch count and the end of the
// wait live in PlayerPrefs, while fragments and gems come from the server, so the tests check both
// sides. Some tests end the show by hand through the recording ad client, others let a clip play.
// A stored wait or count must be in place before the screen is loaded.
constexpr const char* kCount = "velq_watch_ads_limit_count";
// A prefix, not a whole key: the end of the wait is stored as six integers under this text plus
// year, month, day, hour, minute and second.
constexpr const char* kRecovery = "velq_watch_ads_recovery_date_time_";

// Starts each test with character 2 selected, 35 gems and 2 fragments, the numbers that the
// expected texts and states below are counted from.
class FreeRewardTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        VMS::selectCharaNumber = 2;
        ASSERT_TRUE(Fetch("user/status"));  // 35 gems, 2 fragments
        // Forgets the sign-in and the status call above, so the call counts in the tests cover the
        // screen's own requests.
        server->ClearCalls();
    }
    void TearDown() override {
        // The selection is static and would otherwise carry over into the next test.
        VMS::selectCharaNumber = 1;
        EconomyTest::TearDown();
    }

    static std::string P(const std::string& path) { return engine::ui::Join(paths::kCanvas, path); }
    // Looks at the whole chain of parents, so a part inside a hidden layer counts as not shown. A
    // path with no object gives false as well.
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Find(P(path));
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        auto* t = Get<engine::Text>(P(path));
        return t ? t->text : "<missing>";
    }
    // Which fragment state is on, -1 for none.
    static int FragmentState(const std::string& folder) {
        // A second active state turns the result into 99, which equals no state number: with
        // states 2 and 3 both on, the value goes from -1 to 2 to 99. A check for one number
        // therefore also proves that the others are off.
        int on = -1;
        for (int i = 0; i < paths::kFragmentStates; ++i)
            if (Shown(folder + "/State" + std::to_string(i))) on = on == -1 ? i : 99;
        return on;
    }
    static std::string Chara(const char* layer, int number, const char* part) {
        return std::string(layer) + "/Chara" + std::to_string(number) + "/" + part;
    }

    // Needs the watch button on screen, and a server that accepts the reward. The status call
    // marks the end of the reward routine, so waiting for one more than before works for repeated
    // watches too; the two frames after it let the screen take in the result.
    void Watch() {
        ads->MakeReady(engine::AdKind::Rewarded);
        const size_t before = server->CallsTo("user/status").size();
        Tap(P(paths::kWatch));
        ads->FinishShow(engine::AdKind::Rewarded, true);
        ASSERT_TRUE(WaitForCalls("user/status", before + 1));
        ASSERT_TRUE(WaitInput());
        Frames(2);
    }
    void ClosePopUps() {
        // Taps just the pop-up that is up, so it serves after a plain fragment and after a gem
        // alike.
        for (const char* path : {paths::kPopSSClose, paths::kPopLClose})
            if (Shown(path)) Tap(P(path));
    }
    static engine::DateTime StoredRecovery() {
        // A part that was never stored reads as -1, so a missing date cannot equal an expected
        // one.
        auto part = [](const char* name) { return engine::PlayerPrefs::GetInt(std::string(kRecovery) + name, -1); };
        return {part("year"), part("month"), part("day"), part("hour"), part("minute"), part("second")};
    }
};

TEST_F(FreeRewardTest, AFreshInstallCanWatch) {
    Load("FREE");
    EXPECT_TRUE(Shown(paths::kWatch));
    EXPECT_FALSE(Shown(paths::kTimeFrame));
    EXPECT_FALSE(Shown(paths::kCoolLayer));
    // State 2 stands for the two fragments the player starts with.
    EXPECT_EQ(FragmentState(paths::kFragments), 2);
    for (int n = 1; n <= paths::kCharaCount; ++n)
        EXPECT_EQ(Shown(Chara(paths::kCharaLayer, n, "Image")), n == 2) << "only the selected character";
    EXPECT_NE(std::find(sound->calls.begin(), sound->calls.end(), "PlayVoice:ID2_com001::0"), sound->calls.end());
}

TEST_F(FreeRewardTest, ThreeWatchesThenTwelveHoursOfRest) {
    Load("FREE");
    // Fragments go from 2 to 3, 4 and 5 over the three watches, and the stored count from 1 to 2
    // and then to 0: the third watch starts the wait and clears the count instead of storing 3.
    Watch();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 1);
    EXPECT_TRUE(Shown(paths::kPopSS));
    EXPECT_EQ(FragmentState(paths::kFragments), 3);
    EXPECT_EQ(FragmentState(paths::kPopFragments), 3);
    ClosePopUps();
    Watch();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 2);
    EXPECT_TRUE(Shown(paths::kWatch));
    ClosePopUps();
    Watch();  // the fifth fragment makes a gem
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 0);
    EXPECT_EQ(StoredRecovery(), kNoon.AddHours(12));
    // Five fragments are exchanged for one gem, so the large pop-up replaces the small one,
    // showing 35 before and 36 after, and the fragment display is back at 0.
    EXPECT_TRUE(Shown(paths::kPopL));
    EXPECT_FALSE(Shown(paths::kPopSS));
    EXPECT_EQ(TextAt(paths::kLeftText), "35");
    EXPECT_EQ(TextAt(paths::kRightText), "36");
    EXPECT_EQ(FragmentState(paths::kFragments), 0);
    EXPECT_EQ(ServerInt("coin"), 36);
    EXPECT_FALSE(Shown(paths::kWatch)) << "hidden right after the third reward";
    EXPECT_TRUE(Shown(paths::kTimeFrame));
    EXPECT_EQ(TextAt(paths::kTimeText), "あと12:00");
    EXPECT_EQ(server->CallsTo("user/present/add").size(), 3u);

    // The wait counts down and ends.
    engine::Clock::Advance(11 * 3600 + 59 * 60);
    // 11 hours 59 minutes of the 12 have gone. The next advance of 61 seconds passes the end by
    // one second, and a frame is enough to bring the button back without a reload.
    Frames();
    EXPECT_EQ(TextAt(paths::kTimeText), "あと00:01");
    engine::Clock::Advance(61);
    Frames();
    EXPECT_TRUE(Shown(paths::kWatch));
    EXPECT_FALSE(Shown(paths::kTimeFrame));
}

TEST_F(FreeRewardTest, TheWaitShowsTheSelectedCharacterResting) {
    // The 20 seconds test that the text drops them: 1 hour 5 minutes 20 seconds reads 01:05.
    StoredDateTime::Store(kNoon.AddMinutes(65).AddSeconds(20), kRecovery, "");
    Load("FREE");
    EXPECT_FALSE(Shown(paths::kWatch));
    EXPECT_EQ(TextAt(paths::kTimeText), "あと01:05");
    EXPECT_FALSE(Shown(paths::kCharaLayer));
    for (int n = 1; n <= paths::kCharaCount; ++n) {
        EXPECT_EQ(Shown(Chara(paths::kCoolLayer, n, "Image")), n == 2);
        EXPECT_EQ(Shown(Chara(paths::kCoolLayer, n, "Comment")), n == 2);
    }
    // The resting character speaks a different line from the one played when a video can be
    // watched.
    EXPECT_NE(std::find(sound->calls.begin(), sound->calls.end(), "PlayVoice:ID2_com002::0"), sound->calls.end());
}

TEST_F(FreeRewardTest, TheWaitIsKeptInLocalTime) {
    // 23:30 in Tokyo is 14:30 universal time; the wait ends at 11:30 the next local day.
    engine::Clock::SetUtcNow({2024, 4, 1, 14, 30, 0});
    // Two watches are already counted, so the single one below is the third and starts the wait.
    engine::PlayerPrefs::SetInt(kCount, 2);
    Load("FREE");
    Watch();
    // Stored from universal time, the end would read 02:30 on the same date instead of 11:30.
    EXPECT_EQ(StoredRecovery(), (engine::DateTime{2024, 4, 2, 11, 30, 0}));
    EXPECT_EQ(TextAt(paths::kTimeText), "あと12:00");
    Config::SetLanguageType(Config::English);
    EXPECT_EQ(FragmentManager::WaitText(3 * 3600 + 7 * 60), "Next in 03:07");
}

TEST_F(FreeRewardTest, ARefusedRewardCountsNoWatch) {
    Load("FREE");
    server->FailAlways(velq::testing::Fault::Http500(), "user/present/add");
    ads->MakeReady(engine::AdKind::Rewarded);
    // Done step by step because Watch would wait for a status call that cannot come until the
    // dialog has been answered.
    Tap(P(paths::kWatch));
    ads->FinishShow(engine::AdKind::Rewarded, true);
    // The refusal is told; the server mends before the answer, so the resend goes through.
    ASSERT_TRUE(Driver().StepUntilWithin([&] { return DialogUp(); }, 20));
    server->ClearFaults();
    ASSERT_TRUE(AnswerDialog());
    // Told and sent again: now it goes through, and counts once.
    ASSERT_TRUE(WaitForCalls("user/status"));
    ASSERT_TRUE(WaitInput());
    Frames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 1);
    // The present was asked for more than once but used once, which matches the single counted
    // watch.
    EXPECT_EQ(server->CallsTo("user/present/use").size(), 1u);
}

// The program's stand-in client: the clip plays on the real video player over the screen.
TEST_F(FreeRewardTest, AClipWatchedToItsEndGivesOneFragment) {
    clip_videos::Use();
    Load("FREE");
    Tap(P(paths::kWatch));
    ASSERT_TRUE(clip_videos::Playing(Driver()));
    EXPECT_FALSE(InputActive()) << "the screen under the clip takes no taps";
    EXPECT_TRUE(server->CallsTo("user/present/add").empty()) << "nothing before the clip has been watched";
    SaveFrame("economy_free_reward_clip");
    ExpectOneRewardAfterClip("free_reward_item001");
    // A failed ASSERT inside the helper returns from the helper alone, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 1);
    EXPECT_TRUE(Shown(paths::kPopSS));
}

// Runs the early close once for each way of closing in kCloseWays.
class FreeRewardCloseTest : public FreeRewardTest, public ::testing::WithParamInterface<clip_videos::CloseWay> {};

TEST_P(FreeRewardCloseTest, AClipClosedEarlyGivesNothing) {
    clip_videos::Use();
    Load("FREE");
    Tap(P(paths::kWatch));
    ASSERT_TRUE(clip_videos::Playing(Driver()));
    GetParam().press(Driver());
    ASSERT_TRUE(Driver().StepUntil([] { return clip_videos::Overlay() == nullptr; }, 5)) << "closed at once";
    Frames(200);  // longer than the clip would have played
    EXPECT_TRUE(server->CallsTo("user/present/add").empty());
    // Neither flag may stay set, or a show or a reward would still count as under way after the
    // close.
    EXPECT_FALSE(FragmentManager::showRewordedVideoStart || FragmentManager::addFragmentStart);
    EXPECT_TRUE(InputActive());
    // -1 is the default given here, so the count was never written at all, which a stored 0 would
    // not show.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), -1);
    EXPECT_TRUE(Shown(paths::kWatch)) << "the offer stays";
}

INSTANTIATE_TEST_SUITE_P(Ways, FreeRewardCloseTest, ::testing::ValuesIn(clip_videos::kCloseWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeRewardTest, AResentRewardKeepsItsRequestId) {
    clip_videos::Use();
    Load("FREE");
    // One refusal only: the first request fails and the resend after the dialog succeeds, which
    // gives the two add calls compared below.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/present/add");
    Tap(P(paths::kWatch));
    ASSERT_TRUE(clip_videos::Gone(Driver()));
    ASSERT_TRUE(AnswerDialog());  // told, then sent again
    ASSERT_TRUE(WaitForCalls("user/status"));
    ASSERT_TRUE(WaitInput());
    const auto adds = server->CallsTo("user/present/add");
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_FALSE(adds[0].requestId.empty());
    // The same id on both calls is what lets a server tell a resend from a second reward.
    EXPECT_EQ(adds[1].requestId, adds[0].requestId);
    EXPECT_EQ(server->CallsTo("user/present/use").size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(kCount, -1), 1);
}

class FreeRewardPictureTest : public FreeRewardTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(FreeRewardPictureTest, Screen) {
    // Set before loading, so the screen is built in the language of the case; the fixture's own
    // setup chose Japanese.
    Config::SetLanguageType(GetParam().language);
    Load("FREE");
    SaveFrame(std::string("economy_free_reward_") + GetParam().name);
    // A blank or failed picture would have few colours, so this catches an empty frame without
    // comparing images.
    EXPECT_GT(DistinctColours(), 6u);
    // With a wait of three hours stored, the second load shows the resting side of the screen.
    StoredDateTime::Store(kNoon.AddHours(3), kRecovery, "");
    Load("FREE");
    SaveFrame(std::string("economy_free_reward_wait_") + GetParam().name);
    EXPECT_GT(DistinctColours(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Languages, FreeRewardPictureTest,
                         ::testing::Values(PictureCase{Config::Japanese, "ja"}, PictureCase{Config::English, "en"}),
                         PictureName);

}  // namespace
