/*
 * Checks conversions between UTF-8, code page 932 and URL escapes, mostly through tables of input
 * and expected output. Text is written as byte escapes, so the results do not depend on how the
 * compiler reads the source. Input that cannot be converted to or from the code page gives an
 * empty optional, while damaged UTF-8 is repaired and broken URL escapes pass through unchanged.
 */
#include "engine/data/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace engine::Encoding;

namespace {

TEST(EncodingTest, Cp932ByteCounts) {
    // The count is in code page bytes, not UTF-8 bytes: half-width katakana take three bytes in
    // UTF-8 but one here. A character without a code makes the whole text fail, even after a good
    // start such as "ok". Empty text counts as single-byte.
    struct Case {
        const char* text;
        std::optional<size_t> bytes;
        bool singleByte;
    } cases[] = {
        {"", 0, true},
        {"Hello, World! 0123 ~\\", 21, true},
        {"\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBE\x9E", 3, true},  // half-width katakana ｱｲﾞ
        {"\xE3\x81\x82\xE3\x81\x84", 4, false},  // hiragana あい
        {"\xE6\xBC\xA2\xE5\xAD\x97", 4, false},  // kanji 漢字
        {"A\xE3\x82\xA2", 3, false},  // A + full-width katakana ア
        {"\xEF\xBC\x91", 2, false},  // full-width digit １
        {"\xF0\x9F\x98\x80", std::nullopt, false},  // emoji
        {"ok\xF0\x9F\x98\x80", std::nullopt, false},
        {"\xC3\xA9", std::nullopt, false},  // é is not in the code page
        {"\xFF\xFE", std::nullopt, false},  // not UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Cp932ByteCount(c.text), c.bytes);
        EXPECT_EQ(IsCp932Encodable(c.text), c.bytes.has_value());
        EXPECT_EQ(IsCp932SingleByte(c.text), c.singleByte);
    }
}

TEST(EncodingTest, Cp932RoundTripAndCodes) {
    auto sjis = ToCp932("\xE3\x81\x82\xEF\xBD\xB1");  // あｱ
    ASSERT_TRUE(sjis);
    EXPECT_EQ(*sjis, "\x82\xA0\xB1");
    EXPECT_EQ(FromCp932(*sjis), "\xE3\x81\x82\xEF\xBD\xB1");
    // A two-byte code is one number with the lead byte on top, so 0x82A0 stands for the bytes 82
    // A0 seen above.
    EXPECT_EQ(Cp932CodeToUtf8(0x82A0), "\xE3\x81\x82");  // あ
    EXPECT_EQ(Cp932CodeToUtf8(0x889F), "\xE4\xBA\x9C");  // 亜, the first level-1 kanji
    EXPECT_EQ(Cp932CodeToUtf8(0x41), "A");
    EXPECT_EQ(Cp932CodeToUtf8(0x82), std::nullopt);  // a lead byte alone
    EXPECT_EQ(Cp932CodeToUtf8(0x82FF), std::nullopt);  // no such trail byte
    EXPECT_EQ(Cp932CodeToUtf8(-1), std::nullopt);
    EXPECT_FALSE(FromCp932("\x82"));
}

TEST(EncodingTest, Utf8ValidationAndSanitizing) {
    const std::string R4 = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
    // Each broken piece becomes one U+FFFD. A sequence cut short counts as one piece, so E3 81
    // gives a single mark, but ED cannot be followed by A0, so the surrogate falls into three. The
    // expected points are those of the repaired text.
    struct Case {
        std::string text;
        bool valid;
        size_t points;
        std::string sanitized;
    } cases[] = {
        {"abc", true, 3, "abc"},
        {"\xE3\x81\x82", true, 1, "\xE3\x81\x82"},
        {"\xF0\x9F\x98\x80x", true, 2, "\xF0\x9F\x98\x80x"},
        {"a\xFFz", false, 3, "a\xEF\xBF\xBDz"},
        {"\xC0\xAF", false, 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong "/"
        {"\xED\xA0\x80", false, 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xE3\x81", false, 1, "\xEF\xBF\xBD"},  // cut short
        {"\xE3\x81x", false, 2, "\xEF\xBF\xBDx"},
        {"\xF4\x90\x80\x80", false, 4, R4},  // past U+10FFFF
        {std::string("a\0b", 3), true, 3, std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
        EXPECT_EQ(CountCodePoints(c.text), c.points);
        EXPECT_EQ(SanitizeUtf8(c.text), c.sanitized);
        EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(c.text)));
        // Splitting has to treat damaged bytes exactly as counting does, or positions taken from
        // one would not fit the other.
        EXPECT_EQ(SplitCodePoints(c.text).size(), c.points);
    }
    EXPECT_EQ(SplitCodePoints("a\xE3\x81\x82"), (std::vector<std::string>{"a", "\xE3\x81\x82"}));
}

TEST(EncodingTest, UrlEscapeRoundTrip) {
    EXPECT_EQ(UrlEscape("a b&c=d/\xE3\x81\x82~_.-"), "a%20b%26c%3Dd%2F%E3%81%82~_.-");
    // A plus sign stays a plus sign in both directions; spaces travel as %20 and not in the form
    // style.
    EXPECT_EQ(UrlUnescape("a%20b%26c%3Dd%2F%E3%81%82+"), "a b&c=d/\xE3\x81\x82+");
    // Escaping works on bytes, so a zero byte and the invalid byte FF survive the round trip.
    EXPECT_EQ(UrlUnescape(UrlEscape(std::string("\0\xFF%", 3))), std::string("\0\xFF%", 3));
    EXPECT_EQ(UrlUnescape("%zz%4"), "%zz%4");
    EXPECT_EQ(UrlEscape(""), "");
}

TEST(EncodingTest, UrlEscapeKeepsOnlyTheUnreservedBytes) {
    const std::string unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    const char* hex = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
        const std::string byte(1, static_cast<char>(c));
        const bool kept = unreserved.find(static_cast<char>(c)) != std::string::npos;
        // The high four bits pick the first digit and the low four the second: a slash, 0x2F,
        // becomes %2F. The int c is used for this because a plain char may be negative.
        const std::string escaped = kept ? byte : std::string{'%', hex[c >> 4], hex[c & 15]};
        EXPECT_EQ(UrlEscape(byte), escaped) << c;
        EXPECT_EQ(UrlUnescape(escaped), byte) << c;
    }
}

TEST(EncodingTest, UrlUnescapeDecodesOnlyWholeEscapes) {
    // A percent sign without two hex digits stays as text, and reading goes on right after it, so
    // %%41 gives %A. Decoded output is not read again: %2541 stops at %41.
    const std::pair<std::string, std::string> cases[] = {
        {"%e3%81%82", "\xE3\x81\x82"},  // lower-case digits
        {"%41%4a%4A", "AJJ"},
        {"%", "%"},
        {"a%", "a%"},
        {"%4", "%4"},
        {"%%41", "%A"},
        {"%4g%g4", "%4g%g4"},
        {"100%25", "100%"},
        {"%2541", "%41"},  // decoded once
        {"+%2B", "++"},
        {std::string("a\0%00", 5), std::string("a\0\0", 3)},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UrlUnescape(in), out) << in;
}

}  // namespace
