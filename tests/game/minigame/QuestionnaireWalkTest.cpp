// The questionnaire walk: group order, skipping empty groups, back and next,
// the progress, and the finish body byte for byte, alone and on the wire.
#include <fstream>
#include <sstream>

#include "engine/data/PlayerPrefs.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/events/QuestionnaireWalk.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace {

using events::QuestionnaireWalk;
using ServerRecords::CheckStart;
using ServerRecords::CheckStartQuestion;

// Most of these tests drive the walk as a plain object, with no screen: Answer records a pick for
// the current question, Next and Back move across the four groups, and Body gives the JSON to
// send. The last test takes its questions from the server and posts that body, so the same bytes
// are checked on the wire. The group index runs from 0 for A to 3 for D, and Answer takes an index
// from 0 that is stored as a number from 1.
std::string Golden(const char* name) {
    std::ifstream in(std::string(VELQ_SOURCE_DIR) + "/tests/game/minigame/golden/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a question whose item is its text plus " item" and whose selections are s1, s2 and so on.
// An empty description drops the middle line from the shown text.
CheckStartQuestion Q(const std::string& text, int selections, const std::string& description = "") {
    CheckStartQuestion q;
    q.question = text;
    q.itemDescription = description;
    q.item = text + " item";
    for (int i = 0; i < selections; ++i) q.selections.push_back({std::nullopt, "s" + std::to_string(i + 1)});
    return q;
}

// Takes the size of each group, where 0 makes a group the walk has to skip. Questions are named by
// group and position, such as c0, and have four selections each.
CheckStart Groups(int a, int b, int c, int d) {
    CheckStart s;
    for (int i = 0; i < a; ++i) s.questionA.push_back(Q("a" + std::to_string(i), 4));
    for (int i = 0; i < b; ++i) s.questionB.push_back(Q("b" + std::to_string(i), 4));
    for (int i = 0; i < c; ++i) s.questionC.push_back(Q("c" + std::to_string(i), 4));
    for (int i = 0; i < d; ++i) s.questionD.push_back(Q("d" + std::to_string(i), 4));
    return s;
}

TEST(QuestionnaireWalk, ExampleBodyIsByteExact) {
    QuestionnaireWalk walk(Groups(1, 2, 0, 0), "en", 4);
    walk.Answer(1);
    // Next returns true while there is another question to show. After B's second question it
    // returns false, since C and D are empty. The stored answers are then 2 for A, and 1 and 3 for
    // B.
    EXPECT_TRUE(walk.Next());
    EXPECT_TRUE(walk.Next());  // B's second question
    walk.Answer(2);
    EXPECT_FALSE(walk.Next());
    EXPECT_EQ(walk.Body(), Golden("check_finish_example.json"));
}

TEST(QuestionnaireWalk, EmptyFirstGroupsStartAtCAndBackStays) {
    QuestionnaireWalk walk(Groups(0, 0, 2, 0), "en", 1);
    // Empty leading groups are passed over on construction, so the walk is already at C before any
    // move. Back has nowhere to go from there and changes neither the position nor the count.
    EXPECT_EQ(walk.index_category, 2);
    EXPECT_EQ(walk.index, 0);
    walk.Back();
    EXPECT_EQ(walk.index_category, 2);
    EXPECT_EQ(walk.index, 0);
    EXPECT_EQ(walk.questionCount, 0);
    EXPECT_EQ(walk.QuestionText(), "c0\nc0 item");
}

TEST(QuestionnaireWalk, BackCrossesEmptyGroupsAndResetsAnswers) {
    QuestionnaireWalk walk(Groups(2, 0, 0, 1), "en", 1);
    walk.Answer(3);
    walk.Next();
    walk.Answer(2);
    walk.Next();  // to D, over the empty B and C
    EXPECT_EQ(walk.index_category, 3);
    // From D, Back jumps over the empty C and B to A's last question, which is index 1. Its
    // earlier answer 3 is gone and it reads 1 again.
    walk.Back();
    EXPECT_EQ(walk.index_category, 0);
    EXPECT_EQ(walk.index, 1);
    EXPECT_EQ(walk.CurrentAnswer(), 1);
    walk.Back();
    walk.Next();
    EXPECT_EQ(walk.Answers().answerA, (std::vector<int>{1, 1}));
    // D's question was shown before the walk went back, so it keeps the default 1 it got then.
    EXPECT_EQ(walk.Answers().answerD, (std::vector<int>{1}));
}

TEST(QuestionnaireWalk, ProgressAndUnshownAnswers) {
    QuestionnaireWalk walk(Groups(2, 2, 2, 1), "en", 1);
    // Three steps go from a0 to b1, which leaves three of seven questions behind.
    for (int i = 0; i < 3; ++i) walk.Next();
    EXPECT_FLOAT_EQ(walk.Progress(), 3.0f / 7.0f);
    // A question not yet reached holds 0, which tells it apart from one shown and left on its
    // first answer, 1.
    EXPECT_EQ(walk.Answers().answerC, (std::vector<int>{0, 0}));
    // Four more steps pass b1, c0, c1 and d0, and the last of them ends the walk at a progress of
    // 1.
    for (int i = 0; i < 4; ++i) walk.Next();
    EXPECT_TRUE(walk.Finished());
    EXPECT_FLOAT_EQ(walk.Progress(), 1.0f);
}

TEST(QuestionnaireWalk, AnswerOutsideTheSelectionsIsIgnored) {
    CheckStart s;
    s.questionA.push_back(Q("two", 2, "desc"));
    QuestionnaireWalk walk(s, "en", 1);
    // With two selections the valid indexes are 0 and 1. Index 2 leaves the answer at 1, and index
    // 1 then makes it 2.
    walk.Answer(2);
    EXPECT_EQ(walk.CurrentAnswer(), 1);
    walk.Answer(1);
    EXPECT_EQ(walk.CurrentAnswer(), 2);
    EXPECT_EQ(walk.QuestionText(), "two\ndesc\ntwo item");
}

class QuestionnaireServerTest : public EconomyTest {};

TEST_F(QuestionnaireServerTest, FinishBodyReachesTheServerByteExact) {
    // The resume count is part of the body, so a value left by an earlier run would break the byte
    // comparison.
    engine::PlayerPrefs::DeleteKey("velq_resume_count");
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("category", "A");
    ASSERT_TRUE(Run(MyWebRequest::Post("user/check/start", MyWebRequest::OK, form)));
    VELQMainSystem::eventSystemObj->SetActive(true);
    ASSERT_TRUE(VELQMainSystem::checkStart);
    QuestionnaireWalk walk(*VELQMainSystem::checkStart, Config::GetLanguageCode(),
                           engine::PlayerPrefs::GetInt("velq_resume_count", 1));
    walk.Answer(1);
    // The first Next already ends the walk, because the server gives this player a single question
    // in category A.
    ASSERT_FALSE(walk.Next());
    // The walk's JSON is passed as the raw body in place of a form, which is why the content type
    // is checked as well as the bytes.
    ASSERT_TRUE(Run(MyWebRequest::Post("user/check/finish", MyWebRequest::OK_RETRY, std::nullopt, true, std::nullopt,
                                       walk.Body())));
    VELQMainSystem::eventSystemObj->SetActive(true);
    auto calls = server->CallsTo("user/check/finish");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, Golden("check_finish_mid_story.json"));
    EXPECT_NE(calls[0].contentType.find("application/json"), std::string::npos);
    ASSERT_TRUE(VELQMainSystem::checkFinish);
    EXPECT_EQ(VELQMainSystem::checkFinish->addPoint, 5);
}

}  // namespace
