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

}  // namespace story
