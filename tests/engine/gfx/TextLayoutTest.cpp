/*
 * Lays out short strings and checks the resulting lines, glyphs and sizes. Installed fonts differ
 * between machines, so expected widths and heights come from laying out a shorter string or from
 * the primary font's metrics, not from fixed numbers. A test usually measures a piece of text with
 * no box, makes a box slightly wider than that, then lays out the full text in it and reads the
 * lines back as code points. Tests built on the font fixture are skipped when no font is
 * installed, while the two on tag and colour parsing run without any.
 */
#include "engine/gfx/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/LineBreaker.h"
#include "engine/gfx/Utf8.h"

using namespace engine;

namespace {

// A zero width sets no limit on the line, which is how the tests get the natural width of a
// string. A width of 1 is a real limit and breaks after each letter.
TextSettings Settings(int size, float boxW = 0, float boxH = 0) {
    TextSettings s;
    s.fontSize = size;
    s.boxSize = {boxW, boxH};
    return s;
}

// Line bounds count code points, not bytes, and the end is exclusive, so the text is decoded
// before it is cut. Spaces at a break belong to the line before it and are dropped here, so that
// callers compare visible text.
std::u32string LineText(const TextLayout& t, const LaidLine& l) {
    auto cps = Utf8::Decode(t.plainText()).text;
    std::u32string s = cps.substr(l.startChar, l.endChar - l.startChar);
    while (!s.empty() && s.back() == U' ') s.pop_back();
    return s;
}

class Text : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the bodies may use the chain's
    // primary font without checking for it.
    void SetUp() override {
        if (FontChain::Default().empty()) GTEST_SKIP() << "no fonts installed";
    }
};

}  // namespace

TEST_F(Text, LatinPreferredSizeAddsUpWords) {
    TextLayout whole("quick brown", Settings(20));
    TextLayout a("quick", Settings(20)), b("brown", Settings(20));
    // A lone space is trailing and takes no room, so measure it between letters.
    float space = TextLayout("x x", Settings(20)).preferredWidth() - 2 * TextLayout("x", Settings(20)).preferredWidth();
    EXPECT_GT(space, 2);
    EXPECT_EQ(TextLayout(" ", Settings(20)).preferredWidth(), 0);
    EXPECT_EQ(whole.lineCount(), 1);
    // The sum holds within two units, not exactly, because the parts are shaped apart from each
    // other.
    EXPECT_NEAR(whole.preferredWidth(), a.preferredWidth() + space + b.preferredWidth(), 2.0f);
    EXPECT_GT(a.preferredWidth(), 20 * 2.0f);  // five letters are wider than two ems
    FontMetrics m = FontChain::Default().primary()->Metrics(20);
    EXPECT_NEAR(whole.preferredHeight(), m.ascent + m.descent, 0.5f);
    // Twice the size, twice the width.
    TextLayout big("quick brown", Settings(40));
    EXPECT_NEAR(big.preferredWidth(), 2 * whole.preferredWidth(), 3.0f);
}

TEST_F(Text, LatinWrapsAtWordsWithinWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // The extra unit lets the first four words fit, yet is far too little for the next one.
    float w = TextLayout("The quick brown fox", Settings(20)).preferredWidth() + 1;
    TextLayout t(text, Settings(20, w));
    ASSERT_GE(t.lineCount(), 2);
    EXPECT_EQ(LineText(t, t.lines()[0]), U"The quick brown fox");
    for (const auto& l : t.lines()) EXPECT_LE(l.width, w + 0.01f);
    // Every character ends on exactly one line, in order.
    EXPECT_EQ(t.lines().front().startChar, 0u);
    // The byte count equals the character count here because the text is plain ASCII.
    EXPECT_EQ(t.lines().back().endChar, text.size());
    // Lines touch without gaps: the space at a break is counted in the line it ends, not lost
    // between two lines.
    for (size_t i = 1; i < t.lines().size(); ++i) EXPECT_EQ(t.lines()[i].startChar, t.lines()[i - 1].endChar);
    FontMetrics m = FontChain::Default().primary()->Metrics(20);
    // The first line takes ascent plus descent and each further one adds a line height, so three
    // lines give ascent + descent + 2 * lineHeight.
    EXPECT_NEAR(t.preferredHeight(), m.ascent + m.descent + (t.lineCount() - 1) * m.lineHeight, 1.0f);
}

