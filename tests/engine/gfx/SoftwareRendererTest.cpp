/*
 * Checks the software renderer pixel by pixel: image copies, blending, quad coverage, nine-slice
 * sprites, clipping and output to a render texture. A test begins a small frame, draws into it and
 * reads pixels back in canvas coordinates, where y grows upwards. Many pair a few colour probes
 * with CountChanged, since probes show that the right pixels were drawn and the count shows that
 * nothing landed elsewhere. BeginFrame clears the frame, which lets one renderer serve several
 * scenes in a test. Clips are a stack, so a PushClip call needs its PopClip before unclipped
 * drawing.
 */
#include "engine/gfx/SoftwareRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/gfx/Texture.h"
#include "tests/engine/gfx/GfxTestUtil.h"

using namespace engine;
using gfxtest::Near;

namespace {

const Color kBg{0.1f, 0.2f, 0.3f, 1};

// Counts pixels of the frame that differ from the background.
int CountChanged(const SoftwareRenderer& r, Rect area) {
    // The far edges are exclusive. A pixel painted in a colour close to kBg is not counted, so
    // callers need colours that stand apart from it.
    int n = 0;
    for (int y = int(area.y); y < int(area.yMax()); ++y)
        for (int x = int(area.x); x < int(area.xMax()); ++x)
            if (!Near(r.PixelAt(x, y), kBg)) ++n;
    return n;
}

}  // namespace

TEST(SoftwareRenderer, ImageQuadCopiesTexelsOneToOneWithYUp) {
    auto tex = gfxtest::Gradient(8, 4);
    SoftwareRenderer r;
    r.BeginFrame(32, 20, kBg);
    r.DrawTexture(*tex, CornersOf({10, 5, 8, 4}));
    r.EndFrame();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(Near(r.PixelAt(10 + x, 5 + y), tex->GetPixelBottomUp(x, y))) << x << "," << y;
    // 8 * 4 = 32 pixels, so the quad has no gaps and spills nothing around its edges.
    EXPECT_EQ(CountChanged(r, {0, 0, 32, 20}), 32);
    // Canvas y up: the frame's top image row holds the quad's top row only at y = 8.
    EXPECT_TRUE(Near(r.frame().GetPixel(10, 20 - 1 - 8), tex->GetPixel(0, 0)));
}

TEST(SoftwareRenderer, SourceRectSelectsPartOfTexture) {
    auto tex = gfxtest::Gradient(8, 8);
    SoftwareRenderer r;
    r.BeginFrame(10, 10, kBg);
    // The source rect is measured from the bottom of the texture, like the canvas. Source and
    // target are both 2 x 2, so texels map one to one: pixel (1, 1) shows texel (5, 3).
    r.DrawTexture(*tex, CornersOf({0, 0, 2, 2}), Rect{4, 2, 2, 2});
    EXPECT_TRUE(Near(r.PixelAt(0, 0), tex->GetPixelBottomUp(4, 2)));
    EXPECT_TRUE(Near(r.PixelAt(1, 1), tex->GetPixelBottomUp(5, 3)));
}

// A sprite cut to part of its picture draws that part where the whole
// picture would have it; the cut-off rest of the texture stays out.
TEST(SoftwareRenderer, ATrimmedSpriteDrawsItsPartWhereTheWholePictureHasIt) {
    auto tex = gfxtest::Gradient(8, 8);
    SpritePtr part = Sprite::Create(tex, Rect{4, 2, 3, 2});
    // The order is left, bottom, right, top. Across, 4 + 3 + 1 = 8, and upwards, 2 + 2 + 4 = 8, so
    // part and padding add up to the whole picture.
    part->padding = {4, 2, 1, 4};  // the whole picture is the texture's 8 x 8
    SoftwareRenderer r;
    r.BeginFrame(20, 20, kBg);
    // The corners given are those of the whole picture, not of the part. With its origin at (6,
    // 3), the part starts at (10, 5).
    r.DrawSprite(*part, CornersOf({6, 3, 8, 8}));
    r.EndFrame();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inPart = x >= 4 && x < 7 && y >= 2 && y < 4;
            EXPECT_TRUE(Near(r.PixelAt(6 + x, 3 + y), inPart ? tex->GetPixelBottomUp(x, y) : kBg)) << x << "," << y;
        }
    // The part is 3 x 2 texels; the padding must leave the background as it was.
    EXPECT_EQ(CountChanged(r, {0, 0, 20, 20}), 6);
}

