/*
 * Draws quads into small textures and compares the pixels, mostly one way of drawing against
 * another instead of against stored pictures. The fastest route is held to the general one within
 * two levels a channel, while compact textures must match their RGBA form exactly on the same
 * route. The remaining tests cover what stands around a draw: filling runs of pixels, telling
 * whether a quad hides all before it, and bounding the rows it may touch. Random shapes come from
 * fixed seeds, and both sides of a comparison get the same quad, clip and starting background.
 */
#include "engine/gfx/Rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace engine;

namespace {

// Random bytes in every channel, so neighbouring texels differ sharply and a sample taken from the
// wrong place shows up. With opaque set, each fourth byte, the alpha, is then raised to 255.
std::shared_ptr<Texture> Noise(int w, int h, std::mt19937& rng, bool opaque) {
    auto t = std::make_shared<Texture>(w, h);
    for (auto& b : t->pixels()) b = static_cast<uint8_t>(rng() & 0xff);
    if (opaque)
        for (size_t i = 3; i < t->pixels().size(); i += 4) t->pixels()[i] = 255;
    return t;
}

// Selects the kind of quad one run of the test draws. The flags combine freely; position, size,
// tint and clip still vary by trial.
struct Shape {
    const char* name;
    bool rotated, scaled, textured, pixelAligned;
};

// Test names may not hold spaces, so "rotated solid" becomes "rotated_solid".
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
}

class FastRoute : public ::testing::TestWithParam<Shape> {};

}  // namespace

// Every fast path must draw what the general per-pixel route draws.
TEST_P(FastRoute, MatchesGeneralRouteWithinTwoLevels) {
    const Shape& shape = GetParam();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0, 1);
    auto tex = Noise(37, 29, rng, false);
    auto opaqueTex = Noise(16, 16, rng, true);
    std::vector<uint8_t> scratch;
    for (int trial = 0; trial < 40; ++trial) {
        // Half the trials on a transparent target (render textures), half opaque.
        Color bg(unit(rng), unit(rng), unit(rng), trial % 2 ? 1.0f : unit(rng));
        Texture fast(64, 48, bg), general(64, 48, bg);
        QuadDraw q;
        // Corners start from -10, so some quads hang over the left and top edges and others over
        // the right and bottom ones. An unscaled quad is 16 x 16, the size of the opaque texture,
        // which then falls one texel to a pixel.
        float x = unit(rng) * 60 - 10, y = unit(rng) * 44 - 10;
        float w = shape.scaled ? 3 + unit(rng) * 50 : 16, h = shape.scaled ? 3 + unit(rng) * 40 : 16;
        if (shape.pixelAligned) {
            x = std::floor(x);
            y = std::floor(y);
        }
        q.corners = CornersOf({x, y, w, h});
        // Turns the corners about the quad's middle by an angle up to nearly a full circle (6.28
        // radians), which keeps its size and leaves its edges off the pixel grid.
        if (shape.rotated) {
            float a = unit(rng) * 6.28f, cs = std::cos(a), sn = std::sin(a);
            Vector2 m{x + w / 2, y + h / 2};
            for (auto& p : q.corners) {
                Vector2 d = p - m;
                p = m + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            }
        }
        if (shape.textured) {
            // The choices below cycle at different lengths (texture by 3, part and tint by 4, clip
            // by 5), so the trials mix them in many combinations.
            q.texture = trial % 3 == 0 ? opaqueTex.get() : tex.get();
            // A part of the larger texture (the whole one when unscaled).
            if (trial % 4 == 1 && q.texture == tex.get())
                q.source = shape.scaled ? Rect{2, 3, 11, 9} : Rect{2, 3, 16, 16};
        }
        const float tints[][4] = {{1, 1, 1, 1}, {1, 1, 1, 0.8f}, {0.3f, 0.9f, 0.5f, 0.6f}, {0.2f, 0.4f, 1, 1}};
        const auto& tn = tints[trial % 4];
        q.tint = Color(tn[0], tn[1], tn[2], tn[3]);
        // The left edge at 7.5 cuts through the middle of a pixel column, so both routes must
        // agree on which side of the clip that column falls.
        Rect clip = trial % 5 == 0 ? Rect{7.5f, 5, 40, 30} : Rect{0, 0, 64, 48};
        Rasterizer::DrawQuad(fast, q, clip, scratch, Rasterizer::Route::Fastest);
        Rasterizer::DrawQuad(general, q, clip, scratch, Rasterizer::Route::General);
        const auto& a = fast.pixels();
        const auto& b = general.pixels();
        // Each target gets one quad only, so differences in rounding cannot build up over trials.
        // The subtraction is done in int and may go negative, hence the abs.
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_LE(std::abs(a[i] - b[i]), 2)
                << shape.name << " trial " << trial << " pixel " << i / 4 << " channel " << i % 4;
    }
}

// Flags stand in the order rotated, scaled, textured, pixelAligned. Only the unscaled image is
// placed on whole pixels.
INSTANTIATE_TEST_SUITE_P(Shapes, FastRoute,
                         ::testing::Values(Shape{"unscaled image", false, false, true, true},
                                           Shape{"scaled image", false, true, true, false},
                                           Shape{"rotated image", true, true, true, false},
                                           Shape{"solid rect", false, true, false, false},
                                           Shape{"rotated solid", true, true, false, false}),
                         ShapeName);

// A picture held as RGB (no alpha) or as alpha alone (glyph pages) draws
// exactly what its RGBA form draws, on both routes and every kind of quad.
TEST(CompactTextures, DrawLikeTheirRgbaForm) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(0, 1);
    const int w = 23, h = 17;
    auto opaque = Noise(w, h, rng, true);
    Texture rgb(w, h, PixelFormat::Rgb8);
    // Texel i starts at byte i * 4 in the RGBA picture and at i * 3 in the RGB one; the alpha left
    // out is 255 throughout.
    for (int i = 0; i < w * h; ++i) std::copy_n(&opaque->pixels()[i * 4], 3, &rgb.pixels()[i * 3]);
    Texture alpha(w, h, PixelFormat::Alpha8), white(w, h, Color(1, 1, 1, 0));
    // The same random byte goes to both: as the only byte of a texel in one, and as the alpha of a
    // white texel in the other.
    for (int i = 0; i < w * h; ++i) alpha.pixels()[i] = white.pixels()[i * 4 + 3] = static_cast<uint8_t>(rng());
    // A picture with a clear border, held without it: the texels sampled
    // across the box's edge mix with clear ones as in the whole picture.
    Texture bordered(w, h);
    for (int y = 3; y < 12; ++y)
        for (int x = 5; x < 15; ++x) {
            Color c = opaque->GetPixel(x, y);
            // Alpha runs from 0.45 in row 3 to 0.85 in row 11, so no texel of the box is clear and
            // the border around it is all there is to drop.
            c.a = 0.3f + y * 0.05f;
            bordered.SetPixel(x, y, c);
        }
    DecodedImage image{w, h, bordered.pixels(), 4, std::nullopt};
    ImageCodec::DropClearBorder(image);
    // Without a held box the picture would still be whole, and the trimmed case would compare
    // nothing new.
    ASSERT_TRUE(image.held);
    auto trimmed = Texture::FromImage(image, nullptr);
    struct Case {
        const char* what;
        const Texture* full;
        const Texture* compact;
    } cases[] = {{"rgb", opaque.get(), &rgb}, {"alpha", &white, &alpha}, {"trimmed", &bordered, trimmed.get()}};
    std::vector<uint8_t> scratch;
    for (const Case& c : cases) {
        for (int trial = 0; trial < 24; ++trial) {
            QuadDraw q;
            // Trials go in threes: 0 draws at the picture's own size, 1 scales, and 2 scales and
            // turns.
            const bool scaled = trial % 3 != 0, rotated = trial % 3 == 2;
            const float x = std::floor(unit(rng) * 30), y = std::floor(unit(rng) * 20);
            q.corners = CornersOf({x, y, scaled ? 5 + unit(rng) * 40 : w, scaled ? 5 + unit(rng) * 30 : h});
            // Swapping two opposite corners mirrors the quad about its other diagonal, so texture
            // rows run along screen columns while the edges stay straight.
            if (rotated) std::swap(q.corners[1], q.corners[3]);
            q.tint = trial % 2 ? Color::white() : Color(0.4f, 0.8f, 0.6f, 0.7f);
            // Covers columns 2 to 10, across the left edge of the trimmed picture's box at column
            // 5, so dropped and held texels are both sampled.
            if (trial % 4 == 1) q.source = Rect{2, 3, 9, 7};
            for (auto route : {Rasterizer::Route::Fastest, Rasterizer::Route::General}) {
                Texture a(48, 40, Color(0.2f, 0.3f, 0.4f, 1)), b = a;
                q.texture = c.full;
                Rasterizer::DrawQuad(a, q, {0, 0, 48, 40}, scratch, route);
                q.texture = c.compact;
                Rasterizer::DrawQuad(b, q, {0, 0, 48, 40}, scratch, route);
                // Compares the two forms within one route, so no rounding allowance is needed as
                // it is between routes.
                ASSERT_EQ(a.pixels(), b.pixels()) << c.what << " trial " << trial;
            }
        }
    }
}

