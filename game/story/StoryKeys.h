#pragma once
// The story's own keys and pad buttons for the controls in its corner: each
// presses its button, so a key goes the road a tap goes. The pad's direction
// buttons are read only while no choice is up, where they walk the choices.
#include <array>

#include "game/story/StoryPaths.h"

namespace story {

struct CornerKey {
    const char* button;  // path below the story canvas
    const char* key;  // a key name of StoryKey
    const char* pad;  // a pad button
    bool padAtChoice;  // the pad button is read while a choice is up
};

inline constexpr std::array<CornerKey, 5> kCornerKeys = {{
    {paths::kMenuButton, "Escape", "Triangle", true},
    {paths::kBackLogButton, "L", "Square", true},
    {paths::kHelpButton, "H", "Dleft", false},
    {paths::kNextChoiceButton, "J", "Dright", false},
    {paths::kSkipButton, "K", "Ddown", false},
}};

}  // namespace story
