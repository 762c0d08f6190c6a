#pragma once
// The words of a tag line that stand as " W " or " W]", read in one pass:
// a character line is tested against many word tables, and a look-up among
// its few words is cheaper than a search of the line for each table word.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace story {

class TagWords {
public:
    explicit TagWords(std::string_view line);
    // " word " or " word]" in the line.
    bool Has(std::string_view word) const;
    size_t size() const { return count_ + more_.size(); }
    std::string_view operator[](size_t i) const { return i < count_ ? words_[i] : more_[i - count_]; }

private:
    static constexpr size_t kInline = 16;
    std::string_view line_;
    std::array<std::string_view, kInline> words_{};
    size_t count_ = 0;
    std::vector<std::string_view> more_;  // words beyond the inline ones
};

// The "[" places of a tag line, found once: a keyword that starts with "["
// can only stand at one of them, so a test of it is a few bytes compared at
// one or two places instead of a search of the line.
struct TagOpens {
    static constexpr size_t kMax = 8;
    std::array<size_t, kMax> at;  // the first `count` are set
    size_t count = 0;
    bool overflow = false;  // more than kMax: the tests search the line
    explicit TagOpens(std::string_view line);
    // "[" + word somewhere in the line.
    bool Opens(std::string_view line, std::string_view word) const;
    // `keyword` somewhere in the line, as a plain search finds it.
    bool Has(std::string_view line, std::string_view keyword) const;
};

// The spaces of a tag line, found once on first use and shared by every
// step of the chain: an attribute " key" and a word " W " can only start
// at one of them, so each reader compares a few bytes there instead of
// searching the line again. Each answer equals the search of the line
// it stands for; past kMax spaces the line itself is searched.
class TagKeys {
public:
    explicit TagKeys(std::string_view line) : line_(line) {}
    std::string_view line() const { return line_; }
    // The line from the space before the first " " + key on; none without one.
    std::optional<std::string_view> From(std::string_view key) const;
    // Contains(line, " " + key).
    bool Has(std::string_view key) const { return From(key).has_value(); }
    // " word " or " word]" in the line.
    bool HasWord(std::string_view word) const;
    // PlainAttribute, AttributeInto and Attribute of the line.
    std::optional<std::string_view> Plain(std::string_view key) const;
    bool Into(std::string_view key, std::string& out) const;
    std::optional<std::string> Value(std::string_view key) const;
    // The integer value of key; `fallback` when absent or unreadable.
    int Int(std::string_view key, int fallback) const;
    // " hide" or " delete": the tag takes its picture away.
    bool Hides() const { return Has("hide") || Has("delete"); }
    // The value of " file", else of " storage", into out (a key without a
    // readable value leaves out as it was); false when neither is there.
    bool FileOrStorageInto(std::string& out) const;
    std::optional<std::string> FileOrStorage() const {
        std::string v;
        if (!FileOrStorageInto(v)) return std::nullopt;
        return v;
    }

private:
    static constexpr size_t kMax = 16;
    static constexpr uint32_t kNone = ~uint32_t{0};
    void FindSpaces() const;
    // The place in at_ of the space before the first " " + key; kNone when
    // there is none or the spaces were too many.
    uint32_t SpaceOf(std::string_view key) const;
    std::string_view line_;
    mutable std::array<uint32_t, kMax> at_;  // the first count_ are set
    mutable uint32_t count_ = 0;
    mutable bool found_ = false, overflow_ = false;
};

// `word` at `pos` of `line`; the first bytes are compared before the call
// that compares the rest, as most places differ there (a full-width
// character takes three).
inline bool SameAt(std::string_view line, size_t pos, std::string_view word) {
    if (pos > line.size() || line.size() - pos < word.size()) return false;
    if (word.size() >= 4) {
        // Four bytes at once, as one word.
        uint32_t a, b;
        std::memcpy(&a, line.data() + pos, 4);
        std::memcpy(&b, word.data(), 4);
        if (a != b) return false;
        return word.size() == 4 || std::memcmp(line.data() + pos + 4, word.data() + 4, word.size() - 4) == 0;
    }
    for (size_t k = 0; k < word.size(); ++k)
        if (line[pos + k] != word[k]) return false;
    return true;
}

