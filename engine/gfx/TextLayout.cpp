/*
 * Build parses the markup, then LayoutAt does the whole layout for one pixel size: it decodes the
 * plain text, gives each code point a font and a sized face, cuts paragraphs at '\n', wraps them
 * into lines, shapes those into glyphs and finally aligns the result in the box. Best fit runs
 * LayoutAt once per size it tries, so every run starts by clearing what the one before left in the
 * members. The per code point arrays share the index of the decoded text, and each glyph's cluster
 * leads back into them.
 */
#include "engine/gfx/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "engine/gfx/LineBreaker.h"
#include "engine/gfx/TextShaper.h"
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

using TextShaper::Glyph;

// Shapes code points [from, to) as one bidi paragraph; glyph cps count from `from`.
TextShaper::Result Shape(const std::u32string& cps, const std::vector<TextShaper::FaceRef>& faces, size_t from,
                         size_t to) {
    // An empty line has no face to shape with; the empty result makes it a line of width 0 without
    // glyphs.
    if (from >= to) return {};
    return TextShaper::Shape(cps.data() + from, to - from, faces.data() + from);
}

// The first strong character decides. Digits, spaces and punctuation are passed over, so "12 "
// followed by Hebrew is right-to-left, and a paragraph with no strong character counts as
// left-to-right.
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
    // Lays out at the size and judges the members LayoutAt filled. A box side of 0 or less sets no
    // limit, half a pixel of overflow passes, and a size that has to cut a word fails even when
    // both sides fit.
    auto fits = [&](int size) {
        LayoutAt(size, fonts);
        bool widthOk = settings.boxSize.x <= 0 || preferredWidth_ <= settings.boxSize.x + 0.5f;
        bool heightOk = settings.boxSize.y <= 0 || preferredHeight_ <= settings.boxSize.y + 0.5f;
        return widthOk && heightOk && !splitsWord_;
    };
    // Stays the smallest size when nothing fits.
    int best = lo;
    // Halving relies on smaller sizes fitting whenever a larger one does. From 10 to 40 it tries
    // 25 first, then 33 if that fitted or 17 if it did not.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // The members hold the last size tried, which may be one that failed; only then is the layout
    // done once more.
    if (usedSize_ != best) LayoutAt(best, fonts);
}

