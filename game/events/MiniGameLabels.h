#pragma once
// Captions of the mini-game and stress-check screens that have no system
// text: content in the resource store ("Json/MiniGameLabels"), one object
// per language suffix, English where the language or a caption is missing.
#include <string>

namespace events {

constexpr const char* kMiniGameLabels = "Json/MiniGameLabels";

std::string MiniGameCaption(const std::string& key);

}  // namespace events