// A list of names (the cast, the stages) sorted by their first bytes once,
// so that the names standing right after a line's "[" places are found
// among the few that share those bytes instead of comparing every name at
// every place.
class OpenNames {
public:
    OpenNames() = default;
    explicit OpenNames(const std::vector<std::string>& names);
    // The indices i, ascending, with "[" + names[i] somewhere in the line
    // (empty names never), as opens.Opens(line, names[i]) answers, and for
    // which keep(i, place after the "[") holds. `out` is cleared first.
    template <class Keep>
    void Find(std::string_view line, const TagOpens& opens, std::vector<uint32_t>& out, Keep keep) const {
        out.clear();
        auto at = [&](size_t p) {
            for (uint32_t i : short_)
                if (SameAt(line, p, names_[i]) && keep(i, p)) out.push_back(i);
            if (line.size() < p + 3) return;
            const size_t b = Bucket(line.substr(p, 3));
            for (uint32_t k = starts_[b]; k < starts_[b + 1]; ++k)
                if (SameAt(line, p, names_[byHead_[k]]) && keep(byHead_[k], p)) out.push_back(byHead_[k]);
        };
        if (opens.overflow) {
            for (size_t p = line.find('['); p != std::string_view::npos; p = line.find('[', p + 1)) at(p + 1);
        } else {
            for (size_t o = 0; o < opens.count; ++o) at(opens.at[o] + 1);
        }
        if (out.size() > 1) {
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
        }
    }
    void Find(std::string_view line, const TagOpens& opens, std::vector<uint32_t>& out) const {
        Find(line, opens, out, [](uint32_t, size_t) { return true; });
    }
    bool hasEmpty() const { return hasEmpty_; }

private:
    static constexpr size_t kBuckets = 1024;
    static size_t Bucket(std::string_view head) {
        const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(head[i])); };
        return (b(0) * 961 + b(1) * 31 + b(2)) % kBuckets;
    }
    std::vector<std::string> names_;
    // Names of three bytes or more by their first three; starts_[b] to
    // starts_[b + 1] in `byHead_`.
    std::vector<uint32_t> starts_, byHead_;
    std::vector<uint32_t> short_;  // names of one or two bytes, tried at every place
    bool hasEmpty_ = false;
};

// A hash of a tag line, eight bytes at a time: tag lines are short.
inline uint64_t HashLine(std::string_view line) {
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ line.size();
    const char* p = line.data();
    size_t n = line.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 29;
    }
    if (n > 0) {
        // The last eight bytes of a longer line at once (overlapping), else
        // the few there are: no copy of a variable length.
        uint64_t w = 0;
        if (line.size() >= 8) {
            std::memcpy(&w, p + n - 8, 8);
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
            w >>= 8 * (8 - n);
        } else {
            for (size_t k = 0; k < n; ++k) w |= uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
        }
        h = (h ^ w) * 0x94d049bb133111ebULL;
    }
    h ^= h >> 32;
    return h * 0xbf58476d1ce4e5b9ULL;
}

// The first n bytes of a and b are equal; eight at a time, inline: the
// keys compared are short tag lines.
inline bool SameBytes(const char* a, const char* b, size_t n) {
    auto word = [](const char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (n >= 8) {
        // Whole words, then the last eight bytes (overlapping the words before).
        for (size_t k = 0; k + 8 < n; k += 8)
            if (word(a + k) != word(b + k)) return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    for (size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

// CheckTextInPlayerName(line), compared at the line's "[" places.
bool HoldsPlayerName(std::string_view line, const TagOpens& opens);

// `part` in `line`, searched from its second byte when it starts with a
// space: a space is frequent in a tag line, the next byte rarely is.
bool ContainsSpaced(std::string_view line, std::string_view part);

}  // namespace story
