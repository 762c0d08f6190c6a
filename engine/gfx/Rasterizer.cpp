#include "engine/gfx/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gfx/PixelKernels.h"

namespace engine::Rasterizer {

namespace {

int ToByte(float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); }

// x / 255 rounded down, exact for 0 <= x < 65535, without a division.
inline int Div255(int x) { return (x + 1 + (x >> 8)) >> 8; }
// a * b / 255 rounded to nearest, for bytes a and b.
inline int MulByte(int a, int b) { return Div255(a * b + 127); }

// Source-over with straight alpha; all values 0..255.
inline void BlendOver(uint8_t* d, int r, int g, int b, int a) {
    const uint8_t s[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a)};
    PixelKernels::Scalar::BlendSpan(d, s, 1);
}

struct Tint {
    int r, g, b, a;
    bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Tints n source pixels into work (which may be src itself) unless the tint
// is white, and blends them.
void TintAndBlend(uint8_t* dst, const uint8_t* src, int n, Tint t, uint8_t* work) {
    if (!t.white()) {
        const uint8_t bytes[4] = {static_cast<uint8_t>(t.r), static_cast<uint8_t>(t.g), static_cast<uint8_t>(t.b),
                                  static_cast<uint8_t>(t.a)};
        PixelKernels::TintSpan(work, src, n, bytes);
        src = work;
    }
    PixelKernels::BlendSpan(dst, src, n);
}

// Bilinear fetch in texture pixels (y up), clamped to the source rect so
// neighbouring atlas cells never bleed in. Split per axis so an unrotated
// quad can work out each column and each row once.
struct Axis {
    int i0, i1, w;  // texel pair and the weight of the second, 0..256
};

inline Axis AxisAt(float p, float lo, float hi, int size) {
    float f = std::clamp(p - 0.5f, lo, hi);
    int i0 = static_cast<int>(f);
    int w = static_cast<int>((f - i0) * 256.0f);
    return {i0, std::min(i0 + (w > 0 ? 1 : 0), size - 1), w};
}

struct Sampler {
    const Texture* tex;
    float minX, maxX, minY, maxY;  // texel centre limits
    PixelFormat format = PixelFormat::Rgba8;
    PixelBox held;  // the texels the texture holds; (0, 0, 0, 0) outside
    bool trimmed = false;
    Axis Column(float px) const { return AxisAt(px, minX, maxX, tex->width()); }
    Axis Row(float py) const { return AxisAt(py, minY, maxY, tex->height()); }
    inline void Fetch(const Axis& x, const Axis& y, uint8_t* out) const {
        if (trimmed) return FetchAs<4, true>(x, y, out);  // only RGBA pictures are trimmed
        switch (format) {
            case PixelFormat::Rgba8: return FetchAs<4, false>(x, y, out);
            case PixelFormat::Rgb8: return FetchAs<3, false>(x, y, out);
            case PixelFormat::Alpha8: return FetchAs<1, false>(x, y, out);
        }
    }
    // Bpp bytes a texel: 4 RGBA, 3 RGB (alpha 255), 1 alpha over white.
    template <int Bpp, bool Trimmed>
    inline void FetchAs(const Axis& x, const Axis& y, uint8_t* out) const {
        static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
        const int h = tex->height(), stride = held.width;
        const uint8_t* base = tex->pixels().data();
        auto at = [&](int tx, int ty) -> const uint8_t* {
            const int row = h - 1 - ty - held.y, column = tx - held.x;
            if constexpr (Trimmed)
                if (row < 0 || row >= held.height || column < 0 || column >= stride) return kClear;
            return base + (static_cast<size_t>(row) * stride + column) * Bpp;
        };
        const uint8_t *p00 = at(x.i0, y.i0), *p10 = at(x.i1, y.i0), *p01 = at(x.i0, y.i1), *p11 = at(x.i1, y.i1);
        uint8_t mixed[Bpp];
        for (int i = 0; i < Bpp; ++i) {
            int top = p00[i] * (256 - x.w) + p10[i] * x.w;
            int bottom = p01[i] * (256 - x.w) + p11[i] * x.w;
            mixed[i] = static_cast<uint8_t>((top * (256 - y.w) + bottom * y.w + 32768) >> 16);
        }
        if constexpr (Bpp == 1) {
            out[0] = out[1] = out[2] = 255;
            out[3] = mixed[0];
        } else {
            for (int i = 0; i < 3; ++i) out[i] = mixed[i];
            out[3] = Bpp == 4 ? mixed[Bpp - 1] : 255;
        }
    }
};

// The bilinear fetch of an unrotated quad, a frame row at a time: each
// texture row is mixed across the quad's columns once and kept while the
// next frame rows use it (an enlarged picture uses a row for several), then
// two mixed rows give the frame row. The same sums as Sampler::Fetch.
struct MixedRows {
    std::vector<uint16_t> rows[2];
    int key[2] = {-1, -1};
    std::vector<uint8_t> mixed;