struct BlendCase {
    Color dst, src;
    Color expected;
};

class AlphaBlend : public ::testing::TestWithParam<BlendCase> {};

// Colours are straight, not premultiplied, both in the source and in the frame. The target's own
// alpha therefore takes part in the blend, as the last two cases check.
TEST_P(AlphaBlend, SourceOverWithStraightAlpha) {
    const auto& c = GetParam();
    SoftwareRenderer r;
    r.BeginFrame(4, 4, c.dst);
    r.FillRect({0, 0, 4, 4}, c.src);
    EXPECT_TRUE(Near(r.PixelAt(2, 2), c.expected, 3 / 255.f)) << r.PixelAt(2, 2);
}

// In the last case the resulting alpha is 0.5 + 0.5 * 0.5 = 0.75. Red weighs 0.5 and blue 0.25,
// and dividing by 0.75 gives 2/3 and 1/3. Without that division, colours on a transparent target
// would come out too dark.
INSTANTIATE_TEST_SUITE_P(Cases, AlphaBlend,
                         ::testing::Values(BlendCase{{0, 0, 0, 1}, {1, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 1}},
                                           BlendCase{{1, 0, 0, 1}, {0, 0, 1, 0.25f}, {0.75f, 0, 0.25f, 1}},
                                           BlendCase{{0, 1, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 1}},
                                           BlendCase{{0, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},
                                           // Onto a transparent target the colour keeps its own value.
                                           BlendCase{{0, 0, 0, 0}, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}},
                                           BlendCase{{0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {2 / 3.f, 0, 1 / 3.f, 0.75f}}));

TEST(SoftwareRenderer, TintMultipliesTexelsAndAlpha) {
    auto tex = std::make_shared<Texture>(2, 2, Color(1, 1, 1, 1));
    SoftwareRenderer r;
    r.BeginFrame(4, 4, Color::black());
    // The white texel becomes the tint itself. Its alpha of 0.5 then halves it over black: (0.5,
    // 0.25, 0), with the opaque frame staying at alpha 1.
    r.DrawTexture(*tex, CornersOf({0, 0, 2, 2}), {}, Color(1, 0.5f, 0, 0.5f));
    EXPECT_TRUE(Near(r.PixelAt(0, 0), Color(0.5f, 0.25f, 0, 1), 3 / 255.f));
}

TEST(SoftwareRenderer, AdjacentHalfTransparentQuadsDoNotOverlap) {
    // A shared edge must be covered exactly once, or seams show twice-blended.
    SoftwareRenderer r;
    r.BeginFrame(20, 20, Color::black());
    Color half{1, 1, 1, 0.5f};
    // The edge at 10.5 runs exactly through the centre of pixel column 10. One of the two fills
    // must own it: covered twice it would show 0.75, not at all 0.
    r.FillRect({0, 0, 10.5f, 20}, half);
    r.FillRect({10.5f, 0, 9.5f, 20}, half);
    for (int x = 0; x < 20; ++x) EXPECT_TRUE(Near(r.PixelAt(x, 3), Color(0.5f, 0.5f, 0.5f, 1), 3 / 255.f)) << x;
    // Two triangles-worth of a diagonal split: rotated quads sharing an edge.
    r.BeginFrame(20, 20, Color::black());
    // The point (10, 10) lies on the line from (2, 2) to (18, 18), so each quad is really a
    // triangle. Their common edge passes through the centres of the diagonal pixels, the hardest
    // case for deciding ownership.
    r.DrawQuad({{Vector2{2, 2}, Vector2{2, 18}, Vector2{18, 18}, Vector2{10, 10}}, nullptr, {}, half});
    r.DrawQuad({{Vector2{2, 2}, Vector2{10, 10}, Vector2{18, 18}, Vector2{18, 2}}, nullptr, {}, half});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_LT(r.PixelAt(x, y).r, 0.6f) << x << "," << y;
}

TEST(SoftwareRenderer, RotatedQuadCoversItsArea) {
    SoftwareRenderer r;
    r.BeginFrame(40, 40, kBg);
    // A 20x20 square rotated 45 degrees about (20, 20): area 400.
    float h = 10 * std::sqrt(2.0f);
    // h is half the diagonal of the square, about 14.14, and so the distance from its centre to
    // each corner.
    r.DrawQuad({{Vector2{20 - h, 20}, Vector2{20, 20 + h}, Vector2{20 + h, 20}, Vector2{20, 20 - h}},
                nullptr,
                {},
                Color::white()});
    // Exactly the pixels whose centres lie inside the diamond are covered.
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::fabs(x + 0.5f - 20) + std::fabs(y + 0.5f - 20) < h) ++inside;
    // An exact match is possible because no pixel centre lies on an edge: the two distances always
    // add up to a whole number, and h is not one.
    EXPECT_EQ(CountChanged(r, {0, 0, 40, 40}), inside);
    // Guards the count made by the loop itself, which comes to 420 pixels for an area of 400.
    EXPECT_NEAR(inside, 400, 25);
    EXPECT_TRUE(Near(r.PixelAt(20, 20), Color::white()));
    EXPECT_TRUE(Near(r.PixelAt(5, 5), kBg));
}

TEST(SoftwareRenderer, NineSliceKeepsCornersUnstretched) {
    // 9x9 sprite with 3-pixel borders: each cell one flat colour.
    auto tex = std::make_shared<Texture>(9, 9);
    // Blue is 1 in all nine cells, so each one differs from kBg and the full target shows up in
    // CountChanged.
    auto cellColor = [](int cx, int cy) { return Color(cx / 2.0f, cy / 2.0f, 1, 1); };
    // SetPixel counts rows from the top, so 8 - y puts cell row 0 at the bottom, matching the
    // canvas.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) tex->SetPixel(x, 8 - y, cellColor(x / 3, y / 3));
    auto sprite = Sprite::Create(tex, {0, 0, 9, 9}, {0.5f, 0.5f}, 100, {3, 3, 3, 3});
    ASSERT_TRUE(sprite);
    SoftwareRenderer r;
    r.BeginFrame(60, 40, kBg);
    Rect target{10, 5, 40, 30};
    r.DrawSliced(*sprite, target);
    // Corners are exactly 3x3 pixels of their colour.
    struct Probe {
        int x, y, cx, cy;
    };
    // The target covers x 10 to 49 and y 5 to 34. The corner cell ends at (12, 7), so (13, 8) is
    // already the stretched centre; (47, 32) and (46, 31) test the same step at the opposite
    // corner.
    for (auto p : {Probe{10, 5, 0, 0}, Probe{12, 7, 0, 0}, Probe{13, 8, 1, 1}, Probe{49, 34, 2, 2}, Probe{47, 32, 2, 2},
                   Probe{46, 31, 1, 1}, Probe{10, 34, 0, 2}, Probe{49, 5, 2, 0}, Probe{30, 6, 1, 0},
                   Probe{11, 20, 0, 1}, Probe{30, 20, 1, 1}})
        EXPECT_TRUE(Near(r.PixelAt(p.x, p.y), cellColor(p.cx, p.cy)))
            << p.x << "," << p.y << " " << r.PixelAt(p.x, p.y);
    EXPECT_EQ(CountChanged(r, {0, 0, 60, 40}), 40 * 30);
}

TEST(SoftwareRenderer, NineSliceSmallerThanBordersShrinksCorners) {
    auto tex = std::make_shared<Texture>(10, 10, Color::white());
    auto sprite = Sprite::Create(tex, {0, 0, 10, 10}, {0.5f, 0.5f}, 100, {4, 4, 4, 4});
    SoftwareRenderer r;
    r.BeginFrame(20, 20, kBg);
    // The borders need 4 + 4 = 8 pixels and the target has only 4. The corners must shrink to fit,
    // filling all 16 pixels without reaching past the target.
    r.DrawSliced(*sprite, {0, 0, 4, 4});
    EXPECT_EQ(CountChanged(r, {0, 0, 20, 20}), 16);
}

