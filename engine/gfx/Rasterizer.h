#pragma once
// The software renderer's quad rasteriser, on its own so both of its routes
// (the general one and the span fast paths) can be driven and compared.
#include <cstdint>
#include <vector>

#include "engine/gfx/Renderer.h"

namespace engine::Rasterizer {

enum class Route { Fastest, General };

// Canvas rows [from, to), y up from the bottom.
struct Rows {
    int from = 0, to = 0;
    bool empty() const { return from >= to; }
};

// Draws q into target (canvas y up) inside clip. scratch is reused between
// calls to hold a row of source pixels.
void DrawQuad(Texture& target, const QuadDraw& q, Rect clip, std::vector<uint8_t>& scratch,
              Route route = Route::Fastest);
// The same limited to rows, without marking the target changed: a band of
// the frame, which may be drawn beside other bands on other threads. Each
// row comes out as a whole draw leaves it.
void DrawQuadRows(Texture& target, const QuadDraw& q, Rect clip, Rows rows, std::vector<uint8_t>& scratch,
                  Route route = Route::Fastest);
// The rows of a height-row target that q may touch inside clip.
Rows RowsOf(const QuadDraw& q, Rect clip, int height);
// True when q sets every pixel of a width x height target without reading
// what was there (an opaque quad over the whole frame).
bool Overwrites(const QuadDraw& q, Rect clip, int width, int height);

// Sets n pixels to one RGBA value.
void FillPixels(uint8_t* dst, size_t n, const uint8_t rgba[4]);

// n texels of an Rgb8 or Alpha8 texture's row, as RGBA into out.
void ExpandRow(const uint8_t* src, PixelFormat format, int n, uint8_t* out);

}  // namespace engine::Rasterizer