    void Forget() { key[0] = key[1] = -1; }

    template <int Bpp>
    static void MixAs(const uint8_t* row, const std::vector<Axis>& columns, uint16_t* out) {
        for (const Axis& x : columns) {
            const uint8_t *a = row + x.i0 * Bpp, *b = row + x.i1 * Bpp;
            const int wa = 256 - x.w, wb = x.w;
            for (int ch = 0; ch < Bpp; ++ch) out[ch] = static_cast<uint16_t>(a[ch] * wa + b[ch] * wb);
            out += Bpp;
        }
    }

    void Mix(int slot, const Texture& tex, const std::vector<Axis>& columns, int ty, int bpp) {
        rows[slot].resize(columns.size() * static_cast<size_t>(bpp));
        const uint8_t* row = tex.pixels().data() + static_cast<size_t>(tex.height() - 1 - ty) * tex.width() * bpp;
        if (bpp == 4) MixAs<4>(row, columns, rows[slot].data());
        if (bpp == 3) MixAs<3>(row, columns, rows[slot].data());
        if (bpp == 1) MixAs<1>(row, columns, rows[slot].data());
        key[slot] = ty;
    }

    // n RGBA pixels of the frame row sampled at texture row y.
    void Fetch(const Texture& tex, const std::vector<Axis>& columns, const Axis& y, uint8_t* out) {
        const int bpp = tex.bytesPerPixel();
        auto find = [this](int ty) { return key[0] == ty ? 0 : key[1] == ty ? 1 : -1; };
        if (find(y.i0) < 0) Mix(find(y.i1) == 0 ? 1 : 0, tex, columns, y.i0, bpp);
        if (find(y.i1) < 0) Mix(find(y.i0) == 0 ? 1 : 0, tex, columns, y.i1, bpp);
        const uint16_t *top = rows[find(y.i0)].data(), *bottom = rows[find(y.i1)].data();
        const size_t count = columns.size() * static_cast<size_t>(bpp);
        if (bpp != 4) mixed.resize(count);
        uint8_t* m = bpp == 4 ? out : mixed.data();
        PixelKernels::MixRows(top, bottom, y.w, count, m);
        const int n = static_cast<int>(columns.size());
        if (bpp == 3) PixelKernels::ExpandRgb(m, n, out);
        if (bpp == 1) PixelKernels::ExpandAlpha(m, n, out);
    }
};

}  // namespace

void FillPixels(uint8_t* dst, size_t n, const uint8_t rgba[4]) {
    if (n == 0) return;
    std::memcpy(dst, rgba, 4);
    // Doubling copies: a handful of memcpy calls for a whole frame.
    for (size_t done = 1; done < n;) {
        size_t step = std::min(done, n - done);
        std::memcpy(dst + done * 4, dst, step * 4);
        done += step;
    }
}

