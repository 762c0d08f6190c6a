#pragma once
// Small helpers shared by the graphics tests.
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace gfxtest {

using namespace engine;

// The filter type of each row of an 8-bit, non-interlaced RGB or RGBA PNG;
// empty when the picture is of another kind or its data does not inflate.
inline std::vector<int> PngRowFilters(const std::vector<uint8_t>& png) {
    if (png.size() < 33) return {};
    auto word = [&png](size_t at) {
        return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 | png[at + 3];
    };
    const uint32_t width = word(16), height = word(20);
    const int channels = png[25] == 6 ? 4 : png[25] == 2 ? 3 : 0;
    if (png[24] != 8 || channels == 0 || png[28] != 0 || width > 1U << 14 || height > 1U << 14) return {};
    std::vector<uint8_t> data;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = word(at);
        if (length > png.size() - at - 12) return {};
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
            data.insert(data.end(), png.begin() + static_cast<long>(at) + 8,
                        png.begin() + static_cast<long>(at) + 8 + length);
        at += 12 + static_cast<size_t>(length);
    }
    const size_t row = static_cast<size_t>(width) * channels + 1;
    std::vector<uint8_t> raw(row * height);
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, data.data(), data.size()) != Z_OK || size != raw.size()) return {};
    std::vector<int> filters;
    for (uint32_t y = 0; y < height; ++y) filters.push_back(raw[y * row]);
    return filters;
}
inline bool Near(Color a, Color b, float tol = 2.0f / 255.0f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

// A texture whose every pixel differs, for checks that sampling is exact.
inline std::shared_ptr<Texture> Gradient(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color(x / float(w), y / float(h), 0.5f, 1));
    return t;
}

// A PNG of colour type RGB (no alpha channel) holding the texture's colours.
inline std::vector<uint8_t> EncodeRgbPng(const Texture& t) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(t.width());
    image.height = static_cast<png_uint_32>(t.height());
    png_alloc_size_t size = 0;
    const std::vector<uint8_t> rgba = t.RgbaPixels();
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
    image.format = PNG_FORMAT_RGB;
    png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
    out.resize(size);
    return out;
}

}  // namespace gfxtest

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine
