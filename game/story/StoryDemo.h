#pragma once
// Plays the sample scenario headless and saves pictures of it.
#include <string>

namespace story {

// Plays "story_demo.txt" for at most `frames` frames, tapping through the
// blocks, and writes message.png (a message block) and transition.png (the
// rule transition half way) into outDir. True when both were written.
bool RunStoryDemo(const std::string& outDir, int frames);

}  // namespace story
