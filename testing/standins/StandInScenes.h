#pragma once
// Stand-ins for screens a start-up without the higher layers' scenes (the
// flow's own tests) leads to: each is a plain scene of its own name that
// says so; the program builds every one of them. The title, the consent and the character choice
// carry the one control the road needs (start: the download; agree: store the
// consent, then the title; choose: the first character, then the download
// through the hub).
#include <string>
#include <vector>

namespace flow {

// The scene names, in a fixed order.
const std::vector<std::string>& PlaceholderSceneNames();
// Forgets the last stand-ins and registers every name that has no builder
// yet, unless the scenes registered before said they are the whole program.
void RegisterPlaceholderScenes();
// Said by the program's own scenes: a name they leave unbuilt (a staff
// tool's in a player's build) gets no stand-in, so no road leads to one.
void ScenesAreComplete();
// The names the last registration filled with a stand-in.
const std::vector<std::string>& StandInSceneNames();

constexpr const char* kPlaceholderCanvas = "PlaceholderCanvas";
constexpr const char* kPlaceholderText = "PlaceholderCanvas/Message";
constexpr const char* kTitleStartButton = "PlaceholderCanvas/StartButton";
constexpr const char* kConsentAgreeButton = "PlaceholderCanvas/AgreeButton";

}  // namespace flow
