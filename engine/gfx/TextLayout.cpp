#include "engine/gfx/TextLayout.h"

#include <fribidi.h>
#include <raqm.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/LineBreaker.h"
#include "engine/gfx/Utf8.h"

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\r'; }

// Per code point of the plain text: what it is drawn with.
struct CharInfo {
    int font = 0;
    int size = 0;
    Color color;
    bool bold = false, italic = false;
    size_t plainByte = 0;
};

struct ShapedGlyph {
    raqm_glyph_t g;
    int cp;  // index into the shaped range's code points
};

// Shapes code points [from, to) as one bidi paragraph.
std::vector<ShapedGlyph> Shape(const std::u32string& cps, const std::vector<CharInfo>& info, size_t from, size_t to,
                               const FontChain& chain) {
    std::vector<ShapedGlyph> out;
    if (from >= to) return out;
    std::string text;
    std::vector<size_t> offsets;  // byte of each code point in `text`
    for (size_t i = from; i < to; ++i) {
        offsets.push_back(text.size());
        Utf8::Append(text, cps[i]);
    }
    offsets.push_back(text.size());
    raqm_t* rq = raqm_create();
    if (!rq) return out;
    bool ok = raqm_set_text_utf8(rq, text.data(), text.size()) && raqm_set_par_direction(rq, RAQM_DIRECTION_DEFAULT);
    for (size_t i = from; ok && i < to;) {
        size_t j = i + 1;
        while (j < to && info[j].font == info[i].font && info[j].size == info[i].size) ++j;
        FT_Face face = chain.fonts()[info[i].font]->FaceAt(info[i].size);
        ok = raqm_set_freetype_face_range(rq, face, offsets[i - from], offsets[j - from] - offsets[i - from]);
        i = j;
    }
    if (ok && raqm_layout(rq)) {
        size_t n = 0;
        raqm_glyph_t* glyphs = raqm_get_glyphs(rq, &n);
        out.reserve(n);
        for (size_t k = 0; k < n; ++k) {
            auto it = std::upper_bound(offsets.begin(), offsets.end(), glyphs[k].cluster);
            int cp = static_cast<int>(it - offsets.begin()) - 1;
            cp = std::clamp(cp, 0, static_cast<int>(to - from) - 1);
            out.push_back({glyphs[k], cp});
        }
    }
    raqm_destroy(rq);
    return out;
}

bool ParagraphIsRtl(const std::u32string& cps, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(cps[i]));
        if (FRIBIDI_IS_STRONG(t)) return FRIBIDI_IS_RTL(t);
    }
    return false;
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const TextSettings& settings, const FontChain* chain) {
    Build(text, settings, chain);
}

void TextLayout::Build(const std::string& text, const TextSettings& settings, const FontChain* chain) {
    const FontChain& fonts = chain ? *chain : FontChain::Default();
    rich_ = RichText::Parse(text, settings.richText);
    settings_ = settings;
    if (!settings.bestFit) {
        LayoutAt(std::max(1, settings.fontSize), fonts);
        return;
    }
    // Largest size in [min, max] whose layout fits the box.
    int lo = std::max(1, std::min(settings.minSize, settings.maxSize)), hi = std::max(lo, settings.maxSize);
    auto fits = [&](int size) {
        LayoutAt(size, fonts);
        bool widthOk = settings.boxSize.x <= 0 || preferredWidth_ <= settings.boxSize.x + 0.5f;
        bool heightOk = settings.boxSize.y <= 0 || preferredHeight_ <= settings.boxSize.y + 0.5f;
        return widthOk && heightOk;
    };
    int best = lo;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (usedSize_ != best) LayoutAt(best, fonts);
}

