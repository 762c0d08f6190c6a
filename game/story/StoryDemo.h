#pragma once
// Plays the sample scenario headless and saves pictures of it.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/story/StoryPorts.h"

namespace story {

// Plays "story_demo.txt" for at most `frames` frames, tapping through the
// blocks, and writes message.png (a message block) and transition.png (the
// rule transition half way) into outDir. True when both were written.
// A given stage display plays it on its own pictures; none plays it on the
// stand-in stage's scene colours.
bool RunStoryDemo(const std::string& outDir, int frames, std::shared_ptr<IStageDisplay> display = nullptr);

// Starts the sample scenario for a player at a window: the stand-in stage
// shows its scene colours, the player taps through. workDir holds the demo's
// generated pictures. False when the story scene cannot start.
bool StartStoryDemoInWindow(const std::string& workDir, std::shared_ptr<IStageDisplay> display = nullptr);

// The colour the demo's stand-in stage shows for a background name.
engine::Color DemoStageColor(const std::string& background);

}  // namespace story
