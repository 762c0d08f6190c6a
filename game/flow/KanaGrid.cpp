/*
 * Builds the candidate characters for a kana key and reads them back by window position.
 * BuildCodeTables spreads the key list over eight tables, CodeTables::At gathers one key's ranges
 * from them, and BuildCandidates decodes those ranges into text. WindowText cuts the visible lines
 * out of that text and CandidateAt finds the character under the cursor. Both ends rely on one
 * layout: a full line is 13 characters plus a line break, so a line starts every 14 positions.
 */
#include "game/flow/KanaGrid.h"

#include <algorithm>

#include "engine/data/Encoding.h"
#include "engine/gfx/Utf8.h"

namespace kana {

namespace {

// The same full-width space as kGap, as a single code point. It pads the kana line, and
// CandidateAt reports it as no candidate.
constexpr char32_t kGapChar = U'\u3000';

// One key's place in the grid with its ranges; the field order of Ranges decides what each number
// in the lists below means.
struct KeyRow {
    int row, column;
    Ranges ranges;
};

// Each key's ranges; keys not listed have none.
constexpr std::array<KeyRow, 46> kKeys = {{
    {0, 0, {0x829F, 0x82A0, 0x8340, 0x8341, -1, -1, 0x889F, 0x88C7}},  // あ
    {0, 1, {0x82A1, 0x82A2, 0x8342, 0x8343, -1, -1, 0x88C8, 0x8944}},  // い
    {0, 2, {0x82A3, 0x82A4, 0x8344, 0x8345, 0x8394, 0x8394, 0x8945, 0x895F}},  // う
    {0, 3, {0x82A5, 0x82A6, 0x8346, 0x8347, -1, -1, 0x8960, 0x8996}},  // え
    {0, 4, {0x82A7, 0x82A8, 0x8348, 0x8349, -1, -1, 0x8997, 0x89B9}},  // お
    {0, 5, {0x82CD, 0x82CF, 0x836E, 0x8370, -1, -1, 0x9462, 0x94D8}},  // は
    {0, 6, {0x82D0, 0x82D2, 0x8371, 0x8373, -1, -1, 0x94D9, 0x9572}},  // ひ
    {0, 7, {0x82D3, 0x82D5, 0x8374, 0x8376, -1, -1, 0x9573, 0x95B7}},  // ふ
    {0, 8, {0x82D6, 0x82D8, 0x8377, 0x8379, -1, -1, 0x95B8, 0x95DA}},  // へ
    {0, 9, {0x82D9, 0x82DB, 0x837A, 0x837C, -1, -1, 0x95DB, 0x967E}},  // ほ
    {1, 0, {0x82A9, 0x82AA, 0x834A, 0x834B, 0x8395, 0x8395, 0x89BA, 0x8AE8}},  // か
    {1, 1, {0x82AB, 0x82AC, 0x834C, 0x834D, -1, -1, 0x8AE9, 0x8BE2}},  // き
    {1, 2, {0x82AD, 0x82AE, 0x834E, 0x834F, -1, -1, 0x8BE3, 0x8C53}},  // く
    {1, 3, {0x82AF, 0x82B0, 0x8350, 0x8351, 0x8396, 0x8396, 0x8C54, 0x8CC0}},  // け
    {1, 4, {0x82B1, 0x82B2, 0x8352, 0x8353, -1, -1, 0x8CC1, 0x8DB0}},  // こ
    {1, 5, {0x82DC, 0x82DC, 0x837D, 0x837D, -1, -1, 0x9680, 0x96A0}},  // ま
    {1, 6, {0x82DD, 0x82DD, 0x837E, 0x837E, -1, -1, 0x96A1, 0x96B0}},  // み
    {1, 7, {0x82DE, 0x82DE, 0x8380, 0x8380, -1, -1, 0x96B1, 0x96BA}},  // む
    {1, 8, {0x82DF, 0x82DF, 0x8381, 0x8381, -1, -1, 0x96BB, 0x96CB}},  // め
    {1, 9, {0x82E0, 0x82E0, 0x8382, 0x8382, -1, -1, 0x96CC, 0x96E6}},  // も
    {2, 0, {0x82B3, 0x82B4, 0x8354, 0x8355, -1, -1, 0x8DB1, 0x8E63}},  // さ
    {2, 1, {0x82B5, 0x82B6, 0x8356, 0x8357, -1, -1, 0x8E64, 0x9078}},  // し
    {2, 2, {0x82B7, 0x82B8, 0x8358, 0x8359, -1, -1, 0x9079, 0x90A1}},  // す
    {2, 3, {0x82B9, 0x82BA, 0x835A, 0x835B, -1, -1, 0x90A2, 0x9157}},  // せ
    {2, 4, {0x82BB, 0x82BC, 0x835C, 0x835D, -1, -1, 0x9158, 0x91BB}},  // そ
    {2, 5, {0x82E1, 0x82E2, 0x8383, 0x8384, -1, -1, 0x96E7, 0x96F8}},  // や
    {2, 7, {0x82E3, 0x82E4, 0x8385, 0x8386, -1, -1, 0x96F9, 0x975B}},  // ゆ
    {2, 9, {0x82E5, 0x82E6, 0x8387, 0x8388, -1, -1, 0x975C, 0x9784}},  // よ
    {2, 10, {-1, -1, -1, -1, -1, -1, 0x8260, 0x829A}},  // 英
    {3, 0, {0x82BD, 0x82BE, 0x835E, 0x835F, -1, -1, 0x91BC, 0x926B}},  // た
    {3, 1, {0x82BF, 0x82C0, 0x8360, 0x8361, -1, -1, 0x926C, 0x92C2}},  // ち
    {3, 2, {0x82C1, 0x82C3, 0x8362, 0x8364, -1, -1, 0x92C3, 0x92DF}},  // つ
    {3, 3, {0x82C4, 0x82C5, 0x8365, 0x8366, -1, -1, 0x92E0, 0x9364}},  // て
    {3, 4, {0x82C6, 0x82C7, 0x8367, 0x8368, -1, -1, 0x9365, 0x93DD}},  // と
    {3, 5, {0x82E7, 0x82E7, 0x8389, 0x8389, -1, -1, 0x9785, 0x9797}},  // ら
    {3, 6, {0x82E8, 0x82E8, 0x838A, 0x838A, -1, -1, 0x9798, 0x97D9}},  // り
    {3, 7, {0x82E9, 0x82E9, 0x838B, 0x838B, -1, -1, 0x97DA, 0x97DE}},  // る
    {3, 8, {0x82EA, 0x82EA, 0x838C, 0x838C, -1, -1, 0x97DF, 0x9842}},  // れ
    {3, 9, {0x82EB, 0x82EB, 0x838D, 0x838D, -1, -1, 0x9843, 0x985F}},  // ろ
    {3, 10, {-1, -1, -1, -1, -1, -1, 0x824F, 0x8258}},  // 数
    {4, 0, {0x82C8, 0x82C8, 0x8369, 0x8369, -1, -1, 0x93DE, 0x93F0}},  // な
    {4, 1, {0x82C9, 0x82C9, 0x836A, 0x836A, -1, -1, 0x93F1, 0x9446}},  // に
    {4, 2, {0x82CA, 0x82CA, 0x836B, 0x836B, -1, -1, 0x9447, 0x9447}},  // ぬ
    {4, 3, {0x82CB, 0x82CB, 0x836C, 0x836C, -1, -1, 0x9448, 0x9453}},  // ね
    {4, 4, {0x82CC, 0x82CC, 0x836D, 0x836D, -1, -1, 0x9454, 0x9461}},  // の
    {4, 5, {0x82EC, 0x82EF, 0x838E, 0x8391, -1, -1, 0x9860, 0x9872}},  // わ
}};

// を and ん list their kana only (an empty kanji range); 記 lists the
// full-width symbols after the ideographic space.
constexpr std::array<KeyRow, 3> kMoreKeys = {{
    {4, 7, {0x82F0, 0x82F0, 0x8392, 0x8392, -1, -1, 1, -1}},  // を
    {4, 9, {0x82F1, 0x82F1, 0x8393, 0x8393, -1, -1, 1, -1}},  // ん
    {4, 10, {-1, -1, -1, -1, -1, -1, 0x8141, 0x81AC}},  // 記
}};

// Used with -1, the mark for no range. A table left at zero would instead offer code 0 as the
// start of a range.
template <class T>
Table<T> Filled(T value) {
    Table<T> t{};
    for (auto& row : t) row.fill(value);
    return t;
}

// Appends the characters of codes a..b, a line break after every 13th.
void AppendRange(Candidates& out, int& column, int a, int b) {
    if (a == -1) return;
    // A range can run across codes that stand for nothing: 0x88C8 to 0x8944 passes 0x88FD to
    // 0x893F, which are not double-byte codes in CP932. Codes without a character are skipped and
    // take up no column. A range whose end lies below its start, such as 1 to -1, adds nothing.
    for (int code = a; code <= b; ++code) {
        auto ch = engine::Encoding::Cp932CodeToUtf8(code);
        if (!ch) continue;
        const std::u32string decoded = engine::Utf8::Decode(*ch).text;
        // A candidate must fill exactly one position, or the fixed line length that CandidateAt
        // counts on would be lost.
        if (decoded.size() != 1) continue;
        out.text += decoded[0];
        // The column belongs to the caller, so consecutive ranges continue on the same line. Only
        // full lines are counted in rows; a partly filled last line is not.
        if (++column == kWindowColumns) {
            out.text += U'\n';
            column = 0;
            ++out.rows;
        }
    }
}

}  // namespace

const Table<std::string>& StrArray() {
    static const Table<std::string> keys = {{
        {"あ", "い", "う", "え", "お", "は", "ひ", "ふ", "へ", "ほ", ""},
        {"か", "き", "く", "け", "こ", "ま", "み", "む", "め", "も", ""},
        {"さ", "し", "す", "せ", "そ", "や", kGap, "ゆ", kGap, "よ", "英"},
        {"た", "ち", "つ", "て", "と", "ら", "り", "る", "れ", "ろ", "数"},
        {"な", "に", "ぬ", "ね", "の", "わ", kGap, "を", kGap, "ん", "記"},
    }};
    return keys;
}

const std::array<std::string, 15>& HiraganaTexts() {
    // The order follows HiraganaIndex: five left halves, five right halves, then the last column.
    static const std::array<std::string, 15> texts = {
        "あいうえお", "かきくけこ", "さしすせそ", "たちつてと", "なにぬねの", "はひふへほ", "まみむめも", "や　ゆ　よ",
        "らりるれろ", "わ　を　ん", "",           "",           "英",         "数",         "記"};
    return texts;
}

// Integer division picks the block of five columns. Row 1, column 7 gives 5 + 1 = 6, the text of
// the ma keys; row 2, column 10 gives 10 + 2 = 12, the letter key.
int HiraganaIndex(int row, int column) { return (column / 5) * 5 + row; }

// The values are matched to the fields of Ranges by position, so the order here must follow its
// declaration. Row and column are not checked and must lie inside the grid.
Ranges CodeTables::At(int row, int column) const {
    return {charArray_hira[row][column],  charArray2_hira[row][column], charArray_kata[row][column],
            charArray2_kata[row][column], charArray_extra[row][column], charArray2_extra[row][column],
            charArray[row][column],       charArray2[row][column]};
}

CodeTables BuildCodeTables() {
    // Starting from -1 everywhere means a position in neither list, such as the gap at row 2,
    // column 6, comes back with no ranges.
    CodeTables t{Filled(-1), Filled(-1), Filled(-1), Filled(-1), Filled(-1), Filled(-1), Filled(-1), Filled(-1)};
    auto put = [&t](const KeyRow& k) {
        const int r = k.row, c = k.column;
        t.charArray_hira[r][c] = k.ranges.hira;
        t.charArray2_hira[r][c] = k.ranges.hira2;
        t.charArray_kata[r][c] = k.ranges.kata;
        t.charArray2_kata[r][c] = k.ranges.kata2;
        t.charArray_extra[r][c] = k.ranges.extra;
        t.charArray2_extra[r][c] = k.ranges.extra2;
        t.charArray[r][c] = k.ranges.kanji;
        t.charArray2[r][c] = k.ranges.kanji2;
    };
    for (const KeyRow& k : kKeys) put(k);
    for (const KeyRow& k : kMoreKeys) put(k);
    return t;
}

// For the first key, two hiragana and two katakana give 4 characters, padded with 9 gaps to a full
// line, and rows becomes 1. Its 41 kanji fill 3 lines and leave 2 characters, so rows ends at 4
// for 5 lines in all. The scroll limit is then 4 - 4 = 0, as the window shows all five.
Candidates BuildCandidates(const Ranges& r, const std::string& key) {
    Candidates out;
    int column = 0;
    AppendRange(out, column, r.hira, r.hira2);
    AppendRange(out, column, r.kata, r.kata2);
    AppendRange(out, column, r.extra, r.extra2);
    // Tests the start of the range only, so the two kana keys with the range 1 to -1 get past it
    // and still open a window, though no kanji follow.
    if (r.kanji == -1) return out;
    out.opens = true;
    if (!out.text.empty()) {
        for (; column < kWindowColumns; ++column) out.text += kGapChar;
        out.text += U'\n';
    }
    // Counts the padded kana line, which AppendRange could not count. The letter and symbol keys
    // have no such line: the 107 symbols fill 8 lines and part of a ninth, so rows is 8 and the
    // window scrolls by up to 4.
    if (key != "英" && key != "記") ++out.rows;
    // The padding leaves column at 13, and AppendRange tests for equality after adding one, so
    // without this reset the kanji would get no line breaks.
    column = 0;
    AppendRange(out, column, r.kanji, r.kanji2);
    out.maxIndexY = std::max(0, out.rows - (kWindowRows - 1));
    return out;
}

std::u32string WindowText(const std::u32string& text, int first) {
    std::u32string out;
    int line = 0;
    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack a line break; it then runs to the end of the text. A text that
        // ends in a line break yields no extra empty line.
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        if (line >= first && line < first + kWindowRows) out += text.substr(start, end - start) + U'\n';
        ++line;
        start = end + 1;
    }
    return out;
}

char32_t CandidateAt(const std::u32string& text, int x, int y, int indexY) {
    // The 14 is 13 characters plus the line break: x 1, y 1 without scrolling gives 15, the second
    // character of the second line. An x of 13 lands on a line break and gives 0, but a larger x
    // would read from the next line.
    const size_t at = static_cast<size_t>(x + (y + indexY) * (kWindowColumns + 1));
    if (x < 0 || y + indexY < 0 || at >= text.size()) return 0;
    const char32_t c = text[at];
    return c == kGapChar || c == U'\n' ? 0 : c;
}

}  // namespace kana
