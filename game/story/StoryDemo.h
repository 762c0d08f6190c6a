#pragma once
// Plays the sample scenario headless and saves pictures of it.
#include <string>

#include "engine/core/Math.h"

namespace story {

// Plays "story_demo.txt" for at most `frames` frames, tapping through the
// blocks, and writes message.png (a message block) and transition.png (the
// rule transition half way) into outDir. True when both were written.
bool RunStoryDemo(const std::string& outDir, int frames);

// The colour the demo's stand-in stage shows for a background name.
engine::Color DemoStageColor(const std::string& background);

}  // namespace story
