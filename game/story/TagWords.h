#pragma once
// The words of a tag line that stand as " W " or " W]", read in one pass:
// a character line is tested against many word tables, and a look-up among
// its few words is cheaper than a search of the line for each table word.
#include <array>
#include <cstddef>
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

// `word` at `pos` of `line`; the first bytes are compared before the call
// that compares the rest, as most places differ there (a full-width
// character takes three).
inline bool SameAt(std::string_view line, size_t pos, std::string_view word) {
    if (pos > line.size() || line.size() - pos < word.size()) return false;
    const size_t head = word.size() < 4 ? word.size() : 4;
    for (size_t k = 0; k < head; ++k)
        if (line[pos + k] != word[k]) return false;
    return head == word.size() || line.compare(pos + head, word.size() - head, word.substr(head)) == 0;
}

// CheckTextInPlayerName(line), compared at the line's "[" places.
bool HoldsPlayerName(std::string_view line, const TagOpens& opens);

// `part` in `line`, searched from its second byte when it starts with a
// space: a space is frequent in a tag line, the next byte rarely is.
bool ContainsSpaced(std::string_view line, std::string_view part);

}  // namespace story
