// Text from outside (notices, names) that once made one layout take seconds:
// a letter with a flood of combining marks, and tag openers that never close.
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/RichText.h"
#include "engine/gfx/TextLayout.h"
#include "engine/gfx/Utf8.h"

using namespace engine;

namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Counts code points, not bytes: U+0301 takes two bytes in UTF-8, so a byte count would not show
// the limit of thirty marks.
int CodePoints(const std::string& text) { return static_cast<int>(Utf8::Decode(text).text.size()); }

}  // namespace

TEST(RichTextBounds, MarksAfterOneCharacterStopAtThirty) {
    struct Case {
        const char* name;
        std::string source;
        int kept;  // code points in the plain text
    };
    const std::string acute = "\u0301", zwj = "\u200d", ring = "\u20dd";
    // The limit is the base letter plus 30 marks, so a flood gives 31. With three letters of 31
    // marks each, one mark per letter is dropped: 3 * (1 + 30) = 93. In the last case the tag does
    // not restart the count, so only 10 of the 20 marks inside it remain.
    const Case cases[] = {
        {"a letter and 100000 combining marks", "a" + Repeat(acute, 100000), 31},
        {"thirty marks stay whole", "a" + Repeat(acute, 30) + "b", 32},
        {"joiners count as marks", "a" + Repeat(zwj, 50), 31},
        {"enclosing marks count as marks", "a" + Repeat(ring, 40) + "b", 32},
        {"the count starts again at each letter", Repeat("a" + Repeat(acute, 31), 3), 93},
        {"marks inside tags are counted across them", "a" + Repeat(acute, 20) + "<b>" + Repeat(acute, 20) + "</b>", 31},
    };
    for (const Case& c : cases) {
        const RichText rich = RichText::Parse(c.source);
        EXPECT_EQ(CodePoints(rich.plain), c.kept) << c.name;
        // One entry for each byte of the plain text and one more for its end.
        ASSERT_EQ(rich.sourceIndex.size(), rich.plain.size() + 1) << c.name;
    }
}

TEST(RichTextBounds, SourceIndexStillPointsAtTheKeptBytes) {
    const std::string source = "a" + Repeat("\u0301", 40) + "b";
    const RichText rich = RichText::Parse(source);
    ASSERT_EQ(rich.plain.back(), 'b');
    // The source has 1 + 80 + 1 = 82 bytes and the plain text 1 + 60 + 1 = 62. Entry 61, the b,
    // must therefore map to byte 81, past the ten dropped marks.
    EXPECT_EQ(rich.sourceIndex[rich.plain.size() - 1], source.size() - 1);
}

TEST(RichTextBounds, OpenersWithoutACloseStayText) {
    const std::string source = Repeat("<color=", 100000);
    const RichText rich = RichText::Parse(source);
    EXPECT_EQ(rich.plain, source);
    // A single run shows that the failed openers do not split the text either.
    ASSERT_EQ(rich.runs.size(), 1u);
}

TEST(RichTextBounds, TagsLongerThanAnyRealTagStayText) {
    struct Case {
        std::string source;
        std::string plain;
    };
    const std::string longName = "<color=" + std::string(80, 'x') + ">";
    const Case cases[] = {
        {"<color=#ff0000>red</color>", "red"},
        {"<size=20>big</size>", "big"},
        {longName + "t", longName + "t"},
        // The close far away does not make the first opener a tag.
        {"<b" + std::string(100, ' ') + ">x", "<b" + std::string(100, ' ') + ">x"},
        {Repeat("<color=", 3) + "red>x</color>", "<color=<color=x"},
    };
    // In the last case only the third opener has a usable close, so the two before it stay as text
    // and x follows them directly.
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.source).plain, c.plain) << c.source;
}

TEST(RichTextBounds, LayoutOfAMarkFloodHasOneShortCluster) {
    TextSettings settings;
    settings.fontSize = 20;
    settings.boxSize = {400, 0};
    const TextLayout layout("a" + Repeat("\u0301", 100000), settings);
    EXPECT_EQ(layout.characterCount(), 31);
    // An upper bound, because the number of glyphs for a letter with marks depends on the font.
    EXPECT_LE(layout.glyphs().size(), 31u);
}
