/*
 * Appends a story ID only when an exact, case-sensitive search misses it, so positions in
 * listStoryIDs follow first additions.
 */
#include "game/core/records/StoryRecords.h"

#include <algorithm>

namespace ServerRecords {

void CharacterData::AddStoryId(const std::string& storyId) {
    if (!ContainStoryId(storyId)) listStoryIDs.push_back(storyId);
}

bool CharacterData::ContainStoryId(const std::string& id) const {
    return std::find(listStoryIDs.begin(), listStoryIDs.end(), id) != listStoryIDs.end();
}

}  // namespace ServerRecords
