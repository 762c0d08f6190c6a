/*
 * Decides after each code point whether a line may break there. Compute() takes libunibreak's line
 * rules, removes breaks that kinsoku forbids, then uses its word boundaries to mark the remaining
 * ones that would split a word.
 */
#include "engine/gfx/LineBreaker.h"

#include <linebreak.h>
#include <wordbreak.h>

#include <algorithm>

namespace engine::LineBreaker {

bool IsLineStartForbidden(char32_t c) {
    static const std::u32string kSet =
        U"、。，．・：；？！゛゜ヽヾゝゞ々〻ー」』）］｝〕〉》】〙〗〟’”｠»"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"‐゠–〜～…‥,.!?)]}:;";
    return kSet.find(c) != std::u32string::npos;
}

bool IsLineEndForbidden(char32_t c) {
    static const std::u32string kSet = U"「『（［｛〔〈《【〘〖〝‘“｟«([{";
    return kSet.find(c) != std::u32string::npos;
}

std::vector<Break> Compute(const std::u32string& text) {
    // The library's tables need setting up before use; the static does it once, on the first call.
    static const bool initialised = [] {
        init_linebreak();
        init_wordbreak();
        return true;
    }();
    (void)initialised;
    std::vector<Break> out(text.size(), Break::Allow);
    if (text.empty()) return out;
    std::vector<char> brks(text.size());
    std::vector<utf32_t> buf(text.begin(), text.end());
    set_linebreaks_utf32(buf.data(), buf.size(), "ja", brks.data());
    std::vector<char> words(text.size());
    set_wordbreaks_utf32(buf.data(), buf.size(), "ja", words.data());
    for (size_t i = 0; i < text.size(); ++i) {
        switch (brks[i]) {
            case LINEBREAK_MUSTBREAK: out[i] = Break::Must; break;
            case LINEBREAK_ALLOWBREAK: out[i] = Break::Allow; break;
            default: out[i] = Break::No; break;
        }
        // A forced break is kept even when the next line then starts with a closing mark.
        if (out[i] == Break::Must) continue;
        // Kinsoku: keep closing marks and small kana off a line start, and
        // opening marks off a line end.
        if (i + 1 < text.size() && IsLineStartForbidden(text[i + 1])) out[i] = Break::No;
        if (IsLineEndForbidden(text[i])) out[i] = Break::No;
        // Comes after kinsoku, so a forbidden break stays No and is not revived as InWord.
        if (out[i] == Break::Allow && words[i] == WORDBREAK_NOBREAK) out[i] = Break::InWord;
    }
    // The end of the text is not a break inside it.
    if (out.back() == Break::Must && text.back() != U'\n') out.back() = Break::Allow;
    // libunibreak ends the text with a forced break: for "ab" the last entry becomes Allow, for
    // "ab\n" it stays Must.
    return out;
}

}  // namespace engine::LineBreaker
