#pragma once
// Screens the flow leads to that are not built yet: each is a plain scene of
// its own name that says so. The title, the consent and the character choice
// carry the one control the road needs (start: the download; agree: store the
// consent, then the title; choose: the first character, then the download
// through the hub).
#include <string>
#include <vector>

namespace flow {

// The scene names, in a fixed order.
const std::vector<std::string>& PlaceholderSceneNames();
// Registers every name that has no builder yet.
void RegisterPlaceholderScenes();

constexpr const char* kPlaceholderCanvas = "PlaceholderCanvas";
constexpr const char* kPlaceholderText = "PlaceholderCanvas/Message";
constexpr const char* kTitleStartButton = "PlaceholderCanvas/StartButton";
constexpr const char* kConsentAgreeButton = "PlaceholderCanvas/AgreeButton";

}  // namespace flow
