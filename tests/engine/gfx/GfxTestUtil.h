#pragma once
// Small helpers shared by the graphics tests.
#include <cmath>
#include <memory>
#include <ostream>

#include "engine/core/Math.h"
#include "engine/gfx/Texture.h"

namespace gfxtest {

using namespace engine;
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

}  // namespace gfxtest

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine
