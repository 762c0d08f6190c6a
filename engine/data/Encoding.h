#pragma once
// Text encodings: UTF-8 checks and code points, code page 932 (Shift_JIS as
// Windows writes it) through iconv for byte counts and half-width checks,
// and URL escaping.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Encoding {

// UTF-8 (strict: no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// Code points, each invalid sequence counting as one (as SanitizeUtf8 writes it).
size_t CountCodePoints(std::string_view text);
// One string per code point; invalid sequences become "\xEF\xBF\xBD" (U+FFFD).
std::vector<std::string> SplitCodePoints(std::string_view text);
// Each maximal invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Code page 932. Invalid UTF-8 or a character the code page lacks gives
// nullopt (or false).
std::optional<std::string> ToCp932(std::string_view utf8);
std::optional<std::string> FromCp932(std::string_view bytes);
std::optional<size_t> Cp932ByteCount(std::string_view utf8);
bool IsCp932Encodable(std::string_view utf8);
// True when every character is one byte in code page 932 (ASCII, half-width
// katakana): the input has as many code-page bytes as characters.
bool IsCp932SingleByte(std::string_view utf8);
// The character of a code-page code: a byte below 0x100, or lead * 256 + trail
// for a double-byte code; nullopt when the code holds no character.
std::optional<std::string> Cp932CodeToUtf8(int code);

// Percent-escapes every byte but ASCII letters, digits and "-._~".
std::string UrlEscape(std::string_view text);
// Decodes %XX escapes ("+" stays "+"); the bytes may not be valid UTF-8.
std::string UrlUnescape(std::string_view text);

}  // namespace engine::Encoding
