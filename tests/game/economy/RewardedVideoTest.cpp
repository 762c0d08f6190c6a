// Rewarded videos per placement: a reward only for the screen that asked and
// only after its video was watched to the end, once, with input and the
// screen's reward routine following.
#include "engine/ui/WidgetTree.h"
#include "game/economy/FreeRewardPaths.h"
#include "game/economy/LoginBonusPaths.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using economy::FragmentManager;
using economy::LoginBonusManager;
using VMS = VELQMainSystem;
using engine::AdKind;

// Finish turns each value into one ad event. Completed and Closed both end a running show and
// differ only in the flag passed on, while Failed goes through the ad failure call instead.
enum class Outcome { Completed, Closed, Failed };

// One row of the table: where to tap, how the video ends and what the server must then be asked
// for. The strings are borrowed pointers to literals or path constants, so a row can be copied
// freely but must not be given a temporary's c_str(). presentID is compared only when the outcome
// is Completed.
struct PlacementCase {
    const char* scene;
    const char* canvas;
    const char* offer;  // the offer button below the canvas
    const char* presentID;
    Outcome outcome;
    const char* name;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlacementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class RewardedVideoTest : public EconomyTest {
protected:
    // Both answers are fetched before any scene loads, and a failed ASSERT here keeps the test
    // body from running. The call log is cleared last, so the requests a test counts are its own
    // and not these two.
    void SetUp() override {
        EconomyTest::SetUp();
        ASSERT_TRUE(Fetch("user/status"));
        ASSERT_TRUE(Fetch("user/loginbonus/get"));
        server->ClearCalls();
    }

    // Ends the video shown as the case says.
    void Finish(Outcome outcome) {
        if (outcome == Outcome::Failed)
            ads->Fail(AdKind::Rewarded, 509, "no fill");
        else
            ads->FinishShow(AdKind::Rewarded, outcome == Outcome::Completed);
    }

    // Counts whole entries equal to "Show Rewarded" in the ad log, so other ad calls in the log do
    // not disturb the number.
    size_t Shows() const { return std::count(ads->calls.begin(), ads->calls.end(), "Show Rewarded"); }
};

class PlacementTest : public RewardedVideoTest, public ::testing::WithParamInterface<PlacementCase> {};

// Runs once per table row. For LoginBonusCompleted the tap gives one show, the finished video one
// add and one use request; for LoginBonusClosed the same tap gives one show and no add. Input has
// to come back in each of the three outcomes, or the player would be stuck after a failed video.
TEST_P(PlacementTest, RewardFollowsOnlyAWatchedVideo) {
    const PlacementCase& c = GetParam();
    Load(c.scene);
    // The video has to be ready before the tap. With none ready the offer answers with a dialog
    // and shows nothing, as NoVideoTellsThePlayerAndKeepsNothingPending checks.
    ads->MakeReady(AdKind::Rewarded);
    Tap(engine::ui::Join(c.canvas, c.offer));
    ASSERT_EQ(Shows(), 1u);
    EXPECT_FALSE(InputActive()) << "input waits for the video";
    Frames(3);
    Finish(c.outcome);
    ASSERT_TRUE(WaitInput());
    if (c.outcome == Outcome::Completed) {
        // The grant runs over several requests, so the test waits for the status request and then
        // for input before it counts. Counting straight after Finish could read the log too early.
        ASSERT_TRUE(WaitForCalls("user/status"));
        ASSERT_TRUE(WaitInput());
        const auto adds = server->CallsTo("user/present/add");
        // A fatal check, because adds[0] below is only valid when there is an entry.
        ASSERT_EQ(adds.size(), 1u);
        EXPECT_EQ(adds[0].Field("presentID"), c.presentID);
        ASSERT_EQ(server->CallsTo("user/present/use").size(), 1u);
        // Compared with the id held in VMS::presentAdd and not with the row's presentID: the
        // present that is used must be the one the program holds after the add.
        EXPECT_EQ(server->CallsTo("user/present/use")[0].Field("presentID"), VMS::presentAdd->presentID);
    }
    // Thirty more frames give a late or doubled grant time to appear. The count taken afterwards
    // is also the baseline for the last check, where 1 must stay 1 and 0 must stay 0.
    Frames(30);
    const size_t adds = server->CallsTo("user/present/add").size();
    EXPECT_EQ(adds, c.outcome == Outcome::Completed ? 1u : 0u) << "granted once, and only after watching";
    // Each manager has its own static flag, and both are checked whichever scene was loaded, so a
    // flag set for the wrong screen is caught too.
    EXPECT_FALSE(LoginBonusManager::showRewordedVideoStart || FragmentManager::showRewordedVideoStart)
        << "nothing stays pending for a later video";
    EXPECT_TRUE(InputActive());

    // A later completed video of nobody's asking grants nothing more.
    ads->MakeReady(AdKind::Rewarded);
    ads->FinishShow(AdKind::Rewarded, true);
    Frames(30);
    EXPECT_EQ(server->CallsTo("user/present/add").size(), adds);
}

// Two placements times three outcomes give six tests. The last argument takes the suffix from the
// row's name, as in PlacementTest.RewardFollowsOnlyAWatchedVideo/FreeClosed, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    ::testing::Values(
        PlacementCase{"LoginBonus", economy::loginbonus_paths::kCanvas, economy::loginbonus_paths::kGetMore,
                      "login_reward_item001", Outcome::Completed, "LoginBonusCompleted"},
        PlacementCase{"LoginBonus", economy::loginbonus_paths::kCanvas, economy::loginbonus_paths::kGetMore,
                      "login_reward_item001", Outcome::Closed, "LoginBonusClosed"},
        PlacementCase{"LoginBonus", economy::loginbonus_paths::kCanvas, economy::loginbonus_paths::kGetMore,
                      "login_reward_item001", Outcome::Failed, "LoginBonusFailed"},
        PlacementCase{"FREE", economy::free_paths::kCanvas, economy::free_paths::kWatch, "free_reward_item001",
                      Outcome::Completed, "FreeCompleted"},
        PlacementCase{"FREE", economy::free_paths::kCanvas, economy::free_paths::kWatch, "free_reward_item001",
                      Outcome::Closed, "FreeClosed"},
        PlacementCase{"FREE", economy::free_paths::kCanvas, economy::free_paths::kWatch, "free_reward_item001",
                      Outcome::Failed, "FreeFailed"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

// MakeReady is left out before the tap on purpose. Input must still be active right afterwards,
// since no video will come whose end could give it back.
TEST_F(RewardedVideoTest, NoVideoTellsThePlayerAndKeepsNothingPending) {
    Load("FREE");
    Tap(engine::ui::Join(economy::free_paths::kCanvas, economy::free_paths::kWatch));
    EXPECT_TRUE(InputActive());
    // The dialog must have been answered before seenDialogs.back() is read, because back() on an
    // empty container is undefined.
    ASSERT_TRUE(AnswerDialog());
    EXPECT_EQ(seenDialogs.back().text, "準備中です。しばらくしてから再度お試しください。");
    EXPECT_FALSE(FragmentManager::showRewordedVideoStart);
    EXPECT_EQ(Shows(), 0u);
    // A video another screen completes later pays this one nothing.
    ads->MakeReady(AdKind::Rewarded);
    ads->FinishShow(AdKind::Rewarded, true);
    Frames(30);
    EXPECT_TRUE(server->CallsTo("user/present/add").empty());
}

TEST_F(RewardedVideoTest, TwoOpenScreensEachGetOnlyTheirOwnReward) {
    Load("LoginBonus");
    // Additive loading keeps the login screen alive beside the free one, so both managers exist
    // when the ad events arrive. A plain load would replace the first screen.
    ASSERT_NE(engine::SceneManager::LoadScene("FREE", engine::LoadSceneMode::Additive), nullptr);
    Frames(2);
    auto* login = engine::HeadlessDriver::Get<LoginBonusManager>("LoginBonus");
    auto* free = engine::HeadlessDriver::Get<FragmentManager>("Fragment");
    ASSERT_TRUE(login && free);

    // The login screen's video is closed early: its reward is lost.
    ads->MakeReady(AdKind::Rewarded);
    // ShowAds is called on the manager itself, which leaves no doubt about which screen asked
    // while two canvases are open.
    login->ShowAds();
    ads->FinishShow(AdKind::Rewarded, false);
    Frames(5);
    // The free screen's video is watched: only the free reward comes, once,
    // though both screens hear the event.
    ads->MakeReady(AdKind::Rewarded);
    free->ShowAds();
    ads->FinishShow(AdKind::Rewarded, true);
    ASSERT_TRUE(WaitForCalls("user/status"));
    ASSERT_TRUE(WaitInput());
    Frames(30);
    const auto adds = server->CallsTo("user/present/add");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].Field("presentID"), "free_reward_item001");
    // A key that was never stored reads as the default 0. The login counter therefore shows that
    // its closed video was not counted, and the free counter has gone from 0 to 1 for the single
    // watched video.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_loginbonus_ad_reward", 0), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_watch_ads_limit_count", 0), 1);
}