TEST(SoftwareRenderer, MaskedChildLeavesPixelsOutsideTheMaskUntouched) {
    SoftwareRenderer r;
    r.BeginFrame(30, 30, kBg);
    r.PushClipRect({5, 5, 10, 10});
    r.FillRect({0, 0, 30, 30}, Color(1, 0, 0, 1));
    // The second rect reaches to 30, but a nested clip can only narrow the one around it.
    r.PushClipRect({10, 10, 20, 20});  // nested: intersection 10..15
    r.FillRect({0, 0, 30, 30}, Color(0, 1, 0, 1));
    r.PopClip();
    r.PopClip();
    // The green fill lies wholly within the red one, so the count stays at the 10 * 10 pixels of
    // the outer clip.
    EXPECT_EQ(CountChanged(r, {0, 0, 30, 30}), 100);
    EXPECT_TRUE(Near(r.PixelAt(5, 5), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(r.PixelAt(12, 12), Color(0, 1, 0, 1)));
    EXPECT_TRUE(Near(r.PixelAt(4, 5), kBg));
    // This pixel is inside the inner rect but just outside the outer one, so it would change if
    // the inner clip replaced the outer.
    EXPECT_TRUE(Near(r.PixelAt(15, 15), kBg));
    // After popping, drawing reaches everywhere again.
    r.FillRect({20, 20, 5, 5}, Color::white());
    EXPECT_TRUE(Near(r.PixelAt(22, 22), Color::white()));
}

TEST(SoftwareRenderer, RotatedMaskClipsByItsBoundingRect) {
    SoftwareRenderer r;
    r.BeginFrame(30, 30, kBg);
    r.PushClipQuad({Vector2{10, 5}, Vector2{5, 10}, Vector2{10, 15}, Vector2{15, 10}});
    r.FillRect({0, 0, 30, 30}, Color::white());
    r.PopClip();
    // The diamond spans 5 to 15 both ways, and its bounding rect has 100 pixels. Clipping to the
    // diamond itself would leave only about half of them.
    EXPECT_EQ(CountChanged(r, {0, 0, 30, 30}), 100);
}

// Covers a rect wholly off the frame, one of zero width, a quad with huge coordinates and a
// default-constructed texture. No pixels are compared; the test passes when all the calls return.
TEST(SoftwareRenderer, QuadsOutsideTheFrameAndDegenerateQuadsAreHarmless) {
    SoftwareRenderer r;
    r.BeginFrame(10, 10, kBg);
    r.FillRect({-50, -50, 20, 20}, Color::white());
    r.FillRect({5, 5, 0, 10}, Color::white());
    r.DrawQuad({{Vector2{1e9f, 1e9f}, Vector2{-1e9f, 1e9f}, Vector2{3, 3}, Vector2{1e9f, -1e9f}},
                nullptr,
                {},
                Color::white()});
    Texture empty;
    r.DrawTexture(empty, CornersOf({0, 0, 5, 5}));
    SUCCEED();
}

TEST(SoftwareRenderer, RendersIntoRenderTextureAndSavesFrames) {
    auto rt = RenderTexture::Create(8, 8);
    SoftwareRenderer r(rt);
    r.BeginFrame(8, 8, Color(0, 0, 1, 1));
    r.FillRect({0, 0, 4, 8}, Color(1, 0, 0, 1));
    // The renderer draws into the texture it was given, so the result can be read from rt without
    // copying the frame.
    EXPECT_TRUE(Near(rt->GetPixelBottomUp(1, 1), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Near(rt->GetPixelBottomUp(6, 1), Color(0, 0, 1, 1)));
    auto path = Files::Join(Paths::MakeTempFolder("gfx_frame"), "frame.png");
    ASSERT_TRUE(r.SaveFramePng(path));
    auto back = Texture::FromFile(path);
    ASSERT_TRUE(back);
    // PNG is lossless, so the pixels must come back byte for byte.
    EXPECT_EQ(back->pixels(), rt->pixels());
}

TEST(SoftwareRenderer, MaskClipsUnscaledImagesToo) {
    auto tex = gfxtest::Gradient(20, 20);
    SoftwareRenderer r;
    r.BeginFrame(30, 30, kBg);
    // The image is drawn at its own size, so this checks clipping for a plain one-to-one copy. The
    // clip leaves 5 * 4 = 20 pixels, and with the image at (5, 5), pixel (8, 6) shows texel (3,
    // 1).
    r.PushClipRect({8, 6, 5, 4});
    r.DrawTexture(*tex, CornersOf({5, 5, 20, 20}));
    r.PopClip();
    EXPECT_EQ(CountChanged(r, {0, 0, 30, 30}), 20);
    EXPECT_TRUE(Near(r.PixelAt(8, 6), tex->GetPixelBottomUp(3, 1)));
    EXPECT_TRUE(Near(r.PixelAt(12, 9), tex->GetPixelBottomUp(7, 4)));
    // Partly off the frame: only the visible part is drawn, nothing wraps around.
    r.BeginFrame(30, 30, kBg);
    // The image spans x -10 to 9 and y 20 to 39, so a 10 x 10 piece falls inside the 30 x 30
    // frame.
    r.DrawTexture(*tex, CornersOf({-10, 20, 20, 20}));
    EXPECT_EQ(CountChanged(r, {0, 0, 30, 30}), 10 * 10);
}
