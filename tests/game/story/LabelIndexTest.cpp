// The label index agrees with reading the script from the top.
#include <gtest/gtest.h>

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
