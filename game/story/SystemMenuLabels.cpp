#include "game/story/SystemMenuLabels.h"

#include "game/core/screens/LabelFiles.h"

namespace story {

std::string StoryLabel(const std::string& key) { return screens::LabelIn(kStoryMenuLabels, key); }

}  // namespace story
