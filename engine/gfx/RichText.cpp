/*
 * Splits marked-up UTF-8 into plain text, runs of one style, and the source offset of each plain
 * byte. Parse walks the source once: a well-formed tag changes the open colours, sizes or bold and
 * italic counts and emits nothing, while other characters are emitted under the style those give
 * at that moment. Runs follow one another without gaps and together cover the plain text. Lengths
 * and offsets are in bytes, not characters.
 */
#include "engine/gfx/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string_view>

#include <hb.h>

namespace engine {

namespace {

// A tag longer than this is text: no tag the texts use comes near it, and a
// '<' never looks further for its '>', so reading stays linear.
constexpr size_t kMaxTagLength = 64;
// Marks and joiners that extend one character, as in the stream-safe form:
// more in a row are dropped, so no cluster grows without bound.
constexpr int kMaxExtenders = 30;

// The code point at s[i] and its length in bytes (0 when malformed).
char32_t DecodeAt(const std::string& s, size_t i, size_t* length) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray continuation
    // byte matches none and gives 0.
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    *length = 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The mask drops the length bits of the lead byte: C3 A9 starts as 3, then (3 << 6) | 0x29
    // gives U+00E9.
    char32_t cp = n == 1 ? b : b & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3f);
    }
    *length = n;
    return cp;
}

bool ExtendsCharacter(char32_t cp) {
    // The two joiners and the tag characters are format characters, not marks, so the category
    // test below would miss them.
    if (cp == 0x200c || cp == 0x200d || (cp >= 0xe0020 && cp <= 0xe007f)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Unquote(std::string v) {
    // The size test keeps a lone quote from counting as both the opening and closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<Color> ParseHtmlColor(const std::string& text) {
    if (!text.empty() && text[0] == '#') {
        // Only six or eight digits pass, so the loop below always has a full pair to read; with
        // six, alpha stays 1.
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
            int hi = Hex(text[i]), lo = Hex(text[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k] = (hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    static const std::map<std::string, std::string> kNames = {
        {"aqua", "#00FFFF"},    {"black", "#000000"},    {"blue", "#0000FF"},      {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},    {"darkblue", "#0000A0"}, {"fuchsia", "#FF00FF"},   {"green", "#008000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},
        {"magenta", "#FF00FF"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
        {"orange", "#FFA500"},  {"purple", "#800080"},   {"red", "#FF0000"},       {"silver", "#C0C0C0"},
        {"teal", "#008080"},    {"white", "#FFFFFF"},    {"yellow", "#FFFF00"},
    };
    auto it = kNames.find(Lower(text));
    if (it == kNames.end()) return std::nullopt;
    // Every table value starts with '#', so this recursion goes one level deep.
    return ParseHtmlColor(it->second);
}

RichText RichText::Parse(const std::string& source, bool richText) {
    RichText out;
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
    // The innermost open colour and size win; bold and italic are counts, so in nested bold tags
    // the first close leaves the text bold.
    auto current = [&] {
        TextStyle s;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = bold > 0;
        s.italic = italic > 0;
        return s;
    };
    auto emit = [&](char c, size_t srcIndex) {
        TextStyle s = current();
        // A run opens only when a byte is about to join it, so no run is empty, and tags that
        // leave the style unchanged don't split one.
        if (out.runs.empty() || !(out.runs.back().style == s)) out.runs.push_back({out.plain.size(), 0, s});
        out.runs.back().length++;
        out.plain.push_back(c);
        out.sourceIndex.push_back(srcIndex);
    };
    // A tag applies only when it is well formed; anything else stays text.
    auto tryTag = [&](const std::string& tag) {
        std::string t = Lower(tag);
        if (t == "b") return ++bold, true;
        // A close with nothing open is refused and so shows as text.
        if (t == "/b") return bold > 0 ? (--bold, true) : false;
        if (t == "i") return ++italic, true;
        if (t == "/i") return italic > 0 ? (--italic, true) : false;
        if (t == "/color") return colors.empty() ? false : (colors.pop_back(), true);
        if (t == "/size") return sizes.empty() ? false : (sizes.pop_back(), true);
        if (t.rfind("color=", 0) == 0) {
            auto c = ParseHtmlColor(Unquote(tag.substr(6)));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (t.rfind("size=", 0) == 0) {
            std::string v = Unquote(tag.substr(5));
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // Trailing characters are refused, so "20px" stays text, as does a number too large
            // for long, which strtol caps far above 500.
            if (v.empty() || *end != 0 || n <= 0 || n > 500) return false;
            sizes.push_back(static_cast<int>(n));
            return true;
        }
        return false;
    };
    size_t i = 0;
    // Tags leave this count alone, so marks with tags between them still count as one row.
    int extenders = 0;
    while (i < source.size()) {
        if (richText && source[i] == '<') {
            // The extra one makes room for the '>' after a tag of exactly the longest length.
            const size_t window = std::min(source.size() - i - 1, kMaxTagLength + 1);
            size_t close = std::string_view(source).substr(i + 1, window).find('>');
            if (close != std::string::npos && tryTag(source.substr(i + 1, close))) {
                // Skips both brackets too: for "<b>" close is 1, so i moves by 3.
                i += close + 2;
                continue;
            }
        }
        size_t length = 0;
        const char32_t cp = DecodeAt(source, i, &length);
        // A malformed byte is passed on by itself, so bad input is kept and the loop always
        // advances.
        if (length == 0) length = 1;
        if (length > 1 && ExtendsCharacter(cp)) {
            if (++extenders > kMaxExtenders) {
                // Dropped characters get no sourceIndex entry, so neighbouring plain bytes may map
                // to source offsets further apart.
                i += length;
                continue;
            }
        } else {
            extenders = 0;
        }
        // Tags are read only between characters, so the bytes of one character share a style and
        // never straddle two runs.
        for (size_t k = 0; k < length; ++k) emit(source[i + k], i + k);
        i += length;
    }
    // One entry past the last byte, so the end position of the plain text maps to the end of the
    // source, even when both are empty.
    out.sourceIndex.push_back(source.size());
    return out;
}

}  // namespace engine
