// The words of a tag line read once answer as the search of the line does.
#include "game/story/TagWords.h"

#include <gtest/gtest.h>

#include <string>

#include "game/story/StageRecord.h"

namespace {

using story::HasTagWord;
using story::TagWords;

TEST(TagWords, AnswersAsTheLineSearch) {
    const char* lines[] = {
        "[ハル 制服 正面 出右 右]",
        "[ハル  出]",
        "[ハル 出]x 右]",
        "[ハル 右",  // no end: the last word stands nowhere
        "[ev file=cg1 hide]",
        "[ハル ]",
        "a b]c d e]",
        "",
        " ",
        "[ハル 顔 voice=v1]",
    };
    const char* words[] = {"出", "右", "出右", "制服", "正面", "x",   "d",   "e",    "hide",    "file=cg1",
                           "顔", "b",  "",     " ",    "出]",  "右 ", "c d", "ハル", "voice=v1"};
    for (const char* line : lines) {
        const TagWords read(line);
        for (const char* word : words)
            EXPECT_EQ(read.Has(word), HasTagWord(line, word)) << "line \"" << line << "\", word \"" << word << "\"";
    }
}

TEST(TagWords, KeepsEveryWordOfALongLine) {
    std::string line = "[ハル";
    for (int n = 0; n < 40; ++n) line += " w" + std::to_string(n);
    line += "]";
    const TagWords read(line);
    ASSERT_EQ(read.size(), 40u);
    EXPECT_TRUE(read.Has("w0"));
    EXPECT_TRUE(read.Has("w39"));
    EXPECT_EQ(read[39], "w39");
    EXPECT_FALSE(read.Has("w40"));
}

}  // namespace
