/*
 * Fixes the label group, so that callers pass only a key.
 */
#include "game/story/SystemMenuLabels.h"

#include "game/core/screens/LabelFile.h"

namespace story {

std::string StoryLabel(const std::string& key) { return screens::LabelFrom(kStoryMenuLabels, key); }

}  // namespace story
