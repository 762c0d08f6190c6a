#pragma once
// UTF-8 decoding that keeps each code point's byte offset.
#include <string>
#include <vector>

namespace engine::Utf8 {

struct Decoded {
    std::u32string text;
    std::vector<size_t> offsets;  // byte offset of each code point, plus the total length
};

// Malformed bytes become U+FFFD, one per byte.
Decoded Decode(const std::string& s);
void Append(std::string& out, char32_t cp);

}  // namespace engine::Utf8
