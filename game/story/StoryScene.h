#pragma once
// The story scene "Main", built in code at 1920 x 1080.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/gfx/RenderTexture.h"

class ADVManager;

namespace story {

struct StoryCamera;

inline constexpr int kStoryWidth = 1920;
inline constexpr int kStoryHeight = 1080;

// Registers the scene builder under "Main".
void RegisterStoryScene();

// The controller of the loaded story scene, or null.
ADVManager* FindStoryController();

// A choice panel: `count` buttons "SelectButton0".. stacked in the middle,
// each with a child "Text".
engine::GameObject* BuildChoicePanel(engine::RectTransform* parent, int count);
// How many buttons of that panel fit on the screen; more would lie off it.
int ChoicePanelCapacity();

}  // namespace story
