// The stress-check screens keep every text and control between the kept
// header and footer: the top with its history, the questionnaire with its
// previous and next buttons, and the result.
#include "tests/game/album/BetweenBars.h"
#include "tests/game/minigame/StressCheckTestSupport.h"

namespace {

using namespace stresscheck_test;

// Each test brings up a real stress-check screen and asks the shared bar helper which of its parts
// lie under the header or footer. An empty list is a pass, and a failure prints the parts that
// were found. The screens are checked one at a time, as they become active.
class StressCheckBarsTest : public StressCheckTest {
protected:
    static std::vector<std::string> Under(const std::string& path) {
        // A missing object gives a list with its path in it. An empty list would look like a
        // screen with nothing under the bars.
        engine::GameObject* go = Find(path);
        return go ? bars_test::UnderTheBars(go) : std::vector<std::string>{"<no " + path + ">"};
    }
};

TEST_F(StressCheckBarsTest, TheTopAndItsHistoryLieBetweenTheBars) {
    // The history entry is set before the top opens, so that the pop-up has a row to lay out.
    WithPlayer([](json& p) {
        p["checkGet"] = {
            {"history",
             json::array(
                 {{{"id", 3}, {"date", "2021-12-25 23:59:59"}, {"memo", "a memo"}, {"all", {{"comment", "Fine."}}}}})}};
    });
    ASSERT_TRUE(OpenTop());
    EXPECT_EQ(Under(sp::kTopCanvas), std::vector<std::string>{});
    ASSERT_TRUE(TapAndSettle(T(sp::kHistoryButton)));
    ASSERT_TRUE(Shown(T(sp::kHistoryPOP)));
    EXPECT_EQ(Under(T(sp::kHistoryPOP)), std::vector<std::string>{});
}

TEST_F(StressCheckBarsTest, EveryQuestionAndTheResultLieBetweenTheBars) {
    ASSERT_TRUE(StartCheck(3));
    // A full check asks six questions: two in A, one in B, two in C and one in D. The sixth Next
    // leaves the main scene, so the scene check at the start of a pass also catches a walk that
    // ends early.
    for (int question = 0; question < 6; ++question) {
        SCOPED_TRACE(question);
        ASSERT_EQ(flow_test::ActiveName(), sp::kMainScene);
        EXPECT_EQ(Under(sp::kMainCanvas), std::vector<std::string>{});
        EXPECT_TRUE(bars_test::BetweenBars(Find(M(sp::kNext))));
        EXPECT_TRUE(bars_test::BetweenBars(Find(M(sp::kBack))));
        ASSERT_TRUE(TapAndSettle(M(sp::kNext)));
    }
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == sp::kResultScene; }));
    EXPECT_EQ(Under(sp::kResultCanvas), std::vector<std::string>{});
}

}  // namespace