void ExpandRow(const uint8_t* src, PixelFormat format, int n, uint8_t* out) {
    if (format == PixelFormat::Rgb8)
        PixelKernels::ExpandRgb(src, n, out);
    else
        PixelKernels::ExpandAlpha(src, n, out);
}

Rows RowsOf(const QuadDraw& q, Rect clip, int height) {
    const auto& c = q.corners;
    float minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minY = std::max(minY, clip.y);
    maxY = std::min(maxY, clip.yMax());
    const int from = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int to = std::min(height, static_cast<int>(std::ceil(maxY - 0.5f)));
    return from < to ? Rows{from, to} : Rows{0, 0};
}

bool Overwrites(const QuadDraw& q, Rect clip, int width, int height) {
    const auto& c = q.corners;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const bool rect = c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    const bool covers = rect && std::min(c[0].x, c[2].x) <= 0 && std::max(c[0].x, c[2].x) >= W &&
                        std::min(c[0].y, c[1].y) <= 0 && std::max(c[0].y, c[1].y) >= H && clip.x <= 0 && clip.y <= 0 &&
                        clip.xMax() >= W && clip.yMax() >= H;
    // Only pictures without alpha (or none) and a tint of full alpha leave
    // nothing of what was under them.
    const Texture* t = q.texture && !q.texture->empty() ? q.texture : nullptr;
    const Rect& s = q.source;
    const bool inside = !t || s.width <= 0 || s.height <= 0 ||
                        (s.x >= 0 && s.y >= 0 && s.xMax() <= static_cast<float>(t->width()) &&
                         s.yMax() <= static_cast<float>(t->height()));
    const bool opaque = !q.material && ToByte(q.tint.a) == 255 && (!t || t->format() == PixelFormat::Rgb8);
    return covers && inside && opaque;
}

void DrawQuad(Texture& target, const QuadDraw& q, Rect clip, std::vector<uint8_t>& scratch, Route route) {
    DrawQuadRows(target, q, clip, {0, target.height()}, scratch, route);
    target.MarkChanged();
}