TEST(FillPixels, RepeatsOneValueOverAnyLength) {
    const uint8_t v[4] = {1, 2, 3, 4};
    for (size_t n : {0u, 1u, 2u, 3u, 7u, 64u, 1000u}) {
        // One spare pixel of 9s catches a write past the end, and with n = 0 it is the whole
        // buffer, which must stay untouched.
        std::vector<uint8_t> buf(n * 4 + 4, 9);
        Rasterizer::FillPixels(buf.data(), n, v);
        for (size_t i = 0; i < n * 4; ++i) ASSERT_EQ(buf[i], v[i % 4]) << n;
        for (size_t i = n * 4; i < buf.size(); ++i) ASSERT_EQ(buf[i], 9) << "wrote past the end at " << n;
    }
}

// Only a quad that sets every pixel without reading it may stand for all
// that came before it.
TEST(Overwrites, OnlyOpaqueQuadsOverTheWholeFrame) {
    // The RGBA picture is opaque white throughout, yet its case below expects false: the format
    // decides, not the texels.
    Texture rgb(4, 4, PixelFormat::Rgb8), rgba(4, 4, Color::white()), alpha(4, 4, PixelFormat::Alpha8);
    Material material;
    const Rect frame{0, 0, 20, 10};
    // A quad on a 20 x 10 frame and the answer expected. An empty source stands for the whole
    // picture. The column case ends at 19.4, short of the last column's centre at 19.5, and the
    // masked one has its clip stop a row early.
    struct Case {
        const char* what;
        Rect at;
        const Texture* texture;
        Rect source;
        Color tint;
        const Material* material;
        Rect clip;
        bool overwrites;
    } cases[] = {
        {"rgb picture", frame, &rgb, {}, Color::white(), nullptr, frame, true},
        {"rgb picture past the edges", {-3, -2, 30, 15}, &rgb, {}, Color(0.5f, 1, 1, 1), nullptr, frame, true},
        {"opaque fill", frame, nullptr, {}, Color(0.2f, 0.3f, 0.4f, 1), nullptr, frame, true},
        {"picture with alpha", frame, &rgba, {}, Color::white(), nullptr, frame, false},
        {"glyph page", frame, &alpha, {}, Color::white(), nullptr, frame, false},
        {"faded", frame, &rgb, {}, Color(1, 1, 1, 0.99f), nullptr, frame, false},
        {"clear fill", frame, nullptr, {}, Color(1, 1, 1, 0.5f), nullptr, frame, false},
        {"shaded", frame, &rgb, {}, Color::white(), &material, frame, false},
        {"one row short", {0, 1, 20, 9}, &rgb, {}, Color::white(), nullptr, frame, false},
        {"one column short", {0, 0, 19.4f, 10}, &rgb, {}, Color::white(), nullptr, frame, false},
        {"masked", frame, &rgb, {}, Color::white(), nullptr, {0, 0, 20, 9}, false},
        {"source past the picture", frame, &rgb, {0, 0, 6, 4}, Color::white(), nullptr, frame, false},
    };
    for (const Case& c : cases) {
        QuadDraw q;
        q.corners = CornersOf(c.at);
        q.texture = c.texture;
        q.source = c.source;
        q.tint = c.tint;
        q.material = c.material;
        EXPECT_EQ(Rasterizer::Overwrites(q, c.clip, 20, 10), c.overwrites) << c.what;
    }
}

// The rows a quad may touch hold every row it does touch.
TEST(RowsOf, HoldsEveryRowTheQuadDraws) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<uint8_t> scratch;
    for (int trial = 0; trial < 60; ++trial) {
        Texture target(40, 30, Color::clear());
        QuadDraw q;
        const float x = unit(rng) * 50 - 5, y = unit(rng) * 40 - 5;
        // Four loosely placed corners make uneven, slanted quads, some partly or wholly off the
        // target.
        q.corners = {Vector2{x, y}, Vector2{x + unit(rng) * 9, y + 3 + unit(rng) * 20},
                     Vector2{x + 20 * unit(rng), y + 25 * unit(rng)},
                     Vector2{x + 5 + unit(rng) * 9, y - unit(rng) * 6}};
        q.tint = Color(1, 0, 0, 1);
        const Rect clip{unit(rng) * 10, unit(rng) * 10, 40, 30};
        Rasterizer::DrawQuad(target, q, clip, scratch);
        const Rasterizer::Rows rows = Rasterizer::RowsOf(q, clip, 30);
        // Rows count from the bottom, with from included and to left out. The target starts clear
        // and the quad is opaque red, so any alpha above zero marks a pixel it drew. Only rows
        // missing from the range fail; a range wider than needed passes.
        for (int row = 0; row < 30; ++row)
            for (int col = 0; col < 40; ++col)
                if (target.GetPixelBottomUp(col, row).a > 0) {
                    ASSERT_TRUE(row >= rows.from && row < rows.to) << "trial " << trial << " row " << row;
                }
    }
}
