// The words of a tag line read once answer as the search of the line does.
#include "game/story/TagWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/story/ScriptText.h"
#include "game/story/StageRecord.h"

namespace {

using story::HasTagWord;
using story::TagOpens;
using story::TagWords;

// A line of many "[": past the places kept, the tests search the line.
std::string ManyOpens() {
    // The loop writes twelve tags, "[x0]" to "[x11]", and the return adds two more, so the line
    // has fourteen "[". The tags for "ev" and "主人公" come last, so finding them takes a reader that
    // goes on after the first twelve.
    std::string line;
    for (int n = 0; n < 12; ++n) line += "[x" + std::to_string(n) + "] ";
    return line + "[ev file=a] [主人公]";
}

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
    // Besides plain words the list has some that no split at spaces would give: "出]", "右 ", "c d",
    // the single space and the empty word. The two readers must agree on these as well, whether
    // the answer is yes or no.
    const char* words[] = {"出", "右", "出右", "制服", "正面", "x",   "d",   "e",    "hide",    "file=cg1",
                           "顔", "b",  "",     " ",    "出]",  "右 ", "c d", "ハル", "voice=v1"};
    for (const char* line : lines) {
        const TagWords read(line);
        for (const char* word : words)
            EXPECT_EQ(read.Has(word), HasTagWord(line, word)) << "line \"" << line << "\", word \"" << word << "\"";
    }
}

TEST(TagWords, KeepsEveryWordOfALongLine) {
    // The line has 41 pieces, but the size expected below is 40: the name right after "[" is not
    // counted as a word. That puts "w0" at index 0 and "w39" at index 39.
    std::string line = "[ハル";
    for (int n = 0; n < 40; ++n) line += " w" + std::to_string(n);
    line += "]";
    const TagWords read(line);
    // This has to stop the test when it fails, since read[39] below needs forty words.
    ASSERT_EQ(read.size(), 40u);
    EXPECT_TRUE(read.Has("w0"));
    EXPECT_TRUE(read.Has("w39"));
    EXPECT_EQ(read[39], "w39");
    EXPECT_FALSE(read.Has("w40"));
}

TEST(TagOpens, AnswersAsTheLineSearch) {
    const std::string lines[] = {
        "[ev file=cg1 time=800]",
        "[evfile=x][ev]",
        "[ハル 制服 出右 voice=v1]",
        "[se file=a]x[cutin layer=1 file=b]",
        "[",
        "",
        "text [bg file=room]",
        "[ハル nextvoice=v2]",
        " voice",
        "[a voicevoice=1]",
        "[主人公]は[主人公苗字]",
        "[主人公x] [主人公氏名]",
        "[主人公",
        ManyOpens(),
    };
    // Keywords start with "[", with a space, or with neither, so that each kind is compared with
    // the plain search. "[ef " is in none of the lines, "[x11]" only in the one from ManyOpens,
    // and the empty keyword is found in every line, the empty one included.
    const char* keywords[] = {"[ev",    "[evf",       "[ef ",  "[cutin ", "[se", "[bg",   "[",       "[ハル", "[ミナ",
                              " voice", " nextvoice", "voice", " ",       "x",   "[x11]", "[主人公", " file", ""};
    const char* names[] = {"ev", "ハル", "主人公", "x1", "x11", "", "bg", "cutin layer"};
    for (const std::string& line : lines) {
        const TagOpens opens(line);
        for (const char* k : keywords) {
            EXPECT_EQ(opens.Has(line, k), line.find(k) != std::string::npos) << line << " / " << k;
            EXPECT_EQ(story::ContainsSpaced(line, k), line.find(k) != std::string::npos) << line << " / " << k;
        }
        // Names come without their "[" and match as prefixes: "x1" is found at "[x10]" and "ev" at
        // "[evfile=x]". The empty name is found wherever the line has a "[".
        for (const char* name : names)
            EXPECT_EQ(opens.Opens(line, name), line.find("[" + std::string(name)) != std::string::npos)
                << line << " / " << name;
        EXPECT_EQ(story::HoldsPlayerName(line, opens), story::CheckTextInPlayerName(line)) << line;
    }
}

TEST(TagOpens, ComparesInPlaceAsTheLineDoes) {
    // Position 1 is the byte after the "[". In UTF-8 each of these kana takes three bytes, so the
    // names compared are six bytes long or more.
    EXPECT_TRUE(story::SameAt("[ハル 出]", 1, "ハル"));
    EXPECT_FALSE(story::SameAt("[ハルカ]", 1, "ハル出"));
    EXPECT_FALSE(story::SameAt("[ハ", 1, "ハル"));  // the line ends first
    // Position 3 is the end of "abc", where the empty text still matches. Position 4 lies past the
    // end, where even the empty text must not.
    EXPECT_TRUE(story::SameAt("abc", 3, ""));
    EXPECT_FALSE(story::SameAt("abc", 4, ""));
    EXPECT_TRUE(story::SameAt("abcdefgh", 2, "cdefgh"));
    EXPECT_FALSE(story::SameAt("abcdefgh", 2, "cdefgx"));
}

