/*
 * Checks and splits UTF-8, converts it to and from CP932, and escapes text for URLs. The UTF-8
 * functions share one scanner, NextSequence, through ForEachSequence, so they agree on where a
 * character ends and count a broken stretch as one unit. The CP932 questions (byte count,
 * encodable, single-byte) are answered by doing the conversion and looking at the result, so each
 * costs a full pass through iconv.
 */
#include "engine/data/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

#include "engine/core/Log.h"

namespace engine::Encoding {
namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence at text[i] when valid, else the length of its
// maximal invalid prefix (at least 1) with valid = false.
size_t NextSequence(std::string_view text, size_t i, bool& valid) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    valid = true;
    if (b < 0x80) return 1;
    size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0) lo = 0xA0;  // overlong
        if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0) lo = 0x90;  // overlong
        if (b == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        // 80..BF are continuation bytes, C0 and C1 could only start overlong forms, and F5..FF lie
        // past the Unicode range.
        valid = false;
        return 1;
    }
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= text.size()) {
            valid = false;
            // The text ends inside the sequence; the k bytes present form one invalid unit.
            return k;
        }
        unsigned char c = byte(i + k);
        bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
        if (!ok) {
            valid = false;
            // The offending byte is not included, so it is examined again as a possible start: E3
            // 81 41 gives an invalid unit of two bytes and then "A".
            return k;
        }
    }
    return need + 1;
}

template <class F>
void ForEachSequence(std::string_view text, F&& f) {
    for (size_t i = 0; i < text.size();) {
        bool valid = false;
        size_t n = NextSequence(text, i, valid);
        f(text.substr(i, n), valid);
        // n is at least 1 even for broken input, so the loop always moves on.
        i += n;
    }
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// One converter per direction and thread, reset before each use.
iconv_t Converter(bool toCp932) {
    // An iconv descriptor holds conversion state and cannot serve two threads at once; the handles
    // close it when the thread ends.
    thread_local IconvHandle to, from;
    IconvHandle& h = toCp932 ? to : from;
    if (!h) {
        iconv_t cd = toCp932 ? iconv_open("CP932", "UTF-8") : iconv_open("UTF-8", "CP932");
        // iconv_open reports failure as -1, not null. It is returned without being stored, so the
        // closer never sees it and the next call tries again.
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            Log::Error("encoding: the system has no CP932 converter");
            return cd;
        }
        h.reset(cd);
    }
    iconv_t cd = static_cast<iconv_t>(h.get());
    // Returns the descriptor to its initial state, as an earlier conversion may have stopped at an
    // error partway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

std::optional<std::string> Convert(std::string_view in, bool toCp932) {
    iconv_t cd = Converter(toCp932);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Only a first guess: ten half-width katakana are 10 bytes in CP932 but 30 in UTF-8, more than
    // the 28 reserved, so the loop below may have to grow it.
    std::string out(in.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    for (;;) {
        // Worked out afresh each turn, because resize may have moved the buffer.
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        size_t r = srcLeft ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        // Updated before the error check: on E2BIG iconv has already written what fitted and moved
        // src past it, so the next turn resumes there.
        used = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1)) {
            if (srcLeft == 0) break;
            continue;
        }
        if (errno != E2BIG) return std::nullopt;  // EILSEQ or EINVAL: not convertible
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

// A hex digit's value, or -1.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    bool all = true;
    ForEachSequence(text, [&](std::string_view, bool valid) { all = all && valid; });
    return all;
}

size_t CountCodePoints(std::string_view text) {
    size_t n = 0;
    ForEachSequence(text, [&](std::string_view, bool) { ++n; });
    return n;
}

std::vector<std::string> SplitCodePoints(std::string_view text) {
    std::vector<std::string> out;
    ForEachSequence(text, [&](std::string_view seq, bool valid) {
        // A broken stretch becomes one U+FFFD, so the list has as many entries as CountCodePoints
        // reports.
        out.push_back(valid ? std::string(seq) : std::string(kReplacement));
    });
    return out;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachSequence(text, [&](std::string_view seq, bool valid) {
        if (valid)
            out.append(seq);
        else
            out.append(kReplacement);
    });
    return out;
}

std::optional<std::string> ToCp932(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return std::nullopt;
    return Convert(utf8, true);
}

std::optional<std::string> FromCp932(std::string_view bytes) { return Convert(bytes, false); }

std::optional<size_t> Cp932ByteCount(std::string_view utf8) {
    auto encoded = ToCp932(utf8);
    if (!encoded) return std::nullopt;
    return encoded->size();
}

bool IsCp932Encodable(std::string_view utf8) { return Cp932ByteCount(utf8).has_value(); }

bool IsCp932SingleByte(std::string_view utf8) {
    auto n = Cp932ByteCount(utf8);
    // A character takes one or two bytes in CP932, so the counts match only when none takes two.
    // Empty text gives true.
    return n && *n == CountCodePoints(utf8);
}

std::optional<std::string> Cp932CodeToUtf8(int code) {
    if (code < 0 || code > 0xFFFF) return std::nullopt;
    std::string bytes;
    // Codes above 0xFF are written lead byte first: 0x82A0 becomes 82 A0, the hiragana "a".
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    auto text = FromCp932(bytes);
    // A lead byte alone, or a pair that decodes to two characters, is no code.
    if (!text || text->empty() || CountCodePoints(*text) != 1) return std::nullopt;
    return text;
}

// Done here rather than by the HTTP library, which is loaded in the
// background and would make the first escape wait for it.
std::string UrlEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed, and a byte from 0x80 up would then give a negative index into
        // kHex. Escaping goes byte by byte, so a three-byte character becomes three groups.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UrlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text and be valid; otherwise the "%" is copied as it
        // stands and the scan goes on right after it. "+" is not turned into a space.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        // "%41" gives 4 * 16 + 1 = 65, "A". The bytes are not checked as UTF-8 here.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace engine::Encoding