void TextLayout::LayoutAt(int size, const FontChain& chain) {
    glyphs_.clear();
    lines_.clear();
    usedSize_ = size;
    preferredWidth_ = preferredHeight_ = 0;
    splitsWord_ = false;
    Utf8::Decoded dec = Utf8::Decode(rich_.plain);
    const std::u32string& cps = dec.text;
    characterCount_ = static_cast<int>(cps.size());
    // Without fonts the characters are still counted, but there are no lines and no glyphs.
    if (chain.empty()) return;

    // Style and font of every code point.
    std::vector<CharInfo> info(cps.size());
    {
        // Code points come in rising byte order, so this index only moves forward; bytes past the
        // last run keep that run's style.
        size_t run = 0;
        int prevFont = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            size_t byte = dec.offsets[i];
            while (run + 1 < rich_.runs.size() && byte >= rich_.runs[run].start + rich_.runs[run].length) ++run;
            TextStyle st = rich_.runs.empty() ? TextStyle{} : rich_.runs[run].style;
            CharInfo& c = info[i];
            c.plainByte = byte;
            // A run with a size of its own keeps it while best fit varies the rest.
            c.size = st.size > 0 ? st.size : size;
            c.color = st.color ? *st.color : settings_.color;
            c.bold = st.bold;
            c.italic = st.italic;
            // Spaces and marks stay with the font before them so runs do not split.
            int f = (IsSpace(cps[i]) || cps[i] == U'\n') ? prevFont : chain.FontFor(cps[i], prevFont);
            // A negative answer falls back to the previous font, so the index stays usable in
            // fonts().
            c.font = f < 0 ? prevFont : f;
            prevFont = c.font;
        }
    }
    // Sized face and shaping font of every code point.
    std::vector<TextShaper::FaceRef> faces(cps.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i > 0 && info[i].font == info[i - 1].font && info[i].size == info[i - 1].size) {
            faces[i] = faces[i - 1];
            continue;
        }
        Font& f = *chain.fonts()[info[i].font];
        faces[i] = {f.FaceAt(info[i].size), f.ShapingFontAt(info[i].size)};
    }

    const FontMetrics baseMetrics = chain.primary()->Metrics(size);
    // 0 means no wrapping, whether wrap is off or the box has no width.
    const float maxWidth = settings_.wrap ? settings_.boxSize.x : 0.0f;
    float baseline = 0;
    bool firstLine = true;

    // para: the shaping of the paragraph [paraStart, ...) holding the line, when there is one.
    std::vector<Glyph> sliced;
    auto addLine = [&](size_t from, size_t to, bool rtl, const TextShaper::Result* para, size_t paraStart) {
        // Trailing spaces take no room at a wrap.
        size_t end = to;
        while (end > from && IsSpace(cps[end - 1])) --end;
        LaidLine line;
        line.startChar = from;
        line.endChar = to;
        line.rightToLeft = rtl;
        // Starting from the primary font gives an empty line its height; larger runs and fallback
        // fonts can only raise it.
        FontMetrics m = baseMetrics;
        for (size_t i = from; i < end; ++i) {
            FontMetrics fm = chain.fonts()[info[i].font]->Metrics(info[i].size);
            m.ascent = std::max(m.ascent, fm.ascent);
            m.descent = std::max(m.descent, fm.descent);
            m.lineHeight = std::max(m.lineHeight, fm.lineHeight);
        }
        line.ascent = m.ascent;
        line.descent = m.descent;
        // The first baseline lies one ascent below the top, later ones add their own line's
        // height, so lines must be added from top to bottom. An ascent of 12, then a line height
        // of 18 at spacing 1.5, give 12 and 39.
        baseline = firstLine ? m.ascent : baseline + m.lineHeight * settings_.lineSpacing;
        firstLine = false;
        line.baseline = baseline;
        float pen = 0;
        int lineIndex = static_cast<int>(lines_.size());
        // A line that is its whole paragraph, or a slice shaping would not
        // change, reuses the paragraph's glyphs.
        TextShaper::Result own;
        const std::vector<Glyph>* shaped = nullptr;
        // The size of scripts is the paragraph's length in code points. Since `end` leaves out
        // trailing spaces, "ab " fails this test and goes on to Slice.
        if (para && from == paraStart && end == paraStart + para->scripts.size()) {
            shaped = &para->glyphs;
        } else if (para &&
                   TextShaper::Slice(*para, cps.data() + paraStart, from - paraStart, end - paraStart, sliced)) {
            shaped = &sliced;
        } else {
            own = Shape(cps, faces, from, end);
            shaped = &own.glyphs;
        }
        for (const Glyph& sg : *shaped) {
            // All three sources count cp from the start of this line, so adding `from` gives the
            // index in the whole text.
            size_t cp = from + sg.cp;
            const CharInfo& c = info[cp];
            LaidGlyph g;
            g.face = sg.face;
            g.glyphIndex = sg.index;
            g.pixelSize = c.size;
            g.bold = c.bold;
            g.italic = c.italic;
            // The shaper works in 1/64 pixel with y up, so yOffset is subtracted: 128 lifts the
            // glyph by 2 pixels.
            g.position = {pen + sg.xOffset / 64.0f, baseline - sg.yOffset / 64.0f};
            g.advance = sg.xAdvance / 64.0f;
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
    // The <= lets an empty text, or one ending in '\n', have its last empty line: "a\n" makes two
    // lines.
    while (p0 <= cps.size()) {
        size_t p1 = p0;
        while (p1 < cps.size() && cps[p1] != U'\n') ++p1;
        const bool rtl = ParagraphIsRtl(cps, p0, p1);
        if (maxWidth <= 0 || p1 == p0) {
            addLine(p0, p1, rtl, nullptr, 0);
        } else {
            // Widths per code point from shaping the whole paragraph once.
            const TextShaper::Result para = Shape(cps, faces, p0, p1);
            std::vector<float> adv(p1 - p0, 0.0f);
            // Glyphs of one cluster add up on its first code point and the others stay at 0, so a
            // two-letter ligature counts once, on its first letter.
            for (const Glyph& sg : para.glyphs) adv[sg.cp] += sg.xAdvance / 64.0f;
            std::vector<LineBreaker::Break> brk =
                LineBreaker::Compute(std::u32string(cps.begin() + p0, cps.begin() + p1));
            size_t start = p0;
            float width = 0;
            for (size_t i = p0; i < p1; ++i) {
                float w = adv[i - p0];
                // Spaces may run past the edge because addLine drops them from the line's end.
                // Requiring i > start leaves at least one character on each line, so a box
                // narrower than a glyph still makes progress.
                if (!IsSpace(cps[i]) && width + w > maxWidth + 0.01f && i > start) {
                    // Last opportunity on this line; none: cut before this character,
                    // or one earlier so a closing mark does not start the next line.
                    // The last break at most i on this line, `start` when there is none.
                    const auto lastBreak = [&](bool inWord) {
                        for (size_t k = i; k > start; --k) {
                            // Entry n is the break after code point n, so a cut before k reads k -
                            // 1.
                            const LineBreaker::Break b = brk[k - 1 - p0];
                            if (b == LineBreaker::Break::Allow || b == LineBreaker::Break::Must ||
                                (inWord && b == LineBreaker::Break::InWord))
                                return k;
                        }
                        return start;
                    };
                    size_t cut = lastBreak(false);
                    if (cut == start) {
                        // Set before the second search, so a cut at an in-word point also counts
                        // as a split and makes best fit turn the size down.
                        splitsWord_ = true;
                        cut = lastBreak(true);
                        if (cut == start) cut = i;
                    }
                    if (cut == i && LineBreaker::IsLineStartForbidden(cps[i]) && i - 1 > start) cut = i - 1;
                    addLine(start, cut, rtl, &para, p0);
                    start = cut;
                    width = 0;
                    // The characters between the cut and i have moved to the new line, so their
                    // widths are counted again before i's is added.
                    for (size_t k = start; k < i; ++k) width += adv[k - p0];
                }
                width += w;
            }
            addLine(start, p1, rtl, &para, p0);
        }
        if (p1 >= cps.size()) break;
        p0 = p1 + 1;
    }

    for (const auto& l : lines_) preferredWidth_ = std::max(preferredWidth_, l.width);
    // Taken before dy moves the baselines, so the height does not depend on the alignment.
    if (!lines_.empty()) preferredHeight_ = lines_.back().baseline + lines_.back().descent;

    // Alignment inside the box (the text's own size when the box has none).
    const float boxW = settings_.boxSize.x > 0 ? settings_.boxSize.x : preferredWidth_;
    const float boxH = settings_.boxSize.y > 0 ? settings_.boxSize.y : preferredHeight_;
    const int a = static_cast<int>(settings_.alignment);
    // The anchors run row by row, three to a row: LowerCenter is 7, which gives column 1 and row
    // 2.
    const int column = a % 3, row = a / 3;
    // Text taller than the box gets a negative dy: 30 pixels in a box of 20 start at -5 in the
    // middle row and at -10 in the lower one.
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
