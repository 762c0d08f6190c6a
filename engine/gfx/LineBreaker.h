#pragma once
// Line-break opportunities (Unicode rules) tightened by Japanese kinsoku rules.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::LineBreaker {

// Allow: a break between words. InWord: the line rules allow it but it splits a word (a run
// of katakana, Hangul or letters with digits), taken only when no break between words fits.
enum class Break : uint8_t { Must, Allow, InWord, No };

// One entry per code point: may the line break after it?
std::vector<Break> Compute(const std::u32string& text);

// No line may start with these (、。」』）ー, small kana, closing marks...).
bool IsLineStartForbidden(char32_t c);
// No line may end with these (「『（ and other opening marks).
bool IsLineEndForbidden(char32_t c);

}  // namespace engine::LineBreaker
