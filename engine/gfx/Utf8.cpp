/*
 * Converts between UTF-8 bytes and code points. Decode walks a string once and fills text and
 * offsets in step, while Append encodes one code point onto the end of a string. Both put U+FFFD
 * in place of input they reject.
 */
#include "engine/gfx/Utf8.h"

namespace engine::Utf8 {

Decoded Decode(const std::string& s) {
    Decoded out;
    out.text.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            // Sequence length from the lead byte, 0 for a stray continuation byte. C3 A9 needs 2:
            // C3 & 1F is 3, then (3 << 6) | 29 gives E9.
            size_t need = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            if (need && i + need <= n) {
                char32_t v = c & (0x7F >> need);
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) ok = false;
                    v = (v << 6) | (cc & 0x3F);
                }
                if (ok && v <= 0x10FFFF) {
                    cp = v;
                    // Only a good sequence skips past its first byte, so decoding resumes right
                    // after a bad one.
                    len = need;
                }
            }
        }
        out.offsets.push_back(i);
        out.text.push_back(cp);
        i += len;
    }
    // Code point k spans offsets[k] to offsets[k + 1], the last one included.
    out.offsets.push_back(n);
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine::Utf8
