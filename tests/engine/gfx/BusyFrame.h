#pragma once
// A busy frame for the drawing checks: every kind of quad the stage and its
// text draw (opaque and clear pictures, scaled and rotated ones, faded ones,
// glyph pages, fills, a material, masks), drawn in a set order.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/gfx/Renderer.h"
#include "engine/gfx/Shaders.h"
#include "engine/gfx/Texture.h"

namespace gfxtest {

using namespace engine;

struct BusyFrame {
    std::shared_ptr<Texture> background, cg, chara, glyphs;
    MaterialPtr material = Shaders::MakeDefaultMaterial();

    explicit BusyFrame(int w, int h) {
        std::mt19937 rng(4242);
        auto noise = [&rng](Texture& t) {
            for (auto& b : t.pixels()) b = static_cast<uint8_t>(rng() & 0xff);
        };
        background = std::make_shared<Texture>(w, h, PixelFormat::Rgb8);
        noise(*background);
        cg = std::make_shared<Texture>(w / 2 + 3, h / 2 + 5, PixelFormat::Rgb8);
        noise(*cg);
        chara = std::make_shared<Texture>(w / 4 + 1, h / 2 + 1);
        noise(*chara);
        // A character is clear around its body and opaque inside it.
        for (int y = 0; y < chara->height(); ++y)
            for (int x = 0; x < chara->width(); ++x) {
                uint8_t& a = chara->pixels()[(static_cast<size_t>(y) * chara->width() + x) * 4 + 3];
                if (x < 4 || y < 6) a = 0;
                if (x > chara->width() / 3 && x < chara->width() * 2 / 3 && y > 10) a = 255;
            }
        glyphs = std::make_shared<Texture>(64, 64, PixelFormat::Alpha8);
        noise(*glyphs);
        material->setColor(Color(0.9f, 0.8f, 1, 1));
    }

    // fade 0..1 fades the CG in; typed is how many glyphs the text shows;
    // without the background the target's own clear colour shows through.
    void Draw(Renderer& r, float fade = 0.6f, int typed = 120, bool withBackground = true) const {
        const float W = static_cast<float>(r.width()), H = static_cast<float>(r.height());
        if (withBackground) r.DrawTexture(*background, CornersOf({0, 0, W, H}));
        r.DrawTexture(*cg, CornersOf({W * 0.1f, H * 0.15f, W * 0.8f, H * 0.8f}), {}, Color(1, 1, 1, fade));
        for (int k = 0; k < 3; ++k) {
            const float x = W * (0.05f + 0.3f * k);
            if (k == 1)
                r.DrawTexture(*chara, CornersOf({std::floor(x), 0, static_cast<float>(chara->width()),
                                                 static_cast<float>(chara->height())}));
            else
                r.DrawTexture(*chara, CornersOf({x + 0.3f, 2.5f, W * 0.3f, H * 0.7f}), {},
                              Color(0.8f, 0.9f, 1, k == 0 ? 1 : 0.7f));
        }
        const QuadCorners tilted{Vector2{W * 0.6f, H * 0.5f}, Vector2{W * 0.55f, H * 0.8f},
                                 Vector2{W * 0.85f, H * 0.85f}, Vector2{W * 0.9f, H * 0.55f}};
        r.DrawTexture(*chara, tilted, {}, Color(1, 1, 1, 0.9f));
        // The message window, masked, with its text.
        const Rect window{W * 0.05f, H * 0.02f, W * 0.9f, H * 0.28f};
        r.FillRect(window, Color(0.05f, 0.05f, 0.1f, 0.75f));
        r.FillRect({window.x, window.yMax() - 3, window.width, 3}, Color(1, 0.9f, 0.6f, 1));
        r.PushClipRect({window.x + 8, window.y + 8, window.width - 16, window.height - 16});
        for (int i = 0; i < typed; ++i) {
            const float gx = std::floor(window.x + 12 + (i % 40) * 14.0f),
                        gy = std::floor(window.yMax() - 30 - (i / 40) * 20.0f);
            const Rect src{static_cast<float>((i * 7) % 50), static_cast<float>((i * 11) % 48), 12, 16};
            r.DrawTexture(*glyphs, CornersOf({gx, gy, 12, 16}), src, i % 9 ? Color::white() : Color(1, 0.5f, 0.2f, 1));
        }
        r.PopClip();
        r.DrawTexture(*cg, CornersOf({W * 0.7f, H * 0.3f, W * 0.2f, H * 0.2f}), {}, Color(1, 1, 1, 0.5f),
                      material.get());
    }
};

// FNV-1a over the frame's bytes.
inline uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace gfxtest
