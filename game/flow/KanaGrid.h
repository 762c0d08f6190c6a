#pragma once
// The kana grid of the pad name entry: 5 rows by 11 columns of keys, and
// for each key the Shift_JIS code ranges of its candidates (small and voiced
// kana, katakana, one extra katakana, then kanji whose codes lie in that
// reading's range, or full-width letters, digits and symbols).
#include <array>
#include <string>

namespace kana {

constexpr int kRows = 5;
constexpr int kColumns = 11;
// Candidates per window row, and the rows the window shows at once.
constexpr int kWindowColumns = 13;
constexpr int kWindowRows = 5;
constexpr const char* kGap = "\u3000";  // the full-width space of the grid's gaps

template <class T>
using Table = std::array<std::array<T, kColumns>, kRows>;

// The key under each grid position ("" for the empty keys, U+3000 for the gaps).
const Table<std::string>& StrArray();
// The grid's texts: element (column / 5) * 5 + row shows five keys of a row;
// 12, 13 and 14 show the letter, digit and symbol keys; 10 and 11 are unused.
const std::array<std::string, 15>& HiraganaTexts();
int HiraganaIndex(int row, int column);

// One key's code ranges; -1 for none.
struct Ranges {
    int hira = -1, hira2 = -1;
    int kata = -1, kata2 = -1;
    int extra = -1, extra2 = -1;
    int kanji = -1, kanji2 = -1;
};
struct CodeTables {
    Table<int> charArray_hira, charArray2_hira, charArray_kata, charArray2_kata, charArray_extra, charArray2_extra,
        charArray, charArray2;
    Ranges At(int row, int column) const;
};
CodeTables BuildCodeTables();

// The candidate text of a key: rows of 13 characters ended by a line break.
struct Candidates {
    std::u32string text;
    int rows = 0;  // the row counter
    bool opens = false;  // the key has a kanji part, so a window opens
    int maxIndexY = 0;  // rows by which the 5-row window can scroll
};
Candidates BuildCandidates(const Ranges& ranges, const std::string& key);

// Lines first .. first + 4 of the candidate text, each ended by a line break.
std::u32string WindowText(const std::u32string& text, int first);
// The candidate at window position (x, y) of a window scrolled by indexY; 0
// when there is none (past the text, a gap or a line break).
char32_t CandidateAt(const std::u32string& text, int x, int y, int indexY);

}  // namespace kana
