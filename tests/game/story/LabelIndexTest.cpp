// The label index agrees with reading the script from the top.
#include <gtest/gtest.h>

#include <random>

#include "engine/data/Encoding.h"
#include "game/story/ScriptText.h"

using story::LabelIndex;
using story::ScriptReader;

namespace {

// Reads from the top as the interpreter did: the first non-empty line whose
// part before "|" is the label; its line number and the reader's position.
std::optional<LabelIndex::Place> Scan(const std::string& text, const std::string& label) {
    ScriptReader reader(text);
    int line = 0;
    while (auto next = reader.ReadLine()) {
        ++line;
        if (story::TrimStart(*next).empty()) continue;
        if (next->substr(0, next->find('|')) == label) return LabelIndex::Place{reader.position(), line};
    }
    return std::nullopt;
}

int Lines(const std::string& text) {
    ScriptReader reader(text);
    int n = 0;
    while (reader.ReadLine()) ++n;
    return n;
}

}  // namespace

TEST(LabelIndex, AgreesWithTheReadFromTheTop) {
    const std::string texts[] = {
        "",
        "*a",
        "*a\n",
        "text\n*a|comment\nmore\n*b\n*a\nlast",
        "\r\n*a\r\n\r\n*b\rtext\r*c|x|y\n",
        " *a\n*a \n*a\n",
        "\n\n\n*a\n\n",
    };
    for (const auto& text : texts) {
        LabelIndex index(text);
        EXPECT_EQ(index.lineCount(), Lines(text)) << text;
        for (const char* label : {"*a", "*b", "*c", "*a ", "*", "*missing"}) {
            auto want = Scan(text, label);
            auto got = index.Find(label);
            ASSERT_EQ(got.has_value(), want.has_value()) << text << " / " << label;
            if (!want) continue;
            EXPECT_EQ(got->line, want->line) << text << " / " << label;
            EXPECT_EQ(got->after, want->after) << text << " / " << label;
        }
    }
}

// The look a few label lines ahead gives the first label from the top, from
// every place in the text, duplicates and far labels included.
TEST(LabelIndex, LookingAheadFirstAgreesWithTheTable) {
    std::string longText;
    for (int n = 0; n < 40; ++n) longText += "*l" + std::to_string(n) + "\ntext\n";
    const std::string texts[] = {
        "*a\ntext\n*b|x\n*a\n*c\n",
        "*b\n*a\n*b\n*a\n",  // written twice: the first counts even when the second is near
        "\r\n*a\r\n*b\r*a\n",
        longText + "*l3\n*end\n",
    };
    for (const auto& text : texts) {
        LabelIndex index(text);
        for (const char* label : {"*a", "*b", "*c", "*l0", "*l3", "*l39", "*end", "*missing", "*"}) {
            const auto want = index.Find(label);
            for (size_t from = 0; from <= text.size(); ++from) {
                const auto got = index.FindNear(text, label, from);
                ASSERT_EQ(got.has_value(), want.has_value()) << label << " from " << from;
                if (!want) continue;
                ASSERT_EQ(got->line, want->line) << label << " from " << from;
                ASSERT_EQ(got->after, want->after) << label << " from " << from;
            }
        }
    }
    // Another text than the index's: the table answers.
    LabelIndex index("*a\n*b\n");
    EXPECT_EQ(index.FindNear("*b\n*a\n*c\n", "*a", 0)->line, 1);
}

TEST(LabelIndex, KnowsWhetherALineEndsInACarriageReturn) {
    EXPECT_FALSE(LabelIndex("*a\ntext\n").hasCarriageReturns());
    EXPECT_FALSE(LabelIndex("").hasCarriageReturns());
    EXPECT_TRUE(LabelIndex("*a\r\ntext").hasCarriageReturns());
    EXPECT_TRUE(LabelIndex("*a\ntext\rmore").hasCarriageReturns());
}

TEST(ScriptUtf8, AgreesWithTheEngineCheck) {
    const std::string cases[] = {
        "",
        "plain",
        "日本語のテキスト",
        "\xC3\xA9",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF0\x9F\x98\x80",
        "\xE3\x81",
        "abc\xFF",
        "\x80",
        "12345678\xE3\x81\x82",
        "1234567\xE3\x81\x82z",
    };
    for (const auto& c : cases) EXPECT_EQ(story::IsValidScriptUtf8(c), engine::Encoding::IsValidUtf8(c)) << c;
    // Random bytes weighted toward multi-byte leads and continuations.
    std::mt19937 random(7);
    const unsigned char pool[] = {'a',  '\n', 0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xDF,
                                  0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) s += static_cast<char>(pool[random() % sizeof pool]);
        ASSERT_EQ(story::IsValidScriptUtf8(s), engine::Encoding::IsValidUtf8(s)) << round;
    }
}
