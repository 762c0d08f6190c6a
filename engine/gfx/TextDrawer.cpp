/*
 * Turns the glyphs of a finished TextLayout into textured quads: each visible one is fetched from
 * the atlas, moved from y-down layout space to the y-up canvas and drawn in its colour times the
 * tint. The outline is a complete first pass, so no outline copy covers a neighbour's fill.
 */
#include "engine/gfx/TextDrawer.h"

#include <cmath>

namespace engine {

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Rect box, const TextDrawOptions& options,
                    GlyphAtlas* atlas) {
    GlyphAtlas& glyphs = atlas ? *atlas : GlyphAtlas::Shared();
    const float top = box.yMax();
    auto draw = [&](const LaidGlyph& g, Vector2 offset, Color color) {
        const GlyphImage& img = glyphs.Get(g.face, g.glyphIndex, g.pixelSize, g.bold, g.italic);
        if (!img.page) return;
        // Whole pixels keep glyph edges crisp (the atlas holds them unscaled).
        float x = std::round(box.x + g.position.x + img.left + offset.x);
        // The height comes off after rounding because the quad starts at its bottom edge: top 100,
        // position.y 20, img.top 12 and height 15 give 92 - 15 = 77.
        float y = std::round(top - g.position.y + img.top + offset.y) - img.source.height;
        renderer.DrawTexture(*img.page, CornersOf({x, y, img.source.width, img.source.height}), img.source, color,
                             options.material);
    };
    auto visible = [&](const LaidGlyph& g) {
        return options.visibleCharacters < 0 || g.charIndex < options.visibleCharacters;
    };
    if (options.outline && options.outlineWidth > 0) {
        const float d = options.outlineWidth;
        const Vector2 offsets[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
        for (const auto& g : layout.glyphs()) {
            if (!visible(g)) continue;
            Color c = options.outlineColor;
            // The outline fades with its glyph: alpha 0.5 under a tint alpha of 0.5 leaves a
            // quarter of the outline's own.
            c.a *= g.color.a * options.tint.a;
            for (const auto& o : offsets) draw(g, o, c);
        }
    }
    for (const auto& g : layout.glyphs())
        if (visible(g)) draw(g, {0, 0}, Mul(g.color, options.tint));
}

}  // namespace engine
