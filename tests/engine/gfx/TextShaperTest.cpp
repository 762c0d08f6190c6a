/*
 * Shapes paragraphs in several scripts and directions and compares the glyphs one by one with
 * those of raqm, which gets the same text and the same face for each character. The same texts
 * then check that cutting a piece out of a shaped paragraph gives what shaping that piece alone
 * gives. A helper decodes the text and picks the faces, and its two parallel lists must stay alive
 * and in step while they are shaped. The last test covers state that sizes share: one FreeType
 * face serves several sizes, so shaping and rasterising must not depend on which size was set
 * last.
 */
#include "engine/gfx/TextShaper.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include <raqm.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/gfx/FontChain.h"
#include "engine/gfx/GlyphAtlas.h"
#include "engine/gfx/Utf8.h"

using namespace engine;

namespace {

// The samples include kerning pairs and possible ligatures, brackets and digits inside
// right-to-left text, accents both combined and precomposed, and outer spaces. The one that starts
// with U+200F makes a right-to-left paragraph out of Latin words.
const char* const kTexts[] = {
    "The quick brown fox, AVAWAY office affluent",
    "今日はいい天気ですね。<Hello>, world! 「散歩」に行きましょう。",
    "مرحبا بالعالم",
    "abc مرحبا 123 def (שלום 45) ghi",
    "(«[שלום]») end",
    "e\xcc\x81t\xc3\xa9 cafe\xcc\x81 na\xc3\xafve",
    "Привет 日本語 한국어 سلام 12.5%",
    "  leading and trailing  ",
    "\u200frtl mark, then latin",
    "1234 ٤٥٦ 7",
};

// The lists run in parallel: faces[i] is the face for cps[i].
struct Input {
    std::u32string cps;
    std::vector<TextShaper::FaceRef> faces;
};

Input Prepare(const std::string& text, int size) {
    Input in;
    in.cps = Utf8::Decode(text).text;
    const FontChain& chain = FontChain::Default();
    int prev = 0;
    for (char32_t c : in.cps) {
        // The font of the previous character is passed in with the new one. If no font has the
        // character the result is negative, and the previous font is used so that each character
        // still has a face; the chain must therefore hold at least one font.
        int f = chain.FontFor(c, prev);
        if (f < 0) f = prev;
        prev = f;
        in.faces.push_back({chain.fonts()[f]->FaceAt(size), chain.fonts()[f]->ShapingFontAt(size)});
    }
    return in;
}

// The same paragraph through raqm, the reference for run splitting and order.
std::vector<TextShaper::Glyph> ShapeWithRaqm(const Input& in) {
    std::string utf8;
    // Byte offset of each code point, with the total length at the end so that the last character
    // has a range too. For "aあ" this is 0, 1, 4.
    std::vector<size_t> offsets;
    for (char32_t c : in.cps) {
        offsets.push_back(utf8.size());
        Utf8::Append(utf8, c);
    }
    offsets.push_back(utf8.size());
    std::vector<TextShaper::Glyph> out;
    raqm_t* rq = raqm_create();
    bool ok = raqm_set_text_utf8(rq, utf8.data(), utf8.size()) && raqm_set_par_direction(rq, RAQM_DIRECTION_DEFAULT);
    // Stops at the first failed call. The result is then empty, which shows up as a difference in
    // glyph count in the comparison.
    for (size_t i = 0; ok && i < in.cps.size(); ++i)
        ok = raqm_set_freetype_face_range(rq, in.faces[i].face, offsets[i], offsets[i + 1] - offsets[i]);
    if (ok && raqm_layout(rq)) {
        size_t n = 0;
        raqm_glyph_t* g = raqm_get_glyphs(rq, &n);
        for (size_t k = 0; k < n; ++k) {
            TextShaper::Glyph s;
            s.face = static_cast<FT_Face>(g[k].ftface);
            s.index = g[k].index;
            s.xAdvance = g[k].x_advance;
            s.xOffset = g[k].x_offset;
            s.yOffset = g[k].y_offset;
            // Raqm reports clusters as byte offsets; this turns them back into code point indexes.
            // With offsets 0, 1, 4 and cluster 1, upper_bound lands on index 2, and one less gives
            // character 1.
            s.cp =
                static_cast<int>(std::upper_bound(offsets.begin(), offsets.end(), g[k].cluster) - offsets.begin()) - 1;
            out.push_back(s);
        }
    }
    // The glyph array belongs to the raqm object, so its values are copied out before this call.
    raqm_destroy(rq);
    return out;
}

void ExpectSameGlyphs(const std::vector<TextShaper::Glyph>& a, const std::vector<TextShaper::Glyph>& b,
                      const std::string& what) {
    // Unequal sizes end the comparison, as the loop would read past the shorter list. This leaves
    // just the helper, not the test that called it.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].index, b[i].index) << what << " glyph " << i;
        EXPECT_EQ(a[i].face, b[i].face) << what << " glyph " << i;
        EXPECT_EQ(a[i].cp, b[i].cp) << what << " glyph " << i;
        EXPECT_EQ(a[i].xAdvance, b[i].xAdvance) << what << " glyph " << i;
        EXPECT_EQ(a[i].xOffset, b[i].xOffset) << what << " glyph " << i;
        EXPECT_EQ(a[i].yOffset, b[i].yOffset) << what << " glyph " << i;
    }
}

