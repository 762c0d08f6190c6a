// The stress-check result screen: the comments of the reply, the
// disclaimer once per device, the heart message for each reply, and the
// memo sent for this result on each press.
#include "engine/ui/InputField.h"
#include "tests/game/minigame/StressCheckTestSupport.h"

namespace {

using namespace stresscheck_test;

// The tests complete a check through the questionnaire, so the result shown is one the server
// made, and then look at the result text, the dialogs and the memo posts. The fixture records each
// dialog it answers in seenDialogs, which is compared in order with what a case expects. Whether
// the disclaimer appears depends on a device preference, and the heart message on the incentive
// set for the player before the check starts.
const std::string kDisclaimer =
    "・当アプリのストレスチェックを実施したことで、法令で定められているストレスチェックを行ったことにはなりません。"
    "\n・当ストレスチェックは診断ではございません。お客様の判断で必要に応じて専門の医療機関を受診ください。";

class StressCheckResultScreenTest : public StressCheckTest {
protected:
    // Finishes a check of a category for real, so the result comes from the server.
    bool Finish(int category) {
        if (!StartCheck(category)) return false;
        // Leaves every question on its first answer and presses Next until the main scene is gone,
        // so it works for any number of questions.
        while (flow_test::ActiveName() == sp::kMainScene)
            if (!TapAndSettle(M(sp::kNext))) return false;
        // Between two dialogs there may be a moment with none shown, so a closed dialog alone does
        // not prove that the last one has come. The count of seen dialogs covers that gap.
        return StepUntil([this] {
            return flow_test::ActiveName() == sp::kResultScene && !MyDialog::Instance()->GetShowDialog() &&
                   seenDialogs.size() >= expectedDialogs;
        });
    }
    // Must be set before Finish is called. At 0 the wait does not depend on how many dialogs were
    // seen.
    size_t expectedDialogs = 0;
};

struct HeartCase {
    const char* name;
    bool firstOnDevice;
    bool offered;  // the category pays hearts this time
    std::vector<std::string> dialogs;
};

class HeartMessageTest : public StressCheckResultScreenTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(HeartMessageTest, DialogsAfterTheResult) {
    const HeartCase& c = GetParam();
    // A stored 0 stands for a device that has not seen the disclaimer, and 1 for one that has. The
    // value must be 1 afterwards in all four cases.
    engine::PlayerPrefs::SetInt("velq_mental_alert", c.firstOnDevice ? 0 : 1);
    WithPlayer([&](json& p) {
        // "B" is the group that Finish(1) runs, so the offer applies to this very check.
        p["checkIncentive"] = {{"incentiveAvailable", c.offered ? json::array({"B"}) : json::array()},
                               {"playCount", {{"A", 0}, {"B", 0}, {"C", 0}, {"all", 0}}}};
    });
    expectedDialogs = c.dialogs.size();
    ASSERT_TRUE(Finish(1));
    // Finish accepts more dialogs than expected, so these extra frames let a surplus one appear
    // before the exact comparison.
    flow_test::Driver().Step(10);
    EXPECT_EQ(seenDialogs, c.dialogs);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("velq_mental_alert", 0), 1);
    EXPECT_EQ(TextAt(Res(sp::kResultText)), "B: low\n");
    EXPECT_TRUE(flow_test::InputActive());
}

const std::string kHearts = "ストレスチェックの実施によりハートを5個獲得しました";

// When both dialogs are due, the disclaimer comes before the heart message. The case names become
// part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bands, HeartMessageTest,
                         ::testing::Values(HeartCase{"FirstWithHearts", true, true, {kDisclaimer, kHearts}},
                                           HeartCase{"FirstWithoutHearts", true, false, {kDisclaimer}},
                                           HeartCase{"LaterWithHearts", false, true, {kHearts}},
                                           HeartCase{"LaterWithoutHearts", false, false, {}}),
                         [](const ::testing::TestParamInfo<HeartCase>& info) { return std::string(info.param.name); });

TEST_F(StressCheckResultScreenTest, AnAllCheckShowsEveryGroupThenTheOverallLine) {
    ASSERT_TRUE(Finish(3));
    // Each group's comment carries its letter and the overall one does not, which is why the last
    // line is a bare "low".
    EXPECT_EQ(TextAt(Res(sp::kResultText)), "A: low\nB: low\nC: low\nD: low\nlow\n");
    ASSERT_TRUE(VMS::checkFinish && VMS::checkFinish->all);
    SaveFrame("stress-result");
}

TEST_F(StressCheckResultScreenTest, EachSendPostsTheMemoForThisResult) {
    ASSERT_TRUE(Finish(0));
    // The id comes from the server's reply, and both memo posts must carry it.
    const int id = *VMS::checkFinish->id;
    auto* editor = engine::HeadlessDriver::Get<engine::InputField>(Res(sp::kResultEditor));
    ASSERT_NE(editor, nullptr);
    editor->set_text("tired after work");
    EXPECT_EQ(TextAt(Res(sp::kResultMemo)), "tired after work");
    server->ClearCalls();
    ASSERT_TRUE(TapAndSettle(Res(sp::kResultSend)));
    ASSERT_TRUE(TapAndSettle(Res(sp::kResultSend)));
    // The second tap can settle before its post has been counted, so the test waits for two calls.
    // Both must hold the same text, which also shows that sending does not empty the editor.
    ASSERT_TRUE(StepUntil([this] { return server->CallsTo("user/check/memo/add").size() == 2; }));
    for (const auto& call : server->CallsTo("user/check/memo/add")) {
        EXPECT_EQ(call.Field("memo"), "tired after work");
        EXPECT_EQ(call.Field("id"), std::to_string(id));
    }
}

}  // namespace
