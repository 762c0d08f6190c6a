#pragma once
// The software renderer's quad rasteriser, on its own so both of its routes
// (the general one and the span fast paths) can be driven and compared.
#include <cstdint>
#include <vector>

#include "engine/gfx/Renderer.h"

namespace engine::Rasterizer {

enum class Route { Fastest, General };

// Draws q into target (canvas y up) inside clip. scratch is reused between
// calls to hold a row of source pixels.
void DrawQuad(Texture& target, const QuadDraw& q, Rect clip, std::vector<uint8_t>& scratch,
              Route route = Route::Fastest);

// Sets n pixels to one RGBA value.
void FillPixels(uint8_t* dst, size_t n, const uint8_t rgba[4]);

// n texels of an Rgb8 or Alpha8 texture's row, as RGBA into out.
void ExpandRow(const uint8_t* src, PixelFormat format, int n, uint8_t* out);

}  // namespace engine::Rasterizer
