/*
 * Blends, tints, interpolates and widens rows of 8-bit pixels in integer arithmetic, with straight
 * alpha and no shared state. Where SSE2 is available, blending and tinting take four pixels at a
 * time and MixRows sixteen bytes; the Scalar versions finish the remainder, or do the whole row
 * elsewhere. Both paths round alike, so a pixel's result does not depend on its place in the row:
 * a change to one path's arithmetic must be made in the other too.
 */
#include "engine/gfx/PixelKernels.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::PixelKernels {

namespace {

static_assert(std::endian::native == std::endian::little, "pixel words are read as R, G, B, A from the low byte");

// x / 255 rounded down, exact for 0 <= x < 65535, without a division.
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }
// Adding 127 before the floor rounds to the nearest: 128 * 128 gives 16384 + 127 = 16511, and
// Div255 makes 64 of it. The largest input, 255 * 255 + 127 = 65152, stays inside Div255's exact
// range.
inline int MulByte(int a, int b) { return Div255(a * b + 127); }

// Source-over with straight alpha onto one pixel of any alpha.
inline void BlendOver(uint8_t* d, const uint8_t* s) {
    const int r = s[0], g = s[1], b = s[2], a = s[3];
    // Leaving here also keeps oa at 1 or more below, so the divisions never see zero.
    if (a <= 0) return;
    if (a >= 255) {
        std::memcpy(d, s, 4);
        return;
    }
    const int inv = 255 - a;
    if (d[3] == 255) {
        d[0] = static_cast<uint8_t>(Div255(r * a + d[0] * inv + 127));
        d[1] = static_cast<uint8_t>(Div255(g * a + d[1] * inv + 127));
        d[2] = static_cast<uint8_t>(Div255(b * a + d[2] * inv + 127));
        return;
    }
    // da is the share of the destination still visible, and colours are averaged by a and da. Red
    // 255 at alpha 128 over red 0 at alpha 128: da = 64, oa = 192, red = (32640 + 96) / 192 = 170.
    // Over a fully clear pixel da is 0 and the source colour comes through unchanged.
    const int da = Div255(d[3] * inv + 127), oa = a + da;
    d[0] = static_cast<uint8_t>((r * a + d[0] * da + oa / 2) / oa);
    d[1] = static_cast<uint8_t>((g * a + d[1] * da + oa / 2) / oa);
    d[2] = static_cast<uint8_t>((b * a + d[2] * da + oa / 2) / oa);
    d[3] = static_cast<uint8_t>(oa);
}

// Over an opaque pixel: red and blue share one multiply in 16-bit lanes.
inline void BlendOverOpaque(uint8_t* dst, const uint8_t* src) {
    uint32_t sp, dp;
    std::memcpy(&sp, src, 4);
    std::memcpy(&dp, dst, 4);
    const uint32_t a = sp >> 24, inv = 255 - a;
    // Each lane peaks at 65152 here and at 65407 after the next correction, so red never carries
    // into blue. The weights a and inv must add up to 255 for that to hold.
    uint32_t rb = (sp & 0x00FF00FFu) * a + (dp & 0x00FF00FFu) * inv + 0x007F007Fu;
    uint32_t g = ((sp >> 8) & 0xFFu) * a + ((dp >> 8) & 0xFFu) * inv + 0x7Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
    const uint32_t out = rb | (g << 8) | (dp & 0xFF000000u);
    std::memcpy(dst, &out, 4);
}

#if defined(__SSE2__)
// (x + 1 + (x >> 8)) >> 8 in each 16-bit lane: Div255 for x < 65535.
inline __m128i Div255x8(__m128i x) {
    // The lanes are treated as unsigned: the shift is logical, and blend sums up to 65152 do not
    // wrap when the correction is added.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Four pixels over four opaque ones; the destination alpha stays.
inline __m128i BlendOpaque4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(127), full = _mm_set1_epi16(255);
    auto half = [&](__m128i s16, __m128i d16) {
        // Copies each pixel's alpha, lane 3 of its four, over all its lanes, so one multiply
        // weights every channel.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a))), bias);
        return Div255x8(x);
    };
    __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // The blend ran over the alpha lanes as well; that result is masked off and the destination's
    // alpha put back.
    return _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(lo, hi)), _mm_and_si128(alpha, d));
}

// tint16 holds R, G, B, A twice in 16-bit lanes, one set per pixel of each half. Alpha is scaled
// like the colours, and the rounding is MulByte's.
inline __m128i Tint4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(127);
    __m128i lo = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16), bias));
    __m128i hi = Div255x8(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16), bias));
    return _mm_packus_epi16(lo, hi);
}

// Bit k set when pixel k's alpha byte is 255 (0xF: all four).
inline int OpaqueMask(__m128i px) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i eq = _mm_cmpeq_epi32(_mm_and_si128(px, alpha), alpha);
    return _mm_movemask_ps(_mm_castsi128_ps(eq));
}
// Bit k set when pixel k's alpha byte is 0, whatever its colour bytes hold.
inline int ClearMask(__m128i px) {
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i eq = _mm_cmpeq_epi32(_mm_and_si128(px, alpha), _mm_setzero_si128());
    return _mm_movemask_ps(_mm_castsi128_ps(eq));
}
#endif

}  // namespace