void DrawQuadRows(Texture& target, const QuadDraw& q, Rect clip, Rows rows, std::vector<uint8_t>& scratch,
                  Route route) {
    const int W = target.width(), H = target.height();
    if (W == 0 || H == 0 || target.format() != PixelFormat::Rgba8) return;
    const bool fast = route == Route::Fastest;
    const auto& c = q.corners;
    // Signed area picks the side that counts as inside.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& a = c[i];
        const Vector2& b = c[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    const float sign = area > 0 ? 1.0f : -1.0f;

    const Rows covered = RowsOf(q, clip, H);
    const int rowStart = std::max(covered.from, rows.from), rowEnd = std::min(covered.to, rows.to);
    int clipX0 = std::max(0, static_cast<int>(std::ceil(clip.x - 0.5f)));
    int clipX1 = std::min(W, static_cast<int>(std::ceil(clip.xMax() - 0.5f)));
    if (rowStart >= rowEnd || clipX0 >= clipX1) return;

    // Texture coordinates follow the parallelogram spanned at the bottom-left corner.
    const Vector2 e1 = c[3] - c[0], e2 = c[1] - c[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-9f) return;
    const float dsdx = e2.y / det, dtdx = -e1.y / det;

    const Texture* tex = q.texture && !q.texture->empty() ? q.texture : nullptr;
    Rect src = q.source;
    Sampler sampler{};
    if (tex) {
        if (src.width <= 0 || src.height <= 0)
            src = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
        sampler.tex = tex;
        sampler.format = tex->format();
        sampler.held = tex->heldBox();
        sampler.trimmed = tex->trimmed();
        sampler.minX = std::clamp(src.x, 0.0f, static_cast<float>(tex->width() - 1));
        sampler.maxX = std::clamp(src.xMax() - 1.0f, sampler.minX, static_cast<float>(tex->width() - 1));
        sampler.minY = std::clamp(src.y, 0.0f, static_cast<float>(tex->height() - 1));
        sampler.maxY = std::clamp(src.yMax() - 1.0f, sampler.minY, static_cast<float>(tex->height() - 1));
    }
    const Tint tint{ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b), ToByte(q.tint.a)};
    const Material* mat = q.material;
    uint8_t* pixels = target.pixels().data();
    auto dstAt = [&](int row, int x) { return pixels + (static_cast<size_t>(H - 1 - row) * W + x) * 4; };

    // Unscaled, unrotated, pixel-aligned images (most UI pictures and every
    // glyph) copy texels straight across without sampling.
    if (fast && tex && !mat && c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
        e1.x == src.width && e2.y == src.height && c[0].x == std::floor(c[0].x) && c[0].y == std::floor(c[0].y) &&
        src.x == std::floor(src.x) && src.y == std::floor(src.y)) {
        const int offX = static_cast<int>(src.x - c[0].x), offY = static_cast<int>(src.y - c[0].y);
        const int TH = tex->height();
        // Texels outside the held box are (0, 0, 0, 0): blending them changes nothing.
        const PixelBox held = tex->heldBox();
        const PixelFormat format = tex->format();
        const int bpp = BytesPerPixel(format);
        const uint8_t* tp = tex->pixels().data();
        int x0 = std::max(clipX0, static_cast<int>(c[0].x)), x1 = std::min(clipX1, static_cast<int>(c[3].x));
        x0 = std::max(x0, held.x - offX);
        x1 = std::min(x1, held.x + held.width - offX);
        if (x0 < x1) scratch.resize(std::max(scratch.size(), static_cast<size_t>(x1 - x0) * 4));
        for (int row = rowStart; row < rowEnd && x0 < x1; ++row) {
            const int ty = TH - 1 - (row + offY) - held.y;  // the held row, from its top
            if (ty < 0 || ty >= held.height) continue;
            const uint8_t* sp = tp + (static_cast<size_t>(ty) * held.width + x0 + offX - held.x) * bpp;
            if (format == PixelFormat::Rgb8 && tint.white()) {
                // Opaque texels replace what is under them: expand straight into the frame.
                ExpandRow(sp, format, x1 - x0, dstAt(row, x0));
                continue;
            }
            if (format != PixelFormat::Rgba8) {
                ExpandRow(sp, format, x1 - x0, scratch.data());
                sp = scratch.data();
            }
            TintAndBlend(dstAt(row, x0), sp, x1 - x0, tint, scratch.data());
        }
        return;
    }

    // Solid colour: the whole span gets one value.
    uint8_t solid[4] = {static_cast<uint8_t>(tint.r), static_cast<uint8_t>(tint.g), static_cast<uint8_t>(tint.b),
                        static_cast<uint8_t>(tint.a)};
    if (fast && !tex && !mat && tint.a == 0) return;

    // Unrotated images sample the same columns on every row and the same rows
    // across a span: work both out once.
    const bool axisAligned = fast && tex && e1.y == 0 && e2.x == 0;
    static thread_local std::vector<Axis> columns;
    static thread_local MixedRows mixedRows;
    mixedRows.Forget();
    int columnsFrom = -1;
    if (fast && !mat) scratch.resize(std::max(scratch.size(), static_cast<size_t>(clipX1 - clipX0) * 4));

    for (int row = rowStart; row < rowEnd; ++row) {
        const float yc = row + 0.5f;
        float lo = -1e30f, hi = 1e30f;
        bool empty = false;
        for (int i = 0; i < 4 && !empty; ++i) {
            const Vector2& a = c[i];
            const Vector2& b = c[(i + 1) % 4];
            // Inside when A*x + B >= 0; a shared edge is a lower bound for one
            // quad and an (exclusive) upper bound for its neighbour.
            float A = -(b.y - a.y) * sign;
            float B = sign * ((b.x - a.x) * (yc - a.y) + (b.y - a.y) * a.x);
            if (A > 0)
                lo = std::max(lo, -B / A);
            else if (A < 0)
                hi = std::min(hi, -B / A);
            else if (B < 0)
                empty = true;
        }
        if (empty || lo >= hi) continue;
        int x0 = std::max(clipX0, static_cast<int>(std::ceil(std::max(lo, -1e9f) - 0.5f)));
        int x1 = std::min(clipX1, static_cast<int>(std::ceil(std::min(hi, 1e9f) - 0.5f)));
        if (x0 >= x1) continue;
        const int n = x1 - x0;
        uint8_t* dst = dstAt(row, x0);

        const Vector2 d0{x0 + 0.5f - c[0].x, yc - c[0].y};
        float s = (d0.x * e2.y - d0.y * e2.x) / det;
        float t = (e1.x * d0.y - e1.y * d0.x) / det;

        if (fast && !mat && !tex) {
            if (tint.a == 255)
                FillPixels(dst, static_cast<size_t>(n), solid);
            else {
                FillPixels(scratch.data(), static_cast<size_t>(n), solid);
                PixelKernels::BlendSpan(dst, scratch.data(), n);
            }
            continue;
        }
        if (fast && !mat) {
            uint8_t* out = scratch.data();
            if (axisAligned) {
                // s only depends on the column and t on the row here.
                if (columnsFrom != x0 || columns.size() != static_cast<size_t>(n)) {
                    columns.resize(static_cast<size_t>(n));
                    columnsFrom = x0;
                    mixedRows.Forget();
                    float cs = s;
                    for (int i = 0; i < n; ++i, cs += dsdx) columns[i] = sampler.Column(src.x + cs * src.width);
                }
                const Axis ry = sampler.Row(src.y + t * src.height);
                if (sampler.trimmed)
                    for (int i = 0; i < n; ++i) sampler.Fetch(columns[i], ry, out + i * 4);
                else
                    mixedRows.Fetch(*tex, columns, ry, out);
            } else {
                for (int i = 0; i < n; ++i, s += dsdx, t += dtdx)
                    sampler.Fetch(sampler.Column(src.x + s * src.width), sampler.Row(src.y + t * src.height),
                                  out + i * 4);
            }
            TintAndBlend(dst, out, n, tint, out);
            continue;
        }

        for (int x = x0; x < x1; ++x, s += dsdx, t += dtdx, dst += 4) {
            uint8_t texel[4] = {255, 255, 255, 255};
            if (tex) sampler.Fetch(sampler.Column(src.x + s * src.width), sampler.Row(src.y + t * src.height), texel);
            if (!mat) {
                int a = MulByte(texel[3], tint.a);
                BlendOver(dst, MulByte(texel[0], tint.r), MulByte(texel[1], tint.g), MulByte(texel[2], tint.b), a);
                continue;
            }
            ShaderInput in;
            in.quadUV = {Clamp01(s), Clamp01(t)};
            if (tex)
                in.uv = {(src.x + Clamp01(s) * src.width) / tex->width(),
                         (src.y + Clamp01(t) * src.height) / tex->height()};
            else
                in.uv = in.quadUV;
            in.texel = {texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, texel[3] / 255.0f};
            in.textured = tex != nullptr;
            in.tint = q.tint;
            in.destination = {dst[0] / 255.0f, dst[1] / 255.0f, dst[2] / 255.0f, dst[3] / 255.0f};
            in.material = mat;
            in.x = x;
            in.y = row;
            Color out = mat->Shade(in);
            if (mat->blend == BlendMode::Replace) {
                dst[0] = static_cast<uint8_t>(ToByte(out.r));
                dst[1] = static_cast<uint8_t>(ToByte(out.g));
                dst[2] = static_cast<uint8_t>(ToByte(out.b));
                dst[3] = static_cast<uint8_t>(ToByte(out.a));
            } else {
                BlendOver(dst, ToByte(out.r), ToByte(out.g), ToByte(out.b), ToByte(out.a));
            }
        }
    }
}

}  // namespace engine::Rasterizer
