/*
 * Shape turns a paragraph of code points into glyphs in display order: FriBidi supplies embedding
 * levels, ResolveScripts a script per code point and ReorderRuns the display order of the level
 * runs, which are then cut where face or script changes and handed to HarfBuzz. Slice serves line
 * wrapping by copying part of an earlier Shape result when a fresh shaping would give the same.
 * One HarfBuzz buffer is shared by all Shape calls, so they must run one at a time.
 */
#include "engine/gfx/TextShaper.h"

#include "engine/gfx/Font.h"

#include <fribidi.h>

#include <algorithm>

namespace engine::TextShaper {

namespace {

// Brackets whose closing member takes the script of its opening one.
constexpr char32_t kPaired[] = {0x0028, 0x0029, 0x003c, 0x003e, 0x005b, 0x005d, 0x007b, 0x007d, 0x00ab,
                                0x00bb, 0x2018, 0x2019, 0x201c, 0x201d, 0x2039, 0x203a, 0x3008, 0x3009,
                                0x300a, 0x300b, 0x300c, 0x300d, 0x300e, 0x300f, 0x3010, 0x3011, 0x3014,
                                0x3015, 0x3016, 0x3017, 0x3018, 0x3019, 0x301a, 0x301b};

// The table must stay sorted for the binary search, with each opening bracket directly before its
// closing one. An even index therefore opens, an odd one closes, and index & ~1 names the pair:
// ')' is 1 and belongs to pair 0. Other characters give -1.
int PairIndex(char32_t c) {
    const auto* end = std::end(kPaired);
    const auto* it = std::lower_bound(std::begin(kPaired), end, c);
    return it != end && *it == c ? static_cast<int>(it - std::begin(kPaired)) : -1;
}

struct BidiRun {
    size_t pos, len;
    FriBidiLevel level;
};

bool IsMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

// Runs of equal level in display order (rules L1 and L2 of the bidi algorithm).
std::vector<BidiRun> ReorderRuns(const FriBidiCharType* types, size_t len, FriBidiParType base,
                                 std::vector<FriBidiLevel>& levels) {
    // Trailing spaces and controls drop to the paragraph's level so they end up at its end edge;
    // spaces between words keep theirs. This changes the caller's `levels`.
    for (size_t i = len; i-- > 0 && FRIBIDI_IS_EXPLICIT_OR_BN_OR_WS(types[i]);) levels[i] = FRIBIDI_DIR_TO_LEVEL(base);
    FriBidiLevel maxLevel = 0;
    for (size_t i = 0; i < len; ++i) maxLevel = std::max(maxLevel, levels[i]);
    std::vector<BidiRun> runs;
    for (size_t start = 0; start < len;) {
        size_t end = start;
        while (end < len && levels[end] == levels[start]) ++end;
        runs.push_back({start, end - start, levels[start]});
        start = end;
    }
    // From the highest level down to 1, each stretch of runs at that level or above is reversed.
    // Runs A B C D at levels 0 1 2 1: level 2 reverses C alone, level 1 turns B C D into D C B,
    // and the display order is A D C B.
    for (FriBidiLevel level = maxLevel; level > 0; --level) {
        for (int i = static_cast<int>(runs.size()) - 1; i >= 0; --i) {
            if (runs[i].level < level) continue;
            int end = i;
            for (--i; i >= 0 && runs[i].level >= level; --i) {
            }
            std::reverse(runs.begin() + i + 1, runs.begin() + end + 1);
        }
    }
    return runs;
}

// Created on first use and kept for the life of the program; shapeRun clears it before filling it.
hb_buffer_t* SharedBuffer() {
    static hb_buffer_t* buffer = hb_buffer_create();
    return buffer;
}

}  // namespace

std::vector<hb_script_t> ResolveScripts(const char32_t* text, size_t len) {
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> script(len);
    for (size_t i = 0; i < len; ++i) script[i] = hb_unicode_script(funcs, text[i]);
    // Common and Inherited characters take the script before them; a closing
    // bracket takes its opening bracket's.
    struct Open {
        hb_script_t script;
        int pair;
    };
    std::vector<Open> stack;
    int lastScriptIndex = -1, lastSetIndex = -1;
    hb_script_t lastScript = HB_SCRIPT_INVALID;
    for (int i = 0; i < static_cast<int>(len); ++i) {
        if (script[i] == HB_SCRIPT_COMMON && lastScriptIndex != -1) {
            int pair = PairIndex(text[i]);
            if (pair >= 0 && (pair & 1) == 0) {
                script[i] = lastScript;
                stack.push_back({script[i], pair});
            } else if (pair >= 0) {
                while (!stack.empty() && stack.back().pair != (pair & ~1)) stack.pop_back();
                // Unclosed openings above the match have been dropped, or the whole stack when
                // there is no match; the bracket then acts like any other Common character.
                if (!stack.empty()) {
                    script[i] = stack.back().script;
                    // The text after the bracket returns to the outer script too: in a Latin 'a',
                    // '(', a Cyrillic letter, ')' and '.', the full stop is Latin again.
                    lastScript = script[i];
                } else {
                    script[i] = lastScript;
                }
            } else {
                script[i] = lastScript;
            }
            lastSetIndex = i;
        } else if (script[i] == HB_SCRIPT_INHERITED && lastScriptIndex != -1) {
            script[i] = lastScript;
            lastSetIndex = i;
        } else {
            for (int j = lastSetIndex + 1; j < i; ++j) script[j] = script[i];
            lastScript = script[i];
            lastScriptIndex = lastSetIndex = i;
        }
    }
    // Leading Common or Inherited characters take the script after them.
    for (int i = static_cast<int>(len) - 2; i >= 0; --i)
        if (script[i] == HB_SCRIPT_INHERITED || script[i] == HB_SCRIPT_COMMON) script[i] = script[i + 1];
    // A text with no script of its own, such as "123", remains Common throughout.
    return script;
}

Result Shape(const char32_t* text, size_t len, const FaceRef* faces) {
    Result out;
    if (len == 0) return out;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text);
    const auto n = static_cast<FriBidiStrIndex>(len);
    std::vector<FriBidiCharType> types(len);
    std::vector<FriBidiBracketType> brackets(len);
    std::vector<FriBidiLevel> levels(len);
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    // Starts neutral so that the first strong character picks the direction, which the call writes
    // back here.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // On failure the result has no glyphs and no scripts, and plainLtr is still false, so Slice
    // refuses it as well.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return out;
    out.plainLtr = base == FRIBIDI_PAR_LTR;
    // Level 0 alone is not enough: an explicit or isolate control may sit at level 0, yet a slice
    // that separates it from its partner could resolve differently.
    for (size_t i = 0; i < len && out.plainLtr; ++i) {
        FriBidiCharType t = types[i];
        if (levels[i] != 0 || FRIBIDI_IS_RTL(t) || FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t) ||
            t == FRIBIDI_TYPE_AN)
            out.plainLtr = false;
    }
    out.scripts = ResolveScripts(text, len);
    const std::vector<BidiRun> bidiRuns = ReorderRuns(types.data(), len, base, levels);

    hb_buffer_t* buffer = SharedBuffer();
    const hb_language_t language = hb_language_get_default();
    // Shapes one run of a single face, script and direction. HarfBuzz returns right-to-left glyphs
    // already in display order, so appending them is enough.
    auto shapeRun = [&](size_t pos, size_t count, hb_direction_t dir) {
        hb_buffer_clear_contents(buffer);
        // The whole text goes in, with pos and count marking the run: letters just outside it
        // still act as context, as Arabic joining needs, and clusters come back as indices into
        // the whole text.
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), static_cast<int>(len),
                            static_cast<unsigned>(pos), static_cast<int>(count));
        hb_buffer_set_script(buffer, out.scripts[pos]);
        hb_buffer_set_language(buffer, language);
        hb_buffer_set_direction(buffer, dir);
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
        Font::Activate(faces[pos].font);  // the face is shared by every size of its font
        hb_shape(faces[pos].font, buffer, nullptr, 0);
        unsigned count2 = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count2);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
        for (unsigned k = 0; k < count2; ++k) {
            Glyph g;
            g.cp = static_cast<int>(info[k].cluster);
            g.face = faces[g.cp].face;
            // After hb_shape this field holds a glyph index of the font, no longer a character.
            g.index = info[k].codepoint;
            g.xAdvance = position[k].x_advance;
            g.xOffset = position[k].x_offset;
            g.yOffset = position[k].y_offset;
            g.unsafeToBreak = (hb_glyph_info_get_glyph_flags(&info[k]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0;
            out.glyphs.push_back(g);
        }
    };
    auto same = [&](size_t a, size_t b) { return faces[a] == faces[b] && out.scripts[a] == out.scripts[b]; };
    for (const BidiRun& run : bidiRuns) {
        const hb_direction_t dir = FRIBIDI_LEVEL_IS_RTL(run.level) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        if (dir == HB_DIRECTION_RTL) {
            // Right-to-left runs split from their logical end backwards.
            size_t end = run.pos + run.len;
            // The logically last piece stands leftmost: a run of pieces P and then Q is shaped Q
            // first, then P.
            while (end > run.pos) {
                size_t start = end - 1;
                while (start > run.pos && same(start - 1, end - 1)) --start;
                shapeRun(start, end - start, dir);
                end = start;
            }
        } else {
            size_t start = run.pos;
            while (start < run.pos + run.len) {
                size_t end = start + 1;
                while (end < run.pos + run.len && same(end, start)) ++end;
                shapeRun(start, end - start, dir);
                start = end;
            }
        }
    }
    return out;
}

bool Slice(const Result& whole, const char32_t* text, size_t from, size_t to, std::vector<Glyph>& out) {
    // In a plain left-to-right result the glyphs have rising cp, so a range of code points is one
    // range of glyphs and the two searches below find its ends. `out` is touched only on success.
    if (!whole.plainLtr || from >= to || to > whole.scripts.size()) return false;
    const size_t len = whole.scripts.size();
    // Script resolution looks at neighbours, so the slice on its own must
    // resolve the same way.
    std::vector<hb_script_t> own = ResolveScripts(text + from, to - from);
    // Take a Latin letter, a full stop and a Cyrillic letter: the stop is Latin in the paragraph
    // but Cyrillic in a slice that begins with it, so that slice is shaped again.
    if (!std::equal(own.begin(), own.end(), whole.scripts.begin() + static_cast<std::ptrdiff_t>(from))) return false;
    auto first = std::find_if(whole.glyphs.begin(), whole.glyphs.end(),
                              [&](const Glyph& g) { return g.cp >= static_cast<int>(from); });
    auto last = std::find_if(first, whole.glyphs.end(), [&](const Glyph& g) { return g.cp >= static_cast<int>(to); });
    // Each cut must fall where a cluster starts and the shaper allows a break.
    auto cutOk = [&](size_t at, std::vector<Glyph>::const_iterator g) {
        // The paragraph's own ends split nothing. Elsewhere the glyph found must start exactly at
        // the cut: with a ligature over 4 and 5, a cut at 5 finds the glyph of 6 and is refused. A
        // mark may not begin a slice, away from its base character.
        if (at == 0 || at == len) return true;
        return g != whole.glyphs.end() && g->cp == static_cast<int>(at) && !g->unsafeToBreak && !IsMark(text[at]);
    };
    if (!cutOk(from, first) || !cutOk(to, last)) return false;
    out.clear();
    for (auto it = first; it != last; ++it) {
        Glyph g = *it;
        // Renumbered as Shape would number the slice alone: cp 12 becomes 2 in a slice from 10.
        g.cp -= static_cast<int>(from);
        out.push_back(g);
    }
    return true;
}

}  // namespace engine::TextShaper
