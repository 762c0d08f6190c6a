// Conditions as a table over fixed variables: precedence, comparisons of
// numbers and texts, unknown names, and malformed formulas with their logs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/investigation/ConditionParser.h"

namespace {

// Covers the kinds of value a name can have: a number, a text, no value at all (v), a leading zero
// (z) and surrounding spaces (s). Names missing here, such as c, d, x and y, stand for themselves
// as texts.
const ConditionParser::Variables kVars = {{"a", "1"},          {"b", "x"},  {"n", "5"},
                                          {"v", std::nullopt}, {"z", "07"}, {"s", " 1 "}};

// The result is the expected value even for a malformed formula, since Eval returns one in every
// case.
struct Case {
    const char* formula;
    bool result;
};

class Condition : public ::testing::TestWithParam<Case> {};

// Logging is quiet because the malformed rows write error lines on purpose.
TEST_P(Condition, Evaluates) {
    engine::Log::SetQuiet(true);
    EXPECT_EQ(ConditionParser::Eval(GetParam().formula, kVars), GetParam().result) << GetParam().formula;
}

// A comparison yields 1 or 0 for the next one: 1<2<3 becomes 1<3, true, while 3>2>1 becomes 1>1,
// false. A text against a number counts as 0, so b>=0 holds and b>0 does not, but c==d compares
// two texts and fails. An operator left without a right side is dropped, so a== keeps the value of
// a and is true.
INSTANTIATE_TEST_SUITE_P(Formulas, Condition,
                         ::testing::Values(
                             // A bare operand is true exactly when it is the integer 1.
                             Case{"a", true}, Case{"n", false}, Case{"(n)>3", true}, Case{"", false}, Case{"()", false},
                             Case{"s", true}, Case{"2", false},
                             // Written forms; spaces go.
                             Case{"a==1", true}, Case{"a=1", true}, Case{"a = 1", true}, Case{"a=>1", true},
                             Case{"1<=a", true}, Case{"a>=1", true}, Case{"a=<1", true}, Case{"a<>1", false},
                             Case{"a><1", false}, Case{"a!=1", false}, Case{"n>4", true}, Case{"n<5", false},
                             // Texts compare as texts when both sides are texts, else as 0.
                             Case{"b==x", true}, Case{"b==y", false}, Case{"b!=y", true}, Case{"b>0", false},
                             Case{"b>=0", true}, Case{"c==0", true}, Case{"c==d", false}, Case{"c==c", true},
                             Case{"v==0", true}, Case{"z==7", true},
                             // Chains reduce from the left.
                             Case{"1<2<3", true}, Case{"3>2>1", false}, Case{"a==1==1", true},
                             // Comparisons before And before Or; groups override.
                             Case{"a==1&&b==x", true}, Case{"a==2||b==x", true}, Case{"a==2&&b==x||n==5", true},
                             Case{"a==2&&(b==x||n==5)", false}, Case{"(a==2||b==x)&&n==5", true}, Case{"((a))", true},
                             Case{"(a==1)&&((n==5)||(b==y))", true}, Case{"a||v", true}, Case{"v||v", false},
                             // Malformed: logged, a value all the same.
                             Case{"!a", false}, Case{"a==", true}, Case{"a&&", true}, Case{"a&&b&&", false},
                             Case{"a===1", false}, Case{"a&1", false}, Case{"a|1", false}, Case{"&&a==1", false},
                             Case{"a==1==", false}, Case{"a)", true}, Case{"(a", true}, Case{"a))&&(b==x", true},
                             Case{"#", false}, Case{"==", false}, Case{"a b", false}));

// Checks the log only; the returned values are ignored here. One formula may write several lines,
// so !a appears twice, once for each line expected of it.
TEST(ConditionParser, MalformedFormulasSayWhatWentWrong) {
    engine::Log::SetQuiet(true);
    struct Expect {
        const char* formula;
        const char* line;
    };
    const Expect cases[] = {
        {"!a", "GetOperator: invalid operator! !"},
        {"!a", "LexicalAnalysis is error : !a"},
        {"a==", "Eval error: operator is surplus. Equal"},
        {"a&&", "Eval error: operator is surplus. And"},
        {"a&&b&&", "Eval error: operator is surplus. And"},
        {"a==1==", "Eval error: values node is not enough! a==1== :: op = Equal"},
        {"||a&&b", "Eval error: node is syntax error. :||a&&b"},
    };
    for (const Expect& c : cases) {
        // Without this a line from an earlier formula could satisfy the check: a&& and a&&b&&
        // expect the same text.
        engine::Log::ClearRecent();
        ConditionParser::Eval(c.formula, kVars);
        EXPECT_TRUE(engine::Log::Contains(c.line)) << c.formula << " -> " << c.line;
    }
}

// Extreme depth must end in false instead of exhausting the stack, while 20 matched levels still
// evaluate normally. The exact limit is not fixed by this test. The last formula does the same for
// a long run of closing brackets.
TEST(ConditionParser, RunawayNestingIsRefusedWithoutHarm) {
    engine::Log::SetQuiet(true);
    EXPECT_FALSE(ConditionParser::Eval(std::string(100000, '(') + "a", kVars));
    EXPECT_TRUE(ConditionParser::Eval(std::string(20, '(') + "a" + std::string(20, ')'), kVars));
    EXPECT_FALSE(ConditionParser::Eval(std::string(5000, ')') + "x&&", kVars));
}

// Each group becomes a child node and leaves a # in its parent's formula, the first # standing for
// the first child. Here (a) and ((b)||c) give #&&# at the root, and the second child, #||c, holds
// b as its own child.
TEST(ConditionParser, GroupsTreeKeepsTheOrderTheyOpen) {
    auto root = ConditionParser::Parse("(a)&&((b)||c)");
    EXPECT_EQ(root->formula, "#&&#");
    ASSERT_EQ(root->childs.size(), 2u);
    EXPECT_EQ(root->childs[0]->formula, "a");
    EXPECT_EQ(root->childs[1]->formula, "#||c");
    // The link upwards must point at the very node that owns the child, not at the root.
    EXPECT_EQ(root->childs[1]->childs[0]->parent(), root->childs[1].get());
}

}  // namespace
