#pragma once
// Captions of the story screen's menu, buttons and controls help: content
// in the resource store ("Json/StoryMenuLabels"), one object per language
// suffix, English where the language or a caption is missing.
#include <string>

namespace story {

constexpr const char* kStoryMenuLabels = "Json/StoryMenuLabels";

// The caption of `key`; the key itself (logged) when no language has it.
std::string StoryLabel(const std::string& key);

}  // namespace story