void TextLayout::LayoutAt(int size, const FontChain& chain) {
    glyphs_.clear();
    lines_.clear();
    usedSize_ = size;
    preferredWidth_ = preferredHeight_ = 0;
    Utf8::Decoded dec = Utf8::Decode(rich_.plain);
    const std::u32string& cps = dec.text;
    characterCount_ = static_cast<int>(cps.size());
    if (chain.empty()) return;

    // Style and font of every code point.
    std::vector<CharInfo> info(cps.size());
    {
        size_t run = 0;
        int prevFont = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            size_t byte = dec.offsets[i];
            while (run + 1 < rich_.runs.size() && byte >= rich_.runs[run].start + rich_.runs[run].length) ++run;
            TextStyle st = rich_.runs.empty() ? TextStyle{} : rich_.runs[run].style;
            CharInfo& c = info[i];
            c.plainByte = byte;
            c.size = st.size > 0 ? st.size : size;
            c.color = st.color ? *st.color : settings_.color;
            c.bold = st.bold;
            c.italic = st.italic;
            // Spaces and marks stay with the font before them so runs do not split.
            int f = (IsSpace(cps[i]) || cps[i] == U'\n') ? prevFont : chain.FontFor(cps[i], prevFont);
            c.font = f < 0 ? prevFont : f;
            prevFont = c.font;
        }
    }

    const FontMetrics baseMetrics = chain.primary()->Metrics(size);
    const float maxWidth = settings_.wrap ? settings_.boxSize.x : 0.0f;
    float baseline = 0;
    bool firstLine = true;

    auto addLine = [&](size_t from, size_t to, bool rtl) {
        // Trailing spaces take no room at a wrap.
        size_t end = to;
        while (end > from && IsSpace(cps[end - 1])) --end;
        LaidLine line;
        line.startChar = from;
        line.endChar = to;
        line.rightToLeft = rtl;
        FontMetrics m = baseMetrics;
        for (size_t i = from; i < end; ++i) {
            FontMetrics fm = chain.fonts()[info[i].font]->Metrics(info[i].size);
            m.ascent = std::max(m.ascent, fm.ascent);
            m.descent = std::max(m.descent, fm.descent);
            m.lineHeight = std::max(m.lineHeight, fm.lineHeight);
        }
        line.ascent = m.ascent;
        line.descent = m.descent;
        baseline = firstLine ? m.ascent : baseline + m.lineHeight * settings_.lineSpacing;
        firstLine = false;
        line.baseline = baseline;
        float pen = 0;
        int lineIndex = static_cast<int>(lines_.size());
        for (const auto& sg : Shape(cps, info, from, end, chain)) {
            size_t cp = from + sg.cp;
            const CharInfo& c = info[cp];
            LaidGlyph g;
            g.face = static_cast<FT_Face>(sg.g.ftface);
            g.glyphIndex = sg.g.index;
            g.pixelSize = c.size;
            g.bold = c.bold;
            g.italic = c.italic;
            g.position = {pen + sg.g.x_offset / 64.0f, baseline - sg.g.y_offset / 64.0f};
            g.advance = sg.g.x_advance / 64.0f;
            g.color = c.color;
            g.line = lineIndex;
            g.charIndex = static_cast<int>(cp);
            g.sourceIndex = rich_.sourceIndex[c.plainByte];
            pen += g.advance;
            glyphs_.push_back(g);
        }
        line.width = pen;
        lines_.push_back(line);
    };

    size_t p0 = 0;
    while (p0 <= cps.size()) {
        size_t p1 = p0;
        while (p1 < cps.size() && cps[p1] != U'\n') ++p1;
        const bool rtl = ParagraphIsRtl(cps, p0, p1);
        if (maxWidth <= 0 || p1 == p0) {
            addLine(p0, p1, rtl);
        } else {
            // Widths per code point from shaping the whole paragraph once.
            std::vector<float> adv(p1 - p0, 0.0f);
            for (const auto& sg : Shape(cps, info, p0, p1, chain)) adv[sg.cp] += sg.g.x_advance / 64.0f;
            std::vector<LineBreaker::Break> brk =
                LineBreaker::Compute(std::u32string(cps.begin() + p0, cps.begin() + p1));
            size_t start = p0;
            float width = 0;
            for (size_t i = p0; i < p1; ++i) {
                float w = adv[i - p0];
                if (!IsSpace(cps[i]) && width + w > maxWidth + 0.01f && i > start) {
                    // Last opportunity on this line; none: cut before this character,
                    // or one earlier so a closing mark does not start the next line.
                    size_t cut = i;
                    for (size_t k = i; k > start; --k)
                        if (brk[k - 1 - p0] != LineBreaker::Break::No) {
                            cut = k;
                            break;
                        }
                    if (cut == i && LineBreaker::IsLineStartForbidden(cps[i]) && i - 1 > start) cut = i - 1;
                    addLine(start, cut, rtl);
                    start = cut;
                    width = 0;
                    for (size_t k = start; k < i; ++k) width += adv[k - p0];
                }
                width += w;
            }
            addLine(start, p1, rtl);
        }
        if (p1 >= cps.size()) break;
        p0 = p1 + 1;
    }

    for (const auto& l : lines_) preferredWidth_ = std::max(preferredWidth_, l.width);
    if (!lines_.empty()) preferredHeight_ = lines_.back().baseline + lines_.back().descent;

    // Alignment inside the box (the text's own size when the box has none).
    const float boxW = settings_.boxSize.x > 0 ? settings_.boxSize.x : preferredWidth_;
    const float boxH = settings_.boxSize.y > 0 ? settings_.boxSize.y : preferredHeight_;
    const int a = static_cast<int>(settings_.alignment);
    const int column = a % 3, row = a / 3;
    const float dy = row == 0 ? 0.0f : row == 1 ? (boxH - preferredHeight_) / 2 : boxH - preferredHeight_;
    for (auto& l : lines_) {
        l.x = column == 0 ? 0.0f : column == 1 ? (boxW - l.width) / 2 : boxW - l.width;
        l.baseline += dy;
    }
    for (auto& g : glyphs_) {
        g.position.x += lines_[g.line].x;
        g.position.y += dy;
    }
}

}  // namespace engine
