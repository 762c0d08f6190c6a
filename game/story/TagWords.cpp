#include "game/story/TagWords.h"

#include "game/story/ScriptText.h"
#include "game/story/StageRecord.h"

namespace story {

TagWords::TagWords(std::string_view line) : line_(line) {
    for (size_t at = line.find(' '); at != std::string_view::npos;) {
        size_t end = at + 1;
        while (end < line.size() && line[end] != ' ' && line[end] != ']') ++end;
        if (end == line.size()) break;  // a word must end in " " or "]"
        if (end > at + 1) {
            const std::string_view word = line.substr(at + 1, end - at - 1);
            if (count_ < kInline)
                words_[count_++] = word;
            else
                more_.push_back(word);
        }
        at = line[end] == ' ' ? end : line.find(' ', end + 1);
    }
}

bool TagWords::Has(std::string_view word) const {
    for (size_t i = 0; i < count_; ++i)
        if (words_[i].size() == word.size() && words_[i] == word) return true;
    for (std::string_view w : more_)
        if (w == word) return true;
    // A word holding a space or "]" (or none at all) can only be found in the line itself.
    bool plain = !word.empty();
    for (char c : word) plain = plain && c != ' ' && c != ']';
    return !plain && HasTagWord(line_, word);
}

TagOpens::TagOpens(std::string_view line) {
    for (size_t p = line.find('['); p != std::string_view::npos; p = line.find('[', p + 1)) {
        if (count == kMax) {
            overflow = true;
            break;
        }
        at[count++] = p;
    }
}

bool TagOpens::Opens(std::string_view line, std::string_view word) const {
    if (overflow) {
        for (size_t p = line.find('['); p != std::string_view::npos; p = line.find('[', p + 1))
            if (line.compare(p + 1, word.size(), word) == 0) return true;
        return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (SameAt(line, at[i] + 1, word)) return true;
    return false;
}

bool TagOpens::Has(std::string_view line, std::string_view keyword) const {
    if (keyword.empty() || keyword[0] != '[') return ContainsSpaced(line, keyword);
    return Opens(line, keyword.substr(1));
}

OpenNames::OpenNames(const std::vector<std::string>& names) : names_(names), starts_(kBuckets + 1, 0) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty())
            hasEmpty_ = true;
        else if (names[i].size() < 3)
            short_.push_back(static_cast<uint32_t>(i));
        else
            ++starts_[Bucket(names[i]) + 1];
    }
    for (size_t b = 0; b < kBuckets; ++b) starts_[b + 1] += starts_[b];
    byHead_.resize(starts_[kBuckets]);
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].size() >= 3) byHead_[fill[Bucket(names[i])]++] = static_cast<uint32_t>(i);
}

bool HoldsPlayerName(std::string_view line, const TagOpens& opens) {
    if (opens.overflow) return CheckTextInPlayerName(line);
    static constexpr std::string_view kStem = "[主人公";
    for (size_t i = 0; i < opens.count; ++i) {
        if (!SameAt(line, opens.at[i] + 1, kStem.substr(1))) continue;
        const std::string_view rest = line.substr(opens.at[i] + kStem.size());
        if (StartsWith(rest, "]") || StartsWith(rest, "氏名]") || StartsWith(rest, "苗字]")) return true;
    }
    return false;
}

bool ContainsSpaced(std::string_view line, std::string_view part) {
    if (part.size() < 2 || part[0] != ' ') return line.find(part) != std::string_view::npos;
    const std::string_view rest = part.substr(1);
    for (size_t p = line.find(rest, 1); p != std::string_view::npos; p = line.find(rest, p + 1))
        if (line[p - 1] == ' ') return true;
    return false;
}

}  // namespace story
