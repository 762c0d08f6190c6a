#pragma once
// Captions of the story screen's menu, buttons and controls help: the
// system texts' labels group "StoryMenu".
#include <string>

namespace story {

constexpr const char* kStoryMenuLabels = "StoryMenu";

// The caption of `key`; the key itself (logged) when no language has it.
std::string StoryLabel(const std::string& key);

}  // namespace story