namespace Scalar {

void BlendSpan(uint8_t* dst, const uint8_t* src, int n) {
    for (int i = 0; i < n; ++i, src += 4, dst += 4) {
        if (dst[3] == 255)
            BlendOverOpaque(dst, src);
        else
            BlendOver(dst, src);
    }
}

void TintSpan(uint8_t* out, const uint8_t* src, int n, const uint8_t tint[4]) {
    // The index modulo 4 picks the channel's tint factor, so src must start on a pixel's red byte.
    for (int i = 0; i < n * 4; ++i) out[i] = static_cast<uint8_t>(MulByte(src[i], tint[i % 4]));
}

void MixRows(const uint16_t* top, const uint16_t* bottom, int wy, size_t count, uint8_t* out) {
    // wy is the bottom row's weight in 256ths, from 0 to 256. Row values are bytes scaled by 256,
    // at most 65280, which keeps the result within 255. With top 25600, bottom 51200 and wy 64:
    // (25600 * 192 + 51200 * 64 + 32768) >> 16 = 125.
    const uint32_t w = static_cast<uint32_t>(wy), wt = 256 - w;
    for (size_t k = 0; k < count; ++k) out[k] = static_cast<uint8_t>((top[k] * wt + bottom[k] * w + 32768) >> 16);
}

}  // namespace Scalar

void BlendSpan(uint8_t* dst, const uint8_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4, src += 16, dst += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        // A clear group leaves the target alone without reading it; an opaque one replaces it
        // whatever its alpha. Only mixed groups pay for a blend.
        if (ClearMask(s) == 0xF) continue;
        if (OpaqueMask(s) == 0xF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        // The vector blend assumes opaque targets, so a single translucent one sends the whole
        // group through the scalar path.
        if (OpaqueMask(d) == 0xF)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), BlendOpaque4(s, d));
        else
            Scalar::BlendSpan(dst, src, 4);
    }
#endif
    Scalar::BlendSpan(dst, src, n - i);
}

void TintSpan(uint8_t* out, const uint8_t* src, int n, const uint8_t tint[4]) {
    int i = 0;
#if defined(__SSE2__)
    // The intrinsic lists the highest lane first, so tint[0] lands in the lowest lane, beside red.
    const __m128i t = _mm_set_epi16(tint[3], tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0]);
    for (; i + 4 <= n; i += 4, src += 16, out += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         Tint4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), t));
#endif
    Scalar::TintSpan(out, src, n - i, tint);
}

void MixRows(const uint16_t* top, const uint16_t* bottom, int wy, size_t count, uint8_t* out) {
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i wb = _mm_set1_epi16(static_cast<short>(wy)), wt = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i half = _mm_set1_epi32(32768);
    // Eight sums of 32 bits from the 16-bit products' low and high halves.
    auto eight = [&](const uint16_t* t, const uint16_t* b) {
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i bv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        // A 16-bit by 16-bit product needs 32 bits: interleaving the low and high halves rebuilds
        // it. The high half must come from the unsigned multiply, as row values pass 32767.
        const __m128i tl = _mm_mullo_epi16(tv, wt), th = _mm_mulhi_epu16(tv, wt);
        const __m128i bl = _mm_mullo_epi16(bv, wb), bh = _mm_mulhi_epu16(bv, wb);
        __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh)), half);
        __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh)), half);
        return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
    };
    for (; k + 16 <= count; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_packus_epi16(eight(top + k, bottom + k), eight(top + k + 8, bottom + k + 8)));
#endif
    Scalar::MixRows(top + k, bottom + k, wy, count - k, out + k);
}

void ExpandRgb(const uint8_t* src, int n, uint8_t* out) {
    int i = 0;
    // Four texels are three whole words.
    for (; i + 4 <= n; i += 4, src += 12, out += 16) {
        uint32_t w[3], p[4];
        std::memcpy(w, src, 12);
        // In memory order the words hold R0 G0 B0 R1, G1 B1 R2 G2 and B2 R3 G3 B3. Shifts line up
        // each texel's three bytes, and the OR overwrites the neighbour's byte on top with alpha
        // 255. Exactly 12 bytes are read per group, so nothing past the row is touched.
        p[0] = w[0] | 0xFF000000u;
        p[1] = (w[0] >> 24) | (w[1] << 8) | 0xFF000000u;
        p[2] = (w[1] >> 16) | (w[2] << 16) | 0xFF000000u;
        p[3] = (w[2] >> 8) | 0xFF000000u;
        std::memcpy(out, p, 16);
    }
    for (; i < n; ++i, src += 3, out += 4) {
        out[0] = src[0];
        out[1] = src[1];
        out[2] = src[2];
        out[3] = 255;
    }
}

void ExpandAlpha(const uint8_t* src, int n, uint8_t* out) {
    for (int i = 0; i < n; ++i) {
        // White with the source byte as alpha: 0x80 becomes FF FF FF 80 in memory.
        const uint32_t p = 0x00FFFFFFu | (uint32_t{src[i]} << 24);
        std::memcpy(out + i * 4, &p, 4);
    }
}

}  // namespace engine::PixelKernels
