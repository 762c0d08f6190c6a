#pragma once
// The backlog's entries and the rewind: cutting the parallel lists,
// appending markers with the story state they were taken at, and the
// restore of an entry's state followed by the restart of the script.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

class ADVManager;

namespace story {

// Texts of the marker entries; a marker has line and block -1.
inline constexpr const char* kRewindMarker = "巻き戻し";
inline constexpr const char* kJumpMarker = "選択肢スキップ";

struct BackLogEntries {
    static int Count();
    // Removes `range` entries from `index` on from all lists; a range past
    // the end is cut at the end.
    static void RemoveRange(int index, int range);
    // Appends a marker with the snapshot of the current story state.
    static void AppendMarker(const std::string& text, const std::string& scenario);
    // The first entry of `scenario` whose block is at least `block`.
    static std::optional<int> FindRewindEntry(int block, const std::string& scenario);
    // Puts the story state of entry i back into the statics.
    static void Restore(int i);
};

// The first entries of the backlog as they stood, for a restore point to put
// back; an empty copy puts back an empty backlog.
class BackLogCopy {
public:
    static BackLogCopy Take(int count);
    // Replaces every list with the copy.
    void PutBack() const;

private:
    struct Lists;
    std::shared_ptr<const Lists> lists_;
};

// Rewinds to the entry (line, block, scenario): restores the first matching
// entry, cuts the backlog back to it, appends the rewind marker and restarts
// the script. Nothing happens for a marker (block below 0).
void LoadBackScene(ADVManager& adv, int line, int block, const std::string& scenario);

}  // namespace story
