// The quiz against the server: a right and a wrong answer judged by it, the
// stamina an accepted answer costs, a refused post, and an answer sent with
// the gauge empty.
#include "game/events/MiniGamePaths.h"
#include "tests/game/minigame/MiniGameTestSupport.h"

namespace {

using namespace minigame_test;
namespace mp = events::minigame_paths;

// The tests open the quiz from the place game scene, tap one of its answers and let the server
// decide whether it was right. Each outcome is checked in three places: the call the server
// received, the stamina and trust the client now holds, and the texts of the result scene. SetUp
// fills the gauge, so tests that depend on an exact stamina set it after the quiz is open. The
// server asks mg01 first and mg02 on the next play.
std::string Q(const std::string& path) { return std::string(mp::kQuizCanvas) + "/" + path; }
std::string Answer(int i) { return Q(std::string(mp::kAnswers) + "/Answer" + std::to_string(i)); }
std::string R(const std::string& path) { return std::string(mp::kResultCanvas) + "/" + path; }

class QuizTest : public MiniGameTest {
protected:
    // Succeeds only when the quiz is the active scene at the end, so a tap that settles anywhere
    // else counts as a failure.
    bool OpenQuiz() {
        if (!Change(mp::kScene)) return false;
        return TapAndSettle(std::string(mp::kCanvas) + "/" + mp::kQuizButton) &&
               flow_test::ActiveName() == mp::kQuizScene;
    }
    // Gives -1 when there is no current scenario or it has no points, so a missing record cannot
    // pass for a real trust value.
    static int Trust() {
        const VMS::ScenarioStatus* s = VMS::GetCurrentScenarioStatus();
        return s && s->currentMissionPoint ? *s->currentMissionPoint : -1;
    }
};

TEST_F(QuizTest, TheQuestionAndItsThreeAnswersAreShown) {
    ASSERT_TRUE(OpenQuiz());
    EXPECT_EQ(TextAt(Q(mp::kQuestionText)), "Which flower blooms first in spring?");
    EXPECT_EQ(TextAt(Answer(1) + "/Text"), "Maple");
    EXPECT_EQ(TextAt(Answer(2) + "/Text"), "Plum");
    EXPECT_EQ(TextAt(Answer(3) + "/Text"), "Cosmos");
    SaveFrame("quiz");
}

// Trust starts at 10 in these cases: the right answer, 2, adds 10 and gives 20, while a wrong one
// adds 3 and gives 13.
struct AnswerCase {
    int answer;
    int trustAfter;
    const char* tips;
};
// GoogleTest finds this by argument lookup and uses it to name the failing case, where it would
// otherwise print the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class QuizAnswerTest : public QuizTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuizAnswerTest, TheServerJudgesAndTheResultShowsTheIncrease) {
    const AnswerCase c = GetParam();
    ASSERT_TRUE(OpenQuiz());
    // With one unit left, the accepted answer has to bring the gauge to exactly 0.
    VMS::MiniGameGaugeSet(1);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Answer(c.answer)));
    ASSERT_EQ(server->CallsTo("user/minigame/play").size(), 1u);
    const auto call = server->CallsTo("user/minigame/play")[0];
    // The list is compared in order, so moving a form field fails this test even if its values
    // stay right.
    EXPECT_EQ(call.FieldNames(),
              (std::vector<std::string>{"selection", "minigameID", "lang", "storyID", "eventStoryID"}));
    EXPECT_EQ(call.Field("selection"), std::to_string(c.answer));
    EXPECT_EQ(call.Field("minigameID"), "mg01");
    EXPECT_EQ(Stamina(), 0) << "an accepted answer costs one";
    ASSERT_TRUE(Loaded(mp::kResultScene));
    flow_test::Driver().Step(2);
    EXPECT_EQ(TextAt(R(mp::kPoint)), "10 → " + std::to_string(c.trustAfter));
    EXPECT_EQ(TextAt(R(mp::kTips)), c.tips);
    EXPECT_EQ(Trust(), c.trustAfter) << "the new trust is kept";
}

INSTANTIATE_TEST_SUITE_P(RightAndWrong, QuizAnswerTest,
                         ::testing::Values(AnswerCase{2, 20, "Plum blossoms open in late winter."},
                                           AnswerCase{1, 13, "It was the plum: it opens in late winter."}));

TEST_F(QuizTest, ARefusedPostCostsNothingAndTheAnswerCanBeSentAgain) {
    ASSERT_TRUE(OpenQuiz());
    VMS::MiniGameGaugeSet(2);
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/minigame/play");
    // Answering the error dialog with false ends the attempt, so the post is not repeated by
    // itself. The gauge stays at 2 and the quiz stays open for another tap.
    answers = {false};
    ASSERT_TRUE(TapAndSettle(Answer(3)));
    EXPECT_EQ(Stamina(), 2);
    EXPECT_FALSE(Loaded(mp::kResultScene));
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Answer(3)));
    EXPECT_EQ(server->CallsTo("user/minigame/play").size(), 1u);
    // Of the two taps, only the accepted one is paid for: 2 becomes 1.
    EXPECT_EQ(Stamina(), 1);
}

TEST_F(QuizTest, WithoutStaminaTheAnswerIsStillSentAndTheGaugeStaysAtZero) {
    ASSERT_TRUE(OpenQuiz());
    VMS::MiniGameGaugeSet(0);
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Answer(2)));
    EXPECT_EQ(server->CallsTo("user/minigame/play").size(), 1u) << "the answer itself is not gated";
    // The gauge stops at 0 and does not become -1, and no refill panel opens, although the answer
    // is accepted.
    EXPECT_EQ(Stamina(), 0);
    EXPECT_FALSE(RefillOpen());
    EXPECT_TRUE(Loaded(mp::kResultScene));
}

TEST_F(QuizTest, PlayAgainAfterAQuizBringsTheNextQuestion) {
    ASSERT_TRUE(OpenQuiz());
    ASSERT_TRUE(TapAndSettle(Answer(2)));
    ASSERT_TRUE(Loaded(mp::kResultScene));
    flow_test::Driver().Step(2);
    ASSERT_TRUE(TapAndSettle(R(mp::kPlayMore)));
    EXPECT_EQ(flow_test::ActiveName(), mp::kQuizScene);
    // The result scene has to be gone as well, since a new quiz with the old result still loaded
    // would pass the check on the active scene.
    EXPECT_FALSE(Loaded(mp::kResultScene)) << "the quiz opens again in place of the result";
    EXPECT_EQ(TextAt(Q(mp::kQuestionText)), "How many legs has a spider?");
}

}  // namespace