TEST_F(Text, NewlinesAndLineSpacing) {
    TextSettings s = Settings(20);
    s.lineSpacing = 2.0f;
    // The empty line between the two newlines counts as a line and keeps its full height, as the
    // two equal baseline steps show.
    TextLayout t("a\n\nb", s);
    ASSERT_EQ(t.lineCount(), 3);
    float lh = FontChain::Default().primary()->Metrics(20).lineHeight;
    // Spacing multiplies the font's line height, and baselines grow downwards, so a later line has
    // the larger value.
    EXPECT_NEAR(t.lines()[1].baseline - t.lines()[0].baseline, 2 * lh, 0.5f);
    EXPECT_NEAR(t.lines()[2].baseline - t.lines()[1].baseline, 2 * lh, 0.5f);
}

// The box width is given in full-width characters and turned into a length by the test, which
// keeps the cases independent of the font.
struct KinsokuCase {
    const char* text;
    int charsPerLine;
};

class Kinsoku : public Text, public ::testing::WithParamInterface<KinsokuCase> {};

TEST_P(Kinsoku, NoLineStartsOrEndsWithForbiddenMarks) {
    const auto& c = GetParam();
    // The width of one kana serves as the unit for the box. The check below makes sure a wide
    // character was really measured: at size 20 it must exceed 15.
    float em = TextLayout("あ", Settings(20)).preferredWidth();
    ASSERT_GT(em, 15);
    TextLayout t(c.text, Settings(20, em * c.charsPerLine + 1));
    // With one line there would be no break to check, and the loop would prove little.
    ASSERT_GE(t.lineCount(), 2);
    for (const auto& l : t.lines()) {
        auto s = LineText(t, l);
        // Reading front() or back() of an empty string is undefined, so the test stops here first.
        ASSERT_FALSE(s.empty());
        EXPECT_FALSE(LineBreaker::IsLineStartForbidden(s.front())) << l.startChar;
        EXPECT_FALSE(LineBreaker::IsLineEndForbidden(s.back())) << l.endChar;
        EXPECT_LE(l.width, em * c.charsPerLine + 1.01f);
    }
}

// In the first, second and last case a plain break at the given count would go wrong: after あいうえお
// the mark 。 would start a line, あいう「 would end one with an opening bracket, and after あいうえ the
// closing 』 would start one.
INSTANTIATE_TEST_SUITE_P(Cases, Kinsoku,
                         ::testing::Values(KinsokuCase{"あいうえお。かきくけこ", 5},  // 。 at the wrap
                                           KinsokuCase{"あいう「えおか」きくけこさし", 4},  // 「 at a line end
                                           KinsokuCase{"きょうはいいてんきですね", 2},  // small kana
                                           KinsokuCase{"ラーメンとカレーライス、そしてケーキ", 3},
                                           KinsokuCase{"あいうえ』かきく）けこさし", 4}));

TEST_F(Text, JapaneseWrapMovesThePrecedingCharacterWithTheMark) {
    float em = TextLayout("あ", Settings(20)).preferredWidth();
    TextLayout t("あいうえお。かきくけこ", Settings(20, em * 5 + 1));
    ASSERT_GE(t.lineCount(), 2);
    // Five characters fit, but 。 may not start a line and there is no room for a sixth, so お goes
    // down with it and the first line keeps four.
    EXPECT_EQ(LineText(t, t.lines()[0]), U"あいうえ");
    EXPECT_EQ(LineText(t, t.lines()[1]).substr(0, 2), U"お。");
}

struct WordWrapCase {
    const char* text;
    const char* firstLine;  // the box holds it and a little of the next word, not the whole word
    const char* secondLine;
};

class WordWrap : public Text, public ::testing::WithParamInterface<WordWrapCase> {};