// The show starts on the login screen, and the plain Load then replaces that screen before the
// completed event arrives. The free screen, which is open by then, did not ask and must not take
// the reward either.
TEST_F(RewardedVideoTest, AVideoWhoseScreenIsGonePaysNothing) {
    Load("LoginBonus");
    ads->MakeReady(AdKind::Rewarded);
    engine::HeadlessDriver::Get<LoginBonusManager>("LoginBonus")->ShowAds();
    Load("FREE");  // the login screen closes while its video plays
    ads->FinishShow(AdKind::Rewarded, true);
    Frames(30);
    EXPECT_TRUE(server->CallsTo("user/present/add").empty());
    // The flag is static and can be read after its manager has gone. Left true, it would carry a
    // grant over to the next login screen.
    EXPECT_FALSE(LoginBonusManager::addBonusItemStart);
}

}  // namespace

// The amount is 3 so that adding the amount can be told from counting videos: one video gives 3
// credits in the first case and 1 in the second.
TEST_F(RewardedVideoTest, TheRewardEventIsLoggedAndItsAmountCounted) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    Load("FREE");
    auto* free = engine::HeadlessDriver::Get<FragmentManager>("Fragment");
    ASSERT_TRUE(free && free->showRewordedVideoScript);
    ads->MakeReady(AdKind::Rewarded);
    Tap(engine::ui::Join(economy::free_paths::kCanvas, economy::free_paths::kWatch));
    ads->FinishShow(AdKind::Rewarded, true, 3, "gems");
    ASSERT_TRUE(WaitInput());
    EXPECT_EQ(free->showRewordedVideoScript->userTotalCredits, 3) << "the amount added, not one per video";
    // The whole line must match, amount and name included, but it may stand anywhere among the
    // lines the sink collected.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "I got RewardedVideoAdRewardedEvent, amount = 3 name = gems"),
              lines.end());
}
