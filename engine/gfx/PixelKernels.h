#pragma once
// The rasteriser's inner loops over runs of RGBA pixels. Four pixels at a
// time with SSE2 where the machine has it; the plain loops give the same bytes.
#include <cstddef>
#include <cstdint>

namespace engine::PixelKernels {

// Source-over of n straight-alpha pixels onto dst.
void BlendSpan(uint8_t* dst, const uint8_t* src, int n);
// out = src * tint per channel, each rounded to the nearest byte; out may be src.
void TintSpan(uint8_t* out, const uint8_t* src, int n, const uint8_t tint[4]);
// n RGB texels (3 bytes each) as opaque RGBA.
void ExpandRgb(const uint8_t* src, int n, uint8_t* out);
// n alpha texels as white RGBA of that alpha.
void ExpandAlpha(const uint8_t* src, int n, uint8_t* out);

// out[k] = (top[k] * (256 - wy) + bottom[k] * wy + 32768) >> 16 for k < count:
// the vertical step of a bilinear fetch (wy 0..256).
void MixRows(const uint16_t* top, const uint16_t* bottom, int wy, size_t count, uint8_t* out);

// The plain loops, for the machines without the wide ones and for comparing.
namespace Scalar {
void BlendSpan(uint8_t* dst, const uint8_t* src, int n);
void TintSpan(uint8_t* out, const uint8_t* src, int n, const uint8_t tint[4]);
void MixRows(const uint16_t* top, const uint16_t* bottom, int wy, size_t count, uint8_t* out);
}  // namespace Scalar

}  // namespace engine::PixelKernels