class Shaper : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (FontChain::Default().empty()) GTEST_SKIP() << "no fonts installed";
    }
};

}  // namespace

TEST_P(Shaper, MatchesRaqmOnTheWholeParagraph) {
    for (int size : {13, 24}) {
        // The faces are fetched anew for each size, since a FaceRef is made for one size.
        Input in = Prepare(GetParam(), size);
        auto ours = TextShaper::Shape(in.cps.data(), in.cps.size(), in.faces.data());
        ExpectSameGlyphs(ours.glyphs, ShapeWithRaqm(in), std::string(GetParam()) + " @" + std::to_string(size));
    }
}

TEST_P(Shaper, SlicesEqualShapingTheSliceAlone) {
    Input in = Prepare(GetParam(), 20);
    const size_t n = in.cps.size();
    auto whole = TextShaper::Shape(in.cps.data(), n, in.faces.data());
    std::vector<TextShaper::Glyph> slice;
    for (size_t from = 0; from < n; ++from) {
        // Tries each non-empty range [from, to), which is n * (n + 1) / 2 of them: 55 for ten
        // characters.
        for (size_t to = from + 1; to <= n; ++to) {
            // Refusing a range is allowed, as it may not be reusable without shaping again. The
            // ranges that must be accepted are pinned down in the ShaperSlice test.
            if (!TextShaper::Slice(whole, in.cps.data(), from, to, slice)) continue;
            // The text and the faces shift together to stay in step. Indexes in the result count
            // from the start of the piece, and the slice must count the same way.
            auto alone = TextShaper::Shape(in.cps.data() + from, to - from, in.faces.data() + from);
            ExpectSameGlyphs(slice, alone.glyphs,
                             std::string(GetParam()) + " [" + std::to_string(from) + "," + std::to_string(to) + ")");
            // One wrong range usually means many more, so the test ends at the first instead of
            // reporting them all.
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Shaper, ::testing::ValuesIn(kTexts));

TEST(ShaperSlice, ReusesPlainTextAtWordsAndRefusesRightToLeft) {
    if (FontChain::Default().empty()) GTEST_SKIP() << "no fonts installed";
    std::vector<TextShaper::Glyph> out;
    Input latin = Prepare("quick brown fox", 20);
    auto whole = TextShaper::Shape(latin.cps.data(), latin.cps.size(), latin.faces.data());
    EXPECT_TRUE(whole.plainLtr);
    // Characters 6 to 10 are "brown": five glyphs, whose indexes start again at 0.
    EXPECT_TRUE(TextShaper::Slice(whole, latin.cps.data(), 6, 11, out));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(out.front().cp, 0);
    Input japanese = Prepare("今日はいい天気ですね", 20);
    whole = TextShaper::Shape(japanese.cps.data(), japanese.cps.size(), japanese.faces.data());
    // The range いい天気 has no spaces around it, so a slice does not need them.
    EXPECT_TRUE(TextShaper::Slice(whole, japanese.cps.data(), 3, 7, out));
    Input arabic = Prepare("abc مرحبا def", 20);
    whole = TextShaper::Shape(arabic.cps.data(), arabic.cps.size(), arabic.faces.data());
    EXPECT_FALSE(whole.plainLtr);
    // The range is just "abc", yet it is refused because the paragraph as a whole holds
    // right-to-left text.
    EXPECT_FALSE(TextShaper::Slice(whole, arabic.cps.data(), 0, 3, out));
}

// The sizes of one font share its face: shaping and rasterising at a size
// give what that size gives alone, whichever size was used last.
TEST(SharedFace, EachSizeShapesAndRastersAsIfAlone) {
    const std::string text = "Shaping 日本語 at two sizes";
    Input small = Prepare(text, 18);
    auto advances = [](const TextShaper::Result& r) {
        std::vector<int32_t> out;
        for (const auto& g : r.glyphs) out.push_back(g.xAdvance);
        return out;
    };
    const auto first = advances(TextShaper::Shape(small.cps.data(), small.cps.size(), small.faces.data()));
    Input big = Prepare(text, 36);
    const auto large = advances(TextShaper::Shape(big.cps.data(), big.cps.size(), big.faces.data()));
    // Small, big, then small again: if the big size were left behind in the shared face, this run
    // would differ from the first.
    const auto again = advances(TextShaper::Shape(small.cps.data(), small.cps.size(), small.faces.data()));
    EXPECT_EQ(again, first);
    ASSERT_EQ(large.size(), first.size());
    // Double the size should give about double the advance; asking for more than one and a half
    // times leaves room for rounding.
    EXPECT_GT(large[0], first[0] * 3 / 2);
    // Glyphs not shaped before, at a size while the face was set to its double.
    Input half = Prepare("Quixotic 漢字", 19);
    Input twice = Prepare("Quixotic 漢字", 38);
    const auto h = advances(TextShaper::Shape(half.cps.data(), half.cps.size(), half.faces.data()));
    const auto t = advances(TextShaper::Shape(twice.cps.data(), twice.cps.size(), twice.faces.data()));
    ASSERT_EQ(h.size(), t.size());
    // Advances are in 64ths of a pixel, so the tolerance is one pixel.
    for (size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(t[i], 2 * h[i], 64) << i;

    const FontChain& chain = FontChain::Default();
    const int cjk = chain.FontFor(U'日', 0);
    ASSERT_GE(cjk, 0);
    Font& font = *chain.fonts()[cjk];
    // A glyph index belongs to the font and not to a size, so one lookup serves both sizes.
    const uint32_t glyph = FT_Get_Char_Index(font.FaceAt(18), U'日');
    // Two atlases, so that the second has to rasterise size 18 itself and cannot return a picture
    // made earlier.
    GlyphAtlas alone, after;
    const Rect small18 = alone.Get(font.FaceAt(18), glyph, 18, false, false).source;
    FT_Face face = font.FaceAt(36);  // the face is now at the other size
    const Rect big36 = after.Get(face, glyph, 36, false, false).source;
    // The face was last set to 36 and is not set back here, so the atlas has to select size 18 on
    // its own.
    const Rect again18 = after.Get(face, glyph, 18, false, false).source;
    EXPECT_EQ(again18.width, small18.width);
    EXPECT_EQ(again18.height, small18.height);
    EXPECT_GT(big36.height, small18.height * 3 / 2);
}