// A word the line rules could split (katakana, Hangul) moves whole to the next line.
TEST_P(WordWrap, ALineEndsBetweenWordsWhenAWordFitsTheNextLine) {
    const auto& c = GetParam();
    const std::u32string second = Utf8::Decode(c.secondLine).text;
    const std::u32string all = Utf8::Decode(c.text).text;
    std::string some;  // the text but the second half of its last word
    // Drops half of the last word, rounded up: キャラクター has 6 characters, so (6 + 1) / 2 = 3 go and
    // 好きなキャラ is left; 시간 has 2, so one goes. Appending by code point keeps multi-byte characters
    // whole.
    for (size_t i = 0; i < all.size() - (second.size() + 1) / 2; ++i) Utf8::Append(some, all[i]);
    const float room = TextLayout(some, Settings(24)).preferredWidth() + 1;
    // The word must fit on a line of its own, or splitting it would be unavoidable and the
    // expected lines below would not hold. In the first case both strings have six characters, so
    // the spare unit above matters.
    ASSERT_LT(TextLayout(c.secondLine, Settings(24)).preferredWidth(), room);
    TextLayout t(c.text, Settings(24, room));
    ASSERT_EQ(t.lineCount(), 2) << c.text;
    EXPECT_EQ(LineText(t, t.lines()[0]), Utf8::Decode(c.firstLine).text);
    EXPECT_EQ(LineText(t, t.lines()[1]), second);
}

INSTANTIATE_TEST_SUITE_P(Cases, WordWrap,
                         ::testing::Values(WordWrapCase{"好きなキャラクター", "好きな", "キャラクター"},
                                           WordWrapCase{"남은 시간", "남은", "시간"}));

TEST_F(Text, BestFitTakesASizeAtWhichNoWordIsSplit) {
    // The box is as wide as four of the six characters at size 40 but tall enough for more than
    // one line. Height alone would thus accept 40 with a split word; keeping the word whole is
    // what forces a smaller size.
    TextSettings s = Settings(40, TextLayout("キャラク", Settings(40)).preferredWidth() + 1, 200);
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 40;
    TextLayout t("キャラクター", s);
    EXPECT_LT(t.fontSize(), 40);
    EXPECT_EQ(t.lineCount(), 1);
    EXPECT_FALSE(t.splitsWord());
}

TEST_F(Text, ArabicRunsRightToLeft) {
    TextLayout t("مرحبا بالعالم", Settings(24));
    ASSERT_EQ(t.lineCount(), 1);
    EXPECT_TRUE(t.lines()[0].rightToLeft);
    ASSERT_FALSE(t.glyphs().empty());
    // The first character in reading order must stand furthest right. Glyphs are found by
    // character index, so the check does not depend on the order in which the layout stores them.
    const LaidGlyph* first = nullptr;
    float maxOther = -1e9f;
    for (const auto& g : t.glyphs()) {
        if (g.charIndex == 0)
            first = &g;
        else
            maxOther = std::max(maxOther, g.position.x);
    }
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->position.x, maxOther);
    // Shaped by a font that has Arabic, not drawn as empty boxes.
    for (const auto& g : t.glyphs()) EXPECT_NE(g.glyphIndex, 0u);
}

TEST_F(Text, FallbackCoversMixedScripts) {
    TextLayout t("Привет 日本語 한국어 سلام", Settings(20));
    // Glyph index 0 is the font's missing-glyph box, so a nonzero index means a font with that
    // character was chosen.
    for (const auto& g : t.glyphs()) EXPECT_NE(g.glyphIndex, 0u) << g.charIndex;
}

TEST_F(Text, RichTextColoursAndSizesApplyPerRun) {
    TextSettings s = Settings(20);
    s.color = Color::black();
    TextLayout t("<color=#FF0000>ab</color>c<color=blue><size=40>d</size></color>", s);
    EXPECT_EQ(t.plainText(), "abcd");
    // The pointers lead into the layout's own glyph list and hold while the layout lives.
    std::map<int, const LaidGlyph*> byChar;
    for (const auto& g : t.glyphs()) byChar[g.charIndex] = &g;
    // Looking up an absent key would insert a null pointer, so all four characters must be present
    // before they are read.
    ASSERT_EQ(byChar.size(), 4u);
    EXPECT_EQ(byChar[0]->color, Color(1, 0, 0, 1));
    EXPECT_EQ(byChar[1]->color, Color(1, 0, 0, 1));
    EXPECT_EQ(byChar[2]->color, Color::black());
    EXPECT_EQ(byChar[3]->color, Color(0, 0, 1, 1));
    EXPECT_EQ(byChar[3]->pixelSize, 40);
    EXPECT_EQ(byChar[2]->pixelSize, 20);
    // The source index points past the tags.
    EXPECT_EQ(byChar[0]->sourceIndex, 15u);
    // The opening tag takes 15 characters, ab takes 2 and the closing tag 8, so c is at 15 + 2 + 8
    // = 25.
    EXPECT_EQ(byChar[2]->sourceIndex, 25u);
}

