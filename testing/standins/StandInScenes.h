#pragma once
// Stand-ins for screens a start-up without the higher layers' scenes (the
// flow's and the lower layers' own tests) leads to: each is a plain scene of
// its own name that says so. The program builds every one of them and links
// none of this. The title, the consent and the character choice carry the one
// control the road needs (start: the download; agree: store the consent, then
// the title; choose: the first character, then the download through the hub).
#include <string>
#include <vector>

namespace velq::testing {

// The scene names, in a fixed order.
const std::vector<std::string>& PlaceholderSceneNames();
// Forgets the last stand-ins and registers every name that has no builder yet.
void RegisterPlaceholderScenes();
// A scene pack for the start-up: `Pack`'s scenes, then stand-ins for the rest.
template <void (*Pack)()>
void WithStandIns() {
    Pack();
    RegisterPlaceholderScenes();
}
// The names the last registration filled with a stand-in.
const std::vector<std::string>& StandInSceneNames();

constexpr const char* kPlaceholderCanvas = "PlaceholderCanvas";
constexpr const char* kPlaceholderText = "PlaceholderCanvas/Message";
constexpr const char* kTitleStartButton = "PlaceholderCanvas/StartButton";
constexpr const char* kConsentAgreeButton = "PlaceholderCanvas/AgreeButton";

}  // namespace velq::testing
