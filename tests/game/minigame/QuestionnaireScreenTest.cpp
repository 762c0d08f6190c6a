// The questionnaire screen against the server: the questions of the chosen
// category one by one, the answer buttons a question has, the progress,
// and the finish body byte for byte on the wire.
#include <fstream>
#include <sstream>

#include "game/core/widgets/Gauges.h"
#include "game/events/StressCheckMain.h"
#include "tests/game/minigame/StressCheckTestSupport.h"

namespace {

using namespace stresscheck_test;

// These tests walk the questionnaire by tapping its real buttons and then compare the JSON body
// the server received, either with a stored file or with an inline string. StartCheck picks what
// is asked: 1 and 2 start at groups B and C, and 3 runs through A to D. Each Next moves on one
// question, and the Next on the last question posts the finish and leads to the result scene.
// Answer buttons count from 0, while the answers in the body count from 1.
std::string Golden(const char* name) {
    // Binary mode keeps line endings as stored, which a byte comparison needs. A file that cannot
    // be opened gives an empty string, so the comparison fails instead of the read.
    std::ifstream in(std::string(VELQ_SOURCE_DIR) + "/tests/game/minigame/golden/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class QuestionnaireScreenTest : public StressCheckTest {
protected:
    static StressCheckMain* Screen() {
        engine::GameObject* go = engine::GameObject::Find("StressCheckMain");
        return go ? go->GetComponent<StressCheckMain>() : nullptr;
    }
    // Returns -1 when the mask is not found, a value no real progress can equal.
    static float Gauge() {
        engine::GameObject* go = Find(M(std::string(sp::kGauge) + "/Mask"));
        return go ? go->GetComponent<GaugeMaskScript>()->value : -1;
    }
    bool Next() { return TapAndSettle(M(sp::kNext)); }
};

TEST_F(QuestionnaireScreenTest, AllFourGroupsAreWalkedAndSentAsOneBody) {
    ASSERT_TRUE(StartCheck(3));
    // A1 has a description, so its text is three lines; A2 below has none, and its middle line is
    // left out.
    EXPECT_EQ(TextAt(M(sp::kQuestion)), "A1\nOver the last month\nA1?");
    for (int i = 0; i < sp::kAnswerCount; ++i) EXPECT_EQ(Shown(AnswerButton(i)), i < 3) << i;
    EXPECT_EQ(TextAt(AnswerButton(2) + "/Text"), "A1 3");
    EXPECT_TRUE(Shown(AnswerButton(0) + "/Selected")) << "a question starts on its first answer";
    SaveFrame("stress-question");
    ASSERT_TRUE(TapAndSettle(AnswerButton(2)));
    EXPECT_TRUE(Shown(AnswerButton(2) + "/Selected"));
    EXPECT_FALSE(Shown(AnswerButton(0) + "/Selected"));
    ASSERT_TRUE(Next());
    EXPECT_EQ(TextAt(M(sp::kQuestion)), "A2\nA2?");
    for (int i = 0; i < sp::kAnswerCount; ++i) EXPECT_EQ(Shown(AnswerButton(i)), i < 2) << i;
    ASSERT_TRUE(Next());  // B1 keeps its first answer
    ASSERT_TRUE(Next());
    ASSERT_TRUE(TapAndSettle(AnswerButton(3)));  // C1
    ASSERT_TRUE(Next());
    flow_test::Driver().Step();
    // Four of six questions are behind: A1, A2, B1 and C1. C2 is on screen and not yet counted.
    EXPECT_FLOAT_EQ(Gauge(), 4.0f / 6.0f);
    ASSERT_TRUE(Next());  // C2, then D1
    ASSERT_TRUE(TapAndSettle(AnswerButton(1)));
    server->ClearCalls();
    ASSERT_TRUE(Next());
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == sp::kResultScene; }));
    ASSERT_EQ(server->CallsTo("user/check/finish").size(), 1u);
    const auto call = server->CallsTo("user/check/finish")[0];
    // The picks made above are third and first for A, first for B, fourth and first for C, and
    // second for D.
    EXPECT_EQ(call.body, Golden("check_finish_all.json"));
    EXPECT_NE(call.contentType.find("application/json"), std::string::npos);
}

TEST_F(QuestionnaireScreenTest, OneCategoryStartsAtItsGroupAndBackStaysOnTheFirstQuestion) {
    ASSERT_TRUE(StartCheck(2));
    EXPECT_EQ(TextAt(M(sp::kQuestion)), "C1\nC1?");
    ASSERT_TRUE(TapAndSettle(M(sp::kBack)));
    EXPECT_EQ(TextAt(M(sp::kQuestion)), "C1\nC1?");
    ASSERT_TRUE(TapAndSettle(AnswerButton(2)));
    ASSERT_TRUE(Next());
    ASSERT_TRUE(TapAndSettle(AnswerButton(3)));
    // C1 was set to its third answer and C2 to its fourth. Going back puts C1 on its first answer
    // again, and going forward does the same for C2, so the body ends up with [1,1] and not [3,4].
    ASSERT_TRUE(TapAndSettle(M(sp::kBack)));
    EXPECT_TRUE(Shown(AnswerButton(0) + "/Selected")) << "coming back resets the answer";
    ASSERT_TRUE(Next());
    ASSERT_TRUE(Next());
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == sp::kResultScene; }));
    // Groups that were not asked are still sent, as empty arrays.
    EXPECT_EQ(server->CallsTo("user/check/finish").back().body,
              R"({"lang":"ja","answerA":[],"answerB":[],"answerC":[1,1],"answerD":[],"resumeCount":4})");
}

TEST_F(QuestionnaireScreenTest, AFailedFinishIsToldAndSentAgain) {
    ASSERT_TRUE(StartCheck(1));
    // The fault is limited to one use and to this path, so the first finish fails and the second
    // gets through.
    server->FailNext(velq::testing::Fault::Http500(), 1, "user/check/finish");
    ASSERT_TRUE(Next());
    ASSERT_TRUE(StepUntil([] { return flow_test::ActiveName() == sp::kResultScene; }));
    // One failed post and one repeat make two calls, with a single dialog between them.
    EXPECT_EQ(server->CallsTo("user/check/finish").size(), 2u);
    EXPECT_EQ(seenDialogs.size(), 1u);
    ASSERT_TRUE(VMS::checkFinish);
    EXPECT_EQ(VMS::checkFinish->B->comment, "B: low");
}

}  // namespace
