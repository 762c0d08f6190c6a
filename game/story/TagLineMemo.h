#pragma once
// What each distinct tag line means to a silent replay, worked out once for
// a script and kept until the script, the cast or the stage list change:
// the chain steps the line's keywords reach, its "[" places, the cast it
// names and what the picture record reads of it. Kept by the line's text,
// so the many lines that come back cost one look-up, and the memory grows
// with the distinct lines only. What hangs on the state at the time
// (macros, variables, the record itself) is not kept: the steps read it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/story/TagWords.h"

namespace story {

struct TagLineMeaning {
    static constexpr size_t kMaxCast = 4;  // a line naming more is worked out each time
    uint64_t steps = 0;  // the chain steps to run, as bits
    std::array<uint16_t, TagOpens::kMax> at{};  // the "[" places
    uint8_t opens = 0;
    uint8_t castCount = 0;
    bool playerName = false;
    // The picture record: "[ev", "[ef " and "[cutin " at a "[" place.
    bool event = false, colour = false, cutin = false;
    int16_t stage = -1;  // the last stage named, in the stage list; -1 none
    std::array<uint16_t, kMaxCast> cast{};  // the cast named at "[" places, ascending

    TagOpens Opens() const;
    // Keeps the places of `opens`; false when they do not fit.
    bool SetOpens(const TagOpens& opens);
};

class TagLineMemo {
public:
    // The memo stops growing here (about 100 bytes an entry).
    static constexpr size_t kMaxEntries = size_t{1} << 16;

    // Keeps what was worked out when it was for this text, cast and stage
    // list; drops it all otherwise.
    void Use(const std::shared_ptr<const std::string>& text, const std::vector<std::string>& cast,
             const std::vector<std::string>& stages);
    const TagLineMeaning* Find(std::string_view line) const;
    // Keeps `meaning` for `line`: a line of the text given to Use is kept
    // by its place, any other as a copy. Null when the memo is full.
    const TagLineMeaning* Add(std::string_view line, const TagLineMeaning& meaning);
    void Clear();
    size_t size() const { return map_.size(); }
    // The memory the memo holds, roughly.
    size_t bytes() const;

private:
    bool InText(std::string_view line) const;
    std::weak_ptr<const std::string> text_;
    const std::string* textAt_ = nullptr;
    std::vector<std::string> cast_, stages_;
    std::unordered_map<std::string_view, TagLineMeaning> map_;
    std::deque<std::string> copies_;  // lines from outside the text (macro bodies)
    size_t copiedBytes_ = 0;
};

}  // namespace story