// Every reader of the spaces found once gives what the reader of the whole line gives.
TEST(TagKeys, AnswersAsTheLineReaders) {
    // Twenty words stand between the tag's name and its attributes, so "file", "time" and "stop"
    // are found only after many spaces.
    std::string many = "[ev";
    for (int n = 0; n < 20; ++n) many += " w" + std::to_string(n);
    const std::string lines[] = {
        "[ev file=cg1 time=800]",
        "[se file=\"a b\" channel=2]",
        "[lse storage=rain channel=x]",
        "[seladd text=\"a target=*x\" target=*up1]",
        "[seladd text=\"Up\" target=*up1]",
        "[bgm file=a=b]",
        "[bgm file=]",
        "[bgm file]",
        "[ハル voice=v1 time= 12 ]",
        "[ev  file=x]",
        "[icon show file=\"\" xpos=-3]",
        "[a file=x@=@y]",
        "[a filename=x file=y]",
        " file=a",
        "file=a",
        "",
        " ",
        "[ハル 出 stop]",
        "[x stop  ]",
        "[ム file=ムtime=1 ムx ム]",  // "ム" holds the byte 0xA0, a space with its high bit set
        many + " file=z time=4 stop]",
    };
    const char* keys[] = {"file",  "storage", "target=", "channel", "time", "voice", "xpos", "w19",
                          "w3 w4", " file",   "",        "filen",   "=",    "stop",  "x",    "ev"};
    const char* words[] = {"stop", "出", "", " ", "w19", "file=z", "x stop", "ハル", "show", "a"};
    for (const std::string& line : lines) {
        const story::TagKeys read(line);
        for (const char* key : keys) {
            const std::string k = key;
            // A key matches as a prefix after a space, so "filen" is found in "[a filename=x
            // file=y]", while "file" at the very start of a line is not.
            EXPECT_EQ(read.Has(k), line.find(" " + k) != std::string::npos) << line << " / " << k;
            EXPECT_EQ(read.Plain(k), story::PlainAttribute(line, k)) << line << " / " << k;
            EXPECT_EQ(read.Value(k), story::Attribute(line, k)) << line << " / " << k;
            // Both start as "?", so the comparison also covers what the two readers leave in the
            // target when the key has no value.
            std::string got = "?", want = "?";
            EXPECT_EQ(read.Into(k, got), story::AttributeInto(line, k, want)) << line << " / " << k;
            EXPECT_EQ(got, want) << line << " / " << k;
            // The fallback -7 covers both a missing attribute and a value that ParseInt gives no
            // number for. No line holds -7 itself, so a number that was read, such as xpos=-3,
            // can't be taken for the fallback.
            auto wantInt = [&] {
                auto v = story::Attribute(line, k);
                return v ? story::ParseInt(*v).value_or(-7) : -7;
            };
            EXPECT_EQ(read.Int(k, -7), wantInt()) << line << " / " << k;
        }
        for (const char* word : words) {
            const std::string w = word;
            // A word needs a space before it and a space or "]" after it. So "ハル" right after "["
            // is no word, and the empty word is found where two spaces meet or a space stands
            // before "]".
            const bool want = line.find(" " + w + " ") != std::string::npos ||
                              line.find(" " + w + "]") != std::string::npos;
            EXPECT_EQ(read.HasWord(w), want) << line << " / " << w;
        }
    }
}

// The names sorted by their first bytes find what comparing every name at
// every "[" finds, in the list's order, each once.
// Keys of every length up to a few words that differ in one byte, at any
// place, or not at all, compare as memcmp does.
TEST(SameBytes, ComparesAsMemcmp) {
    const std::string base = "[ev file=cg_lantern_at_dusk]";
    for (size_t size = 0; size <= base.size(); ++size) {
        const std::string a = base.substr(0, size);
        // The copy puts the same bytes at another address, so equal pointers can't decide the
        // answer.
        EXPECT_TRUE(story::SameBytes(a.data(), std::string(a).data(), size)) << a;
        for (size_t at = 0; at < size; ++at) {
            std::string b = a;
            // Flipping one bit always changes the byte: "e" (0x65) becomes "E" (0x45).
            b[at] = static_cast<char>(b[at] ^ 0x20);
            EXPECT_FALSE(story::SameBytes(a.data(), b.data(), size)) << a << " at " << at;
        }
    }
}

TEST(OpenNames, FindsWhatEveryNameComparedFinds) {
    // "ハル" is listed twice and is also the start of "ハルカ", so one "[" can give several indices:
    // "[ハルカ 出][ミナト 出]" gives 0, 1, 2 and 7.
    const std::vector<std::string> names = {"ハル", "ハルカ", "ミナト", "", "x", "x1", "bg", "ハル", "灯台", "ev"};
    const std::string lines[] = {
        "[ハル 出]",
        "[ハルカ 出][ミナト 出]",
        "[ミナト voice=v1][ハル]",
        "[x1 a][x]",
        "[bg file=a]",
        "[灯台 昼]",
        "ハル [",
        "[",
        "",
        "[ミナ]",
        ManyOpens() + "[ハル][灯台]",
    };
    const story::OpenNames sorted(names);
    // The same vector serves every line, so Find must drop the indices of the line before; "["
    // alone has to leave it empty.
    std::vector<uint32_t> got;
    for (const std::string& line : lines) {
        const TagOpens opens(line);
        std::vector<uint32_t> want;
        // The empty name would match at every "[", so it is left out of the expected indices and
        // reported by hasEmpty instead.
        for (size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty() && opens.Opens(line, names[i])) want.push_back(static_cast<uint32_t>(i));
        sorted.Find(line, opens, got);
        EXPECT_EQ(got, want) << line;
    }
    EXPECT_TRUE(sorted.hasEmpty());
    EXPECT_FALSE(story::OpenNames({"a"}).hasEmpty());
}

}  // namespace