TEST_F(Text, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    TextSettings s = Settings(20, 200, 60);
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 40;
    TextLayout t(text, s);
    EXPECT_GE(t.fontSize(), 8);
    EXPECT_LT(t.fontSize(), 40);
    EXPECT_LE(t.preferredHeight(), 60.5f);
    // The same text one size up, without best fit, must overflow the box; this proves the chosen
    // size is the largest and not merely one that fits.
    TextLayout bigger(text, Settings(t.fontSize() + 1, 200, 60));
    EXPECT_GT(bigger.preferredHeight(), 60.5f);
    TextLayout shortText("Hi", s);
    // Short text would fit at larger sizes too, so the result stops at maxSize.
    EXPECT_EQ(shortText.fontSize(), 40);
}

TEST_F(Text, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor a;
        // The share of the free space that goes before the text: 0 puts it at the left or top, 0.5
        // in the middle, 1 at the right or bottom.
        float xFactor, yFactor;
    };
    for (auto c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                   Case{TextAnchor::LowerRight, 1, 1}}) {
        TextSettings s = Settings(20, 300, 100);
        s.alignment = c.a;
        TextLayout t("Hello", s);
        const auto& l = t.lines()[0];
        EXPECT_NEAR(l.x, (300 - l.width) * c.xFactor, 0.01f);
        // Baseline minus ascent is the top of the line, the edge that vertical alignment places.
        EXPECT_NEAR(l.baseline - l.ascent, (100 - t.preferredHeight()) * c.yFactor, 0.01f);
    }
}

TEST_F(Text, OddInputDoesNotBreakLayout) {
    TextLayout empty("", Settings(20, 100));
    // Empty text still has one line, though it has no characters.
    EXPECT_EQ(empty.lineCount(), 1);
    EXPECT_EQ(empty.characterCount(), 0);
    TextLayout broken(std::string("a\xff\xfe<color=#zz>b</b>"), Settings(20, 100));
    // Invalid UTF-8 bytes, a tag with a bad colour and a closing tag without its opening one all
    // stay in the text, byte for byte.
    EXPECT_EQ(broken.plainText(), std::string("a\xff\xfe<color=#zz>b</b>"));
    TextLayout narrow("abcdef", Settings(20, 1));  // narrower than one letter
    // A line takes at least one letter even if it is too wide; otherwise wrapping could not
    // advance.
    EXPECT_EQ(narrow.lineCount(), 6);
}

TEST(RichText, ParsesTagsAndKeepsOthersAsText) {
    auto r = RichText::Parse("x<b>y</b><i>z</i><foo>");
    EXPECT_EQ(r.plain, "xyz<foo>");
    // The runs are x, y and z in order, and the unknown tag may add another after them, hence a
    // lower bound instead of an exact count.
    ASSERT_GE(r.runs.size(), 3u);
    EXPECT_TRUE(r.runs[1].style.bold);
    EXPECT_TRUE(r.runs[2].style.italic);
    // False as the second argument turns tag parsing off, so the tag stays in the text.
    EXPECT_EQ(RichText::Parse("<b>x", false).plain, "<b>x");
}

TEST(RichText, HtmlColours) {
    // Two hex digits make a channel from 0 to 255, scaled to 0..1: 3F is 63, 69 is 105, and 80 as
    // alpha is 128.
    EXPECT_EQ(ParseHtmlColor("#003F69FF"), Color(0, 63 / 255.f, 105 / 255.f, 1));
    EXPECT_EQ(ParseHtmlColor("#FF000080")->a, 128 / 255.f);
    EXPECT_EQ(ParseHtmlColor("red"), Color(1, 0, 0, 1));
    // Five digits, a digit that is not hex and an unknown name each give no colour, which a caller
    // can tell apart from black.
    EXPECT_FALSE(ParseHtmlColor("#12345"));
    EXPECT_FALSE(ParseHtmlColor("#GG0000"));
    EXPECT_FALSE(ParseHtmlColor("notacolour"));
}
