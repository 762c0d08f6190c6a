#pragma once
// The story scene "Main", built in code at 1920 x 1080.
#include <memory>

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

}  // namespace story
