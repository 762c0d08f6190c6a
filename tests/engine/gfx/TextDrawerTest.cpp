/*
 * Checks how a finished text layout is drawn: placement in its box, gradual reveal, tint, outline
 * and glyph caching. Each test lays out a string, draws it over a plain background and judges the
 * pixels that changed. Glyph shapes depend on the installed fonts, so the checks use bounds and
 * counts measured from the layout rather than fixed pictures.
 */
#include "engine/gfx/TextDrawer.h"

#include <gtest/gtest.h>

#include "engine/gfx/SoftwareRenderer.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;
using gfxtest::Near;

namespace {

const Color kBg{0.2f, 0.2f, 0.2f, 1};

// Starts inside out so that the first changed pixel sets all four sides. The sides are inclusive,
// and with a count of 0 they mean nothing, so check the count first.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
};

Box Changed(const SoftwareRenderer& r, Color bg = kBg) {
    Box b;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            if (!Near(r.PixelAt(x, y), bg, 4 / 255.f)) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
                ++b.count;
            }
    return b;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests may assume that a
        // font exists.
        if (FontChain::Default().empty()) GTEST_SKIP() << "no fonts installed";
    }
};

}  // namespace

TEST_F(Drawing, TextPixelsStayInsideTheExpectedBox) {
    TextSettings s;
    s.fontSize = 24;
    s.color = Color::white();
    s.boxSize = {200, 50};
    TextLayout t("Hello, world", s);
    SoftwareRenderer r;
    r.BeginFrame(320, 120, kBg);
    Rect box{40, 30, 200, 50};
    DrawTextLayout(r, t, box);
    Box b = Changed(r);
    ASSERT_GT(b.count, 50);
    EXPECT_GE(b.x0, 40);
    // The text starts at the left edge of the box, and the extra pixel allows for soft glyph
    // edges.
    EXPECT_LE(b.x1, 40 + t.preferredWidth() + 1);
    EXPECT_LE(b.y1, 80);
    // Text hangs from the top of the box, at 30 + 50 = 80 with y upwards, so its lower limit is
    // measured down from there.
    EXPECT_GE(b.y0, 80 - t.preferredHeight() - 1);
    // Some pixels are fully the text colour.
    bool solid = false;
    for (int y = b.y0; y <= b.y1 && !solid; ++y)
        for (int x = b.x0; x <= b.x1 && !solid; ++x) solid = Near(r.PixelAt(x, y), Color::white(), 4 / 255.f);
    EXPECT_TRUE(solid);
}

TEST_F(Drawing, VisibleCharacterCountRevealsOnlyTheFirstGlyphs) {
    TextSettings s;
    s.fontSize = 24;
    s.color = Color::white();
    TextLayout t("IIIIWWWW", s);
    float split = 0;
    // Character 4 is the first W. Its position is relative to the box, hence the 10 added when
    // comparing with frame pixels.
    for (const auto& g : t.glyphs())
        if (g.charIndex == 4) split = g.position.x;
    SoftwareRenderer r;
    r.BeginFrame(300, 60, kBg);
    TextDrawOptions o;
    o.visibleCharacters = 4;
    DrawTextLayout(r, t, {10, 10, 280, 40}, o);
    Box b = Changed(r);
    ASSERT_GT(b.count, 0);
    EXPECT_LT(b.x1, 10 + split);
    // Zero must mean no characters, not that the limit is off.
    o.visibleCharacters = 0;
    r.BeginFrame(300, 60, kBg);
    DrawTextLayout(r, t, {10, 10, 280, 40}, o);
    EXPECT_EQ(Changed(r).count, 0);
}

TEST_F(Drawing, TintAlphaAndOutline) {
    TextSettings s;
    s.fontSize = 30;
    s.color = Color::white();
    TextLayout t("O", s);
    SoftwareRenderer r;
    r.BeginFrame(80, 60, Color::black());
    TextDrawOptions o;
    o.tint = Color(1, 1, 1, 0.5f);
    DrawTextLayout(r, t, {10, 10, 60, 40}, o);
    // Looks for the brightest pixel because the place where a glyph is fully covered varies by
    // font. White at half alpha over black peaks at 0.5.
    float brightest = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) brightest = std::max(brightest, r.PixelAt(x, y).r);
    EXPECT_NEAR(brightest, 0.5f, 0.03f);

    r.BeginFrame(80, 60, kBg);
    // Clears the tint from the first half, which would otherwise keep both fill and outline from
    // reaching their full colours.
    o = {};
    o.outline = true;
    o.outlineColor = Color(1, 0, 0, 1);
    o.outlineWidth = 2;
    DrawTextLayout(r, t, {10, 10, 60, 40}, o);
    int red = 0, white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            if (Near(r.PixelAt(x, y), Color(1, 0, 0, 1), 4 / 255.f)) ++red;
            if (Near(r.PixelAt(x, y), Color::white(), 4 / 255.f)) ++white;
        }
    EXPECT_GT(red, 20);
    // White must survive as well: the outline goes around the letter without covering its fill.
    EXPECT_GT(white, 20);
}

TEST_F(Drawing, GlyphsAreRasterisedOnce) {
    // An atlas of its own starts empty, so glyphs cached by other tests do not affect the counts.
    GlyphAtlas atlas;
    TextSettings s;
    s.fontSize = 20;
    TextLayout t("aaaa bbbb", s);
    SoftwareRenderer r;
    r.BeginFrame(200, 50, kBg);
    DrawTextLayout(r, t, {0, 0, 200, 50}, {}, &atlas);
    size_t cached = atlas.cachedCount();
    EXPECT_LE(cached, 3u);  // a, space, b
    DrawTextLayout(r, t, {0, 0, 200, 50}, {}, &atlas);
    // The second draw finds its glyphs in the atlas and adds none.
    EXPECT_EQ(atlas.cachedCount(), cached);
    EXPECT_EQ(atlas.pageCount(), 1);
}
