#include "engine/gfx/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int ToByte(float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); }

// Source-over with straight alpha; all values 0..255.
inline void BlendOver(uint8_t* d, int r, int g, int b, int a) {
    if (a <= 0) return;
    if (a >= 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    int inv = 255 - a;
    if (d[3] == 255) {  // opaque target: the common case, no division by a variable
        d[0] = static_cast<uint8_t>((r * a + d[0] * inv + 127) / 255);
        d[1] = static_cast<uint8_t>((g * a + d[1] * inv + 127) / 255);
        d[2] = static_cast<uint8_t>((b * a + d[2] * inv + 127) / 255);
        return;
    }
    int da = (d[3] * inv + 127) / 255;
    int oa = a + da;
    d[0] = static_cast<uint8_t>((r * a + d[0] * da + oa / 2) / oa);
    d[1] = static_cast<uint8_t>((g * a + d[1] * da + oa / 2) / oa);
    d[2] = static_cast<uint8_t>((b * a + d[2] * da + oa / 2) / oa);
    d[3] = static_cast<uint8_t>(oa);
}

// Bilinear fetch in texture pixels (y up), clamped to the source rect so
// neighbouring atlas cells never bleed in. Out: 0..255 per channel.
struct Sampler {
    const Texture* tex;
    float minX, maxX, minY, maxY;  // texel centre limits
    void Fetch(float px, float py, int out[4]) const {
        float fx = std::clamp(px - 0.5f, minX, maxX);
        float fy = std::clamp(py - 0.5f, minY, maxY);
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        int wx = static_cast<int>((fx - x0) * 256.0f), wy = static_cast<int>((fy - y0) * 256.0f);
        int x1 = std::min(x0 + (wx > 0 ? 1 : 0), tex->width() - 1);
        int y1 = std::min(y0 + (wy > 0 ? 1 : 0), tex->height() - 1);
        const int w = tex->width(), h = tex->height();
        const uint8_t* base = tex->pixels().data();
        const uint8_t* p00 = base + (static_cast<size_t>(h - 1 - y0) * w + x0) * 4;
        if (wx == 0 && wy == 0) {
            for (int i = 0; i < 4; ++i) out[i] = p00[i];
            return;
        }
        const uint8_t* p10 = base + (static_cast<size_t>(h - 1 - y0) * w + x1) * 4;
        const uint8_t* p01 = base + (static_cast<size_t>(h - 1 - y1) * w + x0) * 4;
        const uint8_t* p11 = base + (static_cast<size_t>(h - 1 - y1) * w + x1) * 4;
        for (int i = 0; i < 4; ++i) {
            int top = p00[i] * (256 - wx) + p10[i] * wx;
            int bottom = p01[i] * (256 - wx) + p11[i] * wx;
            out[i] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        }
    }
};

}  // namespace

SoftwareRenderer::SoftwareRenderer() : target_(std::make_shared<Texture>()) { target_->name = "Frame"; }

SoftwareRenderer::SoftwareRenderer(std::shared_ptr<RenderTexture> target)
    : target_(target ? std::shared_ptr<Texture>(std::move(target)) : std::make_shared<Texture>()) {}

void SoftwareRenderer::BeginFrame(int width, int height, Color clear) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (target_->width() != width || target_->height() != height) target_->Resize(width, height, clear);
    else target_->Fill(clear);
    ResetClips(width, height);
}

void SoftwareRenderer::DrawQuad(const QuadDraw& q) {
    const int W = target_->width(), H = target_->height();
    if (W == 0 || H == 0) return;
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

    Rect clip = currentClip();
    float minY = c[0].y, maxY = c[0].y;
    for (const auto& p : c) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minY = std::max(minY, clip.y);
    maxY = std::min(maxY, clip.yMax());
    int rowStart = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    int rowEnd = std::min(H, static_cast<int>(std::ceil(maxY - 0.5f)));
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
        sampler.minX = std::clamp(src.x, 0.0f, static_cast<float>(tex->width() - 1));
        sampler.maxX = std::clamp(src.xMax() - 1.0f, sampler.minX, static_cast<float>(tex->width() - 1));
        sampler.minY = std::clamp(src.y, 0.0f, static_cast<float>(tex->height() - 1));
        sampler.maxY = std::clamp(src.yMax() - 1.0f, sampler.minY, static_cast<float>(tex->height() - 1));
    }
    const int tr = ToByte(q.tint.r), tg = ToByte(q.tint.g), tb = ToByte(q.tint.b), ta = ToByte(q.tint.a);
    const Material* mat = q.material;
    uint8_t* pixels = target_->pixels().data();

    // Unscaled, unrotated, pixel-aligned images (most UI pictures and every
    // glyph) copy texels straight across without sampling.
    if (tex && !mat && c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y &&
        e1.x == src.width && e2.y == src.height && c[0].x == std::floor(c[0].x) && c[0].y == std::floor(c[0].y) &&
        src.x == std::floor(src.x) && src.y == std::floor(src.y)) {
        const int offX = static_cast<int>(src.x - c[0].x), offY = static_cast<int>(src.y - c[0].y);
        const int TW = tex->width(), TH = tex->height();
        const uint8_t* tp = tex->pixels().data();
        for (int row = rowStart; row < rowEnd; ++row) {
            int ty = row + offY;
            if (ty < 0 || ty >= TH) continue;
            int x0 = std::max(clipX0, static_cast<int>(c[0].x)), x1 = std::min(clipX1, static_cast<int>(c[3].x));
            x0 = std::max(x0, -offX);
            x1 = std::min(x1, TW - offX);
            const uint8_t* sp = tp + (static_cast<size_t>(TH - 1 - ty) * TW + x0 + offX) * 4;
            uint8_t* dst = pixels + (static_cast<size_t>(H - 1 - row) * W + x0) * 4;
            for (int x = x0; x < x1; ++x, sp += 4, dst += 4) {
                int a = (sp[3] * ta + 127) / 255;
                if (a) BlendOver(dst, (sp[0] * tr + 127) / 255, (sp[1] * tg + 127) / 255, (sp[2] * tb + 127) / 255, a);
            }
        }
        target_->MarkChanged();
        return;
    }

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
            if (A > 0) lo = std::max(lo, -B / A);
            else if (A < 0) hi = std::min(hi, -B / A);
            else if (B < 0) empty = true;
        }
        if (empty || lo >= hi) continue;
        int x0 = std::max(clipX0, static_cast<int>(std::ceil(std::max(lo, -1e9f) - 0.5f)));
        int x1 = std::min(clipX1, static_cast<int>(std::ceil(std::min(hi, 1e9f) - 0.5f)));
        if (x0 >= x1) continue;

        const Vector2 d0{x0 + 0.5f - c[0].x, yc - c[0].y};
        float s = (d0.x * e2.y - d0.y * e2.x) / det;
        float t = (e1.x * d0.y - e1.y * d0.x) / det;
        uint8_t* dst = pixels + (static_cast<size_t>(H - 1 - row) * W + x0) * 4;
        for (int x = x0; x < x1; ++x, s += dsdx, t += dtdx, dst += 4) {
            int texel[4] = {255, 255, 255, 255};
            if (tex) sampler.Fetch(src.x + s * src.width, src.y + t * src.height, texel);
            if (!mat) {
                int a = (texel[3] * ta + 127) / 255;
                BlendOver(dst, (texel[0] * tr + 127) / 255, (texel[1] * tg + 127) / 255, (texel[2] * tb + 127) / 255,
                          a);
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
    target_->MarkChanged();
}

}  // namespace engine
