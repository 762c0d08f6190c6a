#pragma once
// Captions of the mini-game and stress-check screens: the system texts'
// labels group "MiniGame".
#include <string>

namespace events {

constexpr const char* kMiniGameLabels = "MiniGame";

std::string MiniGameCaption(const std::string& key);

}  // namespace events
