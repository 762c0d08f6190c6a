#pragma once
// The character introduction: names and widget paths shared by the builder
// and the tests.
#include <string>

namespace chara_intro_paths {

constexpr const char* kScene = "CharacterIntroduction";
constexpr const char* kCanvas = "CharacterIntroductionCanvas";
constexpr const char* kPages = "Json/CharaIntroduction";  // voices, synopsis and profile per character
constexpr const char* kLabels = "Room";
// Tab k (from 0) of the strip and its page.
inline std::string Tab(int k) { return "Tabs/Tab" + std::to_string(k + 1); }
inline std::string Page(int k) { return "Page" + std::to_string(k + 1); }
inline std::string PageName(int k) { return Page(k) + "/Name"; }
inline std::string PageProfile(int k) { return Page(k) + "/Profile"; }
inline std::string PageVoice(int k, int v) { return Page(k) + "/Voice" + std::to_string(v + 1); }
inline std::string PageSynopsis(int k) { return Page(k) + "/Synopsis"; }
// The character's bust-up over the page's portrait: the body's parent, and
// the scene's root that holds a face drawn into a texture.
constexpr const char* kBustUp = "BustUp";
constexpr const char* kBustUpBody = "BustUp/Body";
constexpr const char* kBustUpFace = "BustUpFaceRenderer";
// The screen's own back button, shown while the back stack has a scene and
// the header with its back button is hidden.
constexpr const char* kBack = "Back";
// The cut-out transition layer over the screen, idle until a control plays it.
constexpr const char* kTransition = "Transition";
inline std::string PageRoute(int k) { return Page(k) + "/Route"; }

}  // namespace chara_intro_paths
