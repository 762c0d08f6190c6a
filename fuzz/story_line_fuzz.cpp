// Feeds arbitrary bytes to the line reader and the tag readers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/Encoding.h"
#include "game/story/ScriptText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    // The loader's UTF-8 test must agree with the engine's.
    if (story::IsValidScriptUtf8(input) != engine::Encoding::IsValidUtf8(input)) __builtin_trap();
    std::string text = story::PrepareScriptText(input, "fuzz");
    story::ScriptReader reader(text);
    while (auto line = reader.ReadLine()) {
        story::ClassifyLine(*line);
        story::GetNameEqual(*line, 0);
        story::GetNameEqual(*line, 1);
        story::Attribute(*line, "file");
        story::Attribute(*line, "text=", 1);
        story::TagFirstWord(*line);
        story::SpeakerName(*line, "a", "b");
        story::ParseInt(*line);
        story::ParseHtmlColor(*line);
    }
    story::ParseMacroText(input, "m");
    return 0;
}
