// Command lines: what is a command line, the parameter dictionary of the
// tokenizer, and its one error.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/investigation/ScenarioParser.h"

namespace {

using Dic = ScenarioParser::Dic;
using std::nullopt;

// A parameter without "=" is stored with nullopt, which compares unequal to any string, so the
// table can tell a bare name from one with a value.
struct LineCase {
    const char* line;
    Dic expected;
};

class ParseLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLine, GivesTheDictionary) {
    const LineCase& c = GetParam();
    EXPECT_EQ(ScenarioParser::GetParseCommand(c.line), c.expected) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLine,
    ::testing::Values(
        LineCase{
            "[toucharea add x=10 y=20 name=a target=b]",
            {{"_command", "toucharea"}, {"add", nullopt}, {"x", "10"}, {"y", "20"}, {"name", "a"}, {"target", "b"}}},
        LineCase{"  [value set name=a data=\"two words\"]  ",
                 {{"_command", "value"}, {"set", nullopt}, {"name", "a"}, {"data", "two words"}}},
        LineCase{R"([m k="say \"hi\""])", {{"_command", "m"}, {"k", "say \"hi\""}}},
        LineCase{R"([m k=a\nb])", {{"_command", "m"}, {"k", "a\nb"}}},
        LineCase{R"([m k=a\rb])", {{"_command", "m"}, {"k", "a\rb"}}},
        LineCase{R"([m k=a\tb])", {{"_command", "m"}, {"k", "a\\tb"}}},
        LineCase{R"([m k=a\\b])", {{"_command", "m"}, {"k", "a\\b"}}},
        LineCase{R"([m k="a\ b"])", {{"_command", "m"}, {"k", "a b"}}},
        // An escape cannot open an unquoted value; inside quotes it can.
        LineCase{R"([m k=\nb])", {{"_command", "m"}, {"k", "\\nb"}}},
        LineCase{R"([m k="\nb"])", {{"_command", "m"}, {"k", "\nb"}}},
        // Empty values leave their key out; a space after "=" starts the value.
        LineCase{R"([m k="" j=1])", {{"_command", "m"}, {"j", "1"}}},
        LineCase{"[m j=1 k=]", {{"_command", "m"}, {"j", "1"}}}, LineCase{"[m k= x]", {{"_command", "m"}, {"k", " x"}}},
        // An unclosed quote loses its value.
        LineCase{R"([m j=1 k="open])", {{"_command", "m"}, {"j", "1"}}},
        // Later parameters replace earlier ones, bare or not.
        LineCase{"[m on on=1]", {{"_command", "m"}, {"on", "1"}}},
        LineCase{"[m on=1 on]", {{"_command", "m"}, {"on", nullopt}}},
        LineCase{"[m _command=other]", {{"_command", "other"}}},
        LineCase{"[m  a]", {{"_command", "m"}, {"a", nullopt}}}, LineCase{"[]", {{"_command", ""}}},
        LineCase{"[ name ]", {{"_command", "name"}}},
        LineCase{"[名前 場所=\"書斎 の 机\"]", {{"_command", "名前"}, {"場所", "書斎 の 机"}}}));

// Blanks around the brackets are allowed, but any other text outside them makes the line plain
// text. Empty brackets still count as a command line.
TEST(ScenarioParser, RecognisesCommandLines) {
    struct Case {
        const char* line;
        bool command;
    };
    const Case cases[] = {
        {"[a b]", true}, {" \t[a b] \r", true}, {"[]", true},          {"[  ]", true},
        {"[a b", false}, {"x [a b]", false},    {"[a b] x", false},    {"[", false},
        {"]", false},    {"", false},           {"plain text", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ScenarioParser::IsCommandFomatLine(c.line), c.command) << c.line;
    // Blanks go both outside and just inside the brackets, while those between words stay. Without
    // a closing bracket the text comes back unchanged.
    EXPECT_EQ(ScenarioParser::TrimBlace("  [ a b ]  "), "a b");
    EXPECT_EQ(ScenarioParser::TrimBlace("[a"), "[a");
}

TEST(ScenarioParser, EqualWithoutKeyStopsAndIsLogged) {
    engine::Log::SetQuiet(true);
    // The log is emptied before each case, so a message from an earlier case cannot satisfy the
    // next check.
    engine::Log::ClearRecent();
    // Parsing stops at the bad sign, so the valid a=b after it is lost as well. The index counts
    // from the start of the parameters, after the command name, and is 0 here.
    EXPECT_EQ(ScenarioParser::GetParseCommand("[m =x a=b]"), (Dic{{"_command", "m"}}));
    EXPECT_TRUE(engine::Log::Contains("invalid equal :=x a=b  index=0"));

    engine::Log::ClearRecent();
    // What was read before the error stays in the dictionary. In "a=1 =2 c=3" the second "="
    // stands at index 4.
    EXPECT_EQ(ScenarioParser::GetParseCommand("[m a=1 =2 c=3]"), (Dic{{"_command", "m"}, {"a", "1"}}));
    EXPECT_TRUE(engine::Log::Contains("invalid equal :a=1 =2 c=3  index=4"));

    // Positions count UTF-16 units.
    engine::Log::ClearRecent();
    Dic dic;
    // Each of the two Japanese characters counts as one unit, which puts the second "=" at 5;
    // counted in UTF-8 bytes it would be at 9. The return value is false only for the line with
    // the error.
    EXPECT_FALSE(ScenarioParser::GetParseParam("名前=x =y", dic));
    EXPECT_TRUE(engine::Log::Contains("index=5"));
    EXPECT_TRUE(ScenarioParser::GetParseParam("k=v", dic));
}

TEST(ScenarioParser, ReadersOfTheDictionary) {
    const Dic dic = ScenarioParser::GetParseCommand("[cmd flag k=v]");
    EXPECT_EQ(ScenarioParser::GetCommandName(dic), "cmd");
    EXPECT_EQ(ScenarioParser::GetData(dic, "k"), "v");
    // A bare flag and a missing key both read as an empty string, so a caller who must tell them
    // apart has to look in the dictionary itself.
    EXPECT_EQ(ScenarioParser::GetData(dic, "flag"), "");
    EXPECT_EQ(ScenarioParser::GetData(dic, "none"), "");
    EXPECT_EQ(ScenarioParser::GetCommandName(Dic{}), "");
}

// The lines mix open quotes, escapes right before the closing bracket, stray equal signs and bytes
// that are not valid UTF-8. Only the presence of a command entry is required; the remaining
// content is left open.
TEST(ScenarioParser, MalformedLinesNeverBreakTheReader) {
    engine::Log::SetQuiet(true);
    const char* lines[] = {"[\"]",      "[a \\]",      "[a b=\"]",          "[a ==]",    "[a b=\\",
                           "[a \"=\"]", "[a b=c\\\"]", "[a \xff\xfe=\x80]", "[ = = = ]", "[a b=\"\\\\\\\"\" c]"};
    for (const char* line : lines) {
        Dic dic = ScenarioParser::GetParseCommand(line);
        EXPECT_EQ(dic.count("_command"), 1u) << line;
    }
}

}  // namespace
