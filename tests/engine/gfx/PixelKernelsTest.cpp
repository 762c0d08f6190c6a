/*
 * Checks the pixel loops a span at a time, on random pixels and on small cases worked out by hand.
 * The blend, tint and row mix are each run twice on equal input, once by the plain function and
 * once by its Scalar counterpart, and the bytes must be identical, not merely close. The tint and
 * the texel expansion are also held to a formula or layout written out here. Where output could
 * run too far, spare bytes after it must keep their filler value. Fixed seeds make a failing run
 * repeat.
 */
#include "engine/gfx/PixelKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

// Runs of pixels of every kind the blend meets: clear, opaque, in between,
// over opaque and over clear targets, in runs not a multiple of four long.
std::vector<uint8_t> Pixels(std::mt19937& rng, int n, int kind) {
    std::vector<uint8_t> p(static_cast<size_t>(n) * 4);
    for (auto& b : p) b = static_cast<uint8_t>(rng());
    for (int i = 0; i < n; ++i) {
        uint8_t& a = p[static_cast<size_t>(i) * 4 + 3];
        // Kinds 0 to 3 give the whole run one sort of alpha: zero, 255, random, or random with the
        // lowest bit set and so not zero. Kind 4 picks among those four anew for each pixel, so
        // neighbours in one group of four can differ.
        const int pick = kind == 4 ? static_cast<int>(rng() % 4) : kind;
        a = pick == 0 ? 0 : pick == 1 ? 255 : pick == 2 ? a : static_cast<uint8_t>(a | 1);
    }
    return p;
}

}  // namespace

TEST(PixelKernels, WideBlendGivesThePlainLoopsBytes) {
    std::mt19937 rng(7);
    // Lengths 1 and 3 are less than one group of four, 4 and 64 are whole groups, and 5, 17 and
    // 301 leave one pixel over.
    for (int n : {1, 3, 4, 5, 17, 64, 301})
        for (int srcKind = 0; srcKind < 5; ++srcKind)
            for (int dstKind : {1, 4}) {
                const auto src = Pixels(rng, n, srcKind);
                // The second name is initialised from the first, so both blends start from the
                // same target bytes.
                auto wide = Pixels(rng, n, dstKind), plain = wide;
                PixelKernels::BlendSpan(wide.data(), src.data(), n);
                PixelKernels::Scalar::BlendSpan(plain.data(), src.data(), n);
                ASSERT_EQ(wide, plain) << n << " pixels, source kind " << srcKind << ", target kind " << dstKind;
            }
}

TEST(PixelKernels, BlendOverOpaqueRoundsToTheNearestLevel) {
    // Colours are not premultiplied. Blue at alpha 64 over opaque red leaves 255 * (255 - 64) /
    // 255 = 191 red and adds 64 blue. Over a clear target the source comes through with its colour
    // and alpha unchanged, as the last case shows.
    struct Case {
        uint8_t src[4], dst[4], out[4];
    } cases[] = {{{255, 255, 255, 128}, {0, 0, 0, 255}, {128, 128, 128, 255}},
                 {{0, 0, 255, 64}, {255, 0, 0, 255}, {191, 0, 64, 255}},
                 {{9, 9, 9, 0}, {1, 2, 3, 255}, {1, 2, 3, 255}},
                 {{9, 8, 7, 255}, {1, 2, 3, 255}, {9, 8, 7, 255}},
                 {{200, 100, 50, 128}, {0, 0, 0, 0}, {200, 100, 50, 128}}};
    for (const Case& c : cases) {
        // Four alike, so the wide loop takes them.
        std::vector<uint8_t> src, dst;
        for (int k = 0; k < 4; ++k) {
            src.insert(src.end(), c.src, c.src + 4);
            dst.insert(dst.end(), c.dst, c.dst + 4);
        }
        PixelKernels::BlendSpan(dst.data(), src.data(), 4);
        for (int k = 0; k < 16; ++k) EXPECT_EQ(dst[k], c.out[k % 4]) << "channel " << k % 4;
    }
}

