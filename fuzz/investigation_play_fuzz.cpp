// Plays arbitrary script text as an investigation scene: the story hands
// each investigation line to its host, which runs its command set (places,
// touch areas, items, choices, effects) on the real layers.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/StoryPlay.h"
#include "game/investigation/InvestigationHost.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::UsePlainSchedule(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PlayStory(fuzz::Text(data, size), 60,
                    [] { story::ExtensionCommandService::Bind(std::make_shared<investigation::InvestigationHost>()); });
    return 0;
}
