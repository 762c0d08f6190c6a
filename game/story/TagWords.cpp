#include "game/story/TagWords.h"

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

}  // namespace story
