/*
 * Lays out a string and draws it, keeping separate cached layouts for drawing, the current
 * rectangle, the preferred width and the preferred height. Each query packs the fields into a
 * TextSettings, and Cached rebuilds only if that, the string or the font differs from what it
 * stored, so changing a field needs no notification. Measuring uses canvas units at scale 1, while
 * Draw lays out at the scale the rectangle has in world space.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gfx/TextDrawer.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Has to compare every setting that SettingsFor fills in; one left out would let Cached return a
// stale layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing && a.color == b.color &&
           a.alignment == b.alignment && a.richText == b.richText && a.wrap == b.wrap && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.boxSize == b.boxSize;
}

}  // namespace

bool Text::UsesTint() const {
    // Without colour tags the colour is applied when drawing, so a fade does
    // not lay the text out again.
    return !supportRichText || text.find("<color") == std::string::npos;
}

TextSettings Text::SettingsFor(Vector2 box, float scale, bool wrap) const {
    TextSettings s;
    // Rounded to whole sizes and kept at 1 or more: 14 at scale 1.5 gives 21.
    s.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    s.lineSpacing = lineSpacing;
    // White leaves the colour to the tint at draw time, so a colour change keeps the cached
    // layout.
    s.color = UsesTint() ? Color::white() : color;
    s.alignment = alignment;
    s.richText = supportRichText;
    s.wrap = wrap;
    s.bestFit = resizeTextForBestFit;
    s.minSize = std::max(1, static_cast<int>(std::lround(resizeTextMinSize * scale)));
    s.maxSize = std::max(1, static_cast<int>(std::lround(resizeTextMaxSize * scale)));
    s.boxSize = box * scale;
    return s;
}

// The reference points into the cache, so the next call with other settings for the same cache
// overwrites what it shows. Fonts are compared by pointer, not by content.
const TextLayout& Text::Cached(Cache& cache, const TextSettings& s) const {
    if (!cache.valid || cache.chain != font || cache.text != text || !SameSettings(cache.settings, s)) {
        cache.layout.Build(text, s, font);
        cache.text = text;
        cache.settings = s;
        cache.chain = font;
        cache.valid = true;
        ++layoutBuildCount;
    }
    return cache.layout;
}

float Text::preferredWidth() const {
    TextSettings s = SettingsFor({0, 0}, 1.0f, false);
    // Best fit would shrink or grow the text to the box, while the preferred size has to follow
    // from fontSize.
    s.bestFit = false;
    return Cached(widthCache_, s).preferredWidth();
}

float Text::preferredHeight() const {
    Rect r = transform()->rect();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // The height, and the width when not wrapping, are passed as 0, so changes to them do not
    // force a rebuild.
    TextSettings s = SettingsFor({wrap ? r.width : 0.0f, 0.0f}, 1.0f, wrap);
    s.bestFit = false;
    return Cached(heightCache_, s).preferredHeight();
}

const TextLayout& Text::layout() const {
    Rect r = transform()->rect();
    return Cached(rectCache_, SettingsFor({r.width, r.height}, 1.0f, horizontalOverflow == HorizontalWrapMode::Wrap));
}

int Text::lineCount() const { return layout().lineCount(); }

void Text::Draw(UIDrawContext& ctx) {
    if (!ctx.renderer || text.empty() || visibleCharacters == 0) return;
    Color tint = EffectiveColor(ctx);
    if (tint.a <= 0) return;
    const RectTransform* rt = transform();
    Rect r = rt->rect();
    Vector2 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 3 end an edge along the width, so this is world length per canvas unit: 300
    // for a width of 200 gives 1.5.
    float scale = (c[3] - c[0]).magnitude() / (r.width > 0 ? r.width : 1.0f);
    // Written as a negation so that NaN is caught as well as zero.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1.0f;
    const TextLayout& lay =
        Cached(drawCache_, SettingsFor({r.width, r.height}, scale, horizontalOverflow == HorizontalWrapMode::Wrap));

    TextDrawOptions opt;
    // With colour tags the layout already holds the text's colour, so the tint brings only the
    // renderer colour and the effective alpha.
    opt.tint = UsesTint() ? tint : Color{rendererColor_.r, rendererColor_.g, rendererColor_.b, tint.a};
    opt.material = material.get();
    opt.visibleCharacters = visibleCharacters;
    if (verticalOverflow == VerticalWrapMode::Truncate && r.height > 0) {
        // Lines that do not fit in the rectangle's height are left out.
        float limit = r.height * scale + 1.0f;
        int visible = 0;
        for (const auto& line : lay.lines()) {
            if (line.baseline + line.descent > limit) break;
            visible = static_cast<int>(line.endChar);
        }
        // The smaller of the reveal and the fitting count wins; a negative reveal sets no limit.
        if (visible < lay.characterCount() && (opt.visibleCharacters < 0 || visible < opt.visibleCharacters))
            opt.visibleCharacters = visible;
    }
    if (auto* o = GetComponent<Outline>(); o && o->enabled()) {
        opt.outline = true;
        opt.outlineColor = o->effectColor;
        if (o->useGraphicAlpha) opt.outlineColor.a *= tint.a;
        // The larger offset sets the width: (1, -2) at scale 1.5 gives 3.
        opt.outlineWidth = std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y)) * scale;
    }
    // Rotated corners are reduced to the upright box around them.
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    DrawTextLayout(*ctx.renderer, lay, Rect{minX, minY, maxX - minX, maxY - minY}, opt);
    UI::lastQuadCount += static_cast<int>(lay.glyphs().size());
}

}  // namespace engine
