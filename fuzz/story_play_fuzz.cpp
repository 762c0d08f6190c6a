// Plays arbitrary script text as a whole story: interpreter, tags, macros,
// choices, jumps and the stage display, a bounded number of frames.
#include <cstddef>
#include <cstdint>

#include "fuzz/StoryPlay.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::UsePlainSchedule(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PlayStory(fuzz::Text(data, size), 60);
    return 0;
}