TEST(PixelKernels, TintGivesThePlainLoopsBytesInPlaceToo) {
    std::mt19937 rng(11);
    const uint8_t tints[][4] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {128, 64, 255, 200}, {1, 254, 127, 128}};
    for (int n : {1, 4, 7, 33, 256})
        for (const auto& t : tints) {
            auto src = Pixels(rng, n, 4);
            std::vector<uint8_t> wide(src.size()), plain(src.size());
            PixelKernels::TintSpan(wide.data(), src.data(), n, t);
            PixelKernels::Scalar::TintSpan(plain.data(), src.data(), n, t);
            ASSERT_EQ(wide, plain) << n;
            // Adding 127 before dividing rounds to the nearest level: 3 tinted by 128 is 384 /
            // 255, about 1.5, and (384 + 127) / 255 gives 2. This check keeps both loops from
            // agreeing on a wrong result.
            for (size_t i = 0; i < src.size(); ++i)
                ASSERT_EQ(plain[i], (src[i] * t[i % 4] + 127) / 255) << "channel " << i % 4;
            // Must come last, since it overwrites the source the checks above still read.
            PixelKernels::TintSpan(src.data(), src.data(), n, t);
            ASSERT_EQ(src, plain) << "in place, " << n;
        }
}

TEST(PixelKernels, ExpandsRgbAndAlphaTexelsWithoutReadingOrWritingPastThem) {
    std::mt19937 rng(3);
    for (int n : {1, 2, 3, 4, 5, 8, 13}) {
        std::vector<uint8_t> rgb(static_cast<size_t>(n) * 3), alpha(static_cast<size_t>(n));
        for (auto& b : rgb) b = static_cast<uint8_t>(rng());
        for (auto& b : alpha) b = static_cast<uint8_t>(rng());
        // One extra texel of 7s follows each output. Left alone, the two guards add up to 14 at
        // each byte.
        std::vector<uint8_t> out(static_cast<size_t>(n) * 4 + 4, 7), out2 = out;
        PixelKernels::ExpandRgb(rgb.data(), n, out.data());
        PixelKernels::ExpandAlpha(alpha.data(), n, out2.data());
        for (int i = 0; i < n; ++i) {
            for (int ch = 0; ch < 3; ++ch) {
                ASSERT_EQ(out[i * 4 + ch], rgb[i * 3 + ch]) << n << " texel " << i;
                ASSERT_EQ(out2[i * 4 + ch], 255);
            }
            ASSERT_EQ(out[i * 4 + 3], 255);
            ASSERT_EQ(out2[i * 4 + 3], alpha[i]);
        }
        for (int k = n * 4; k < n * 4 + 4; ++k) ASSERT_EQ(out[k] + out2[k], 14) << "wrote past " << n;
    }
}

TEST(PixelKernels, WideRowMixGivesThePlainLoopsBytes) {
    std::mt19937 rng(13);
    for (size_t count : {1u, 15u, 16u, 17u, 48u, 301u})
        for (int wy : {0, 1, 77, 128, 255, 256}) {
            std::vector<uint16_t> top(count), bottom(count);
            // Row mixes reach 255 * 256.
            for (size_t k = 0; k < count; ++k) {
                // 255 * 256 is 65280, which still fits in 16 bits. Every fifth bottom value is set
                // to that top of the range, where a sum too narrow would overflow first.
                top[k] = static_cast<uint16_t>(rng() % (255 * 256 + 1));
                bottom[k] = k % 5 ? static_cast<uint16_t>(rng() % (255 * 256 + 1)) : 255 * 256;
            }
            std::vector<uint8_t> wide(count + 1, 9), plain(count + 1, 9);
            PixelKernels::MixRows(top.data(), bottom.data(), wy, count, wide.data());
            PixelKernels::Scalar::MixRows(top.data(), bottom.data(), wy, count, plain.data());
            ASSERT_EQ(wide, plain) << count << " at weight " << wy;
            ASSERT_EQ(wide[count], 9) << "wrote past " << count;
        }
}
