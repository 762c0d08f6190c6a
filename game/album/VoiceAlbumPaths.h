#pragma once
// The voice album: names and widget paths shared by the builder and the tests.
#include <string>

namespace voice_paths {

constexpr const char* kScene = "VoiceAlbum";
constexpr const char* kCanvas = "VoiceAlbumCanvas";
constexpr const char* kOwnedRow = "Prefab/VoiceFrame";
constexpr const char* kUnownedRow = "Prefab/VoiceFrameUnhave";
constexpr const char* kList = "List";  // the scroll view
constexpr const char* kContent = "List/Content";
constexpr const char* kCommingSoon = "CommingSoon";
constexpr int kTabs = 6;
// Tab k (from 0) of the strip: "ON" and "OFF" looks, its new mark "Icon".
inline std::string Tab(int k) { return "Tabs/Tab" + std::to_string(k + 1); }
// Inside a row: the button, its caption and its new mark.
constexpr const char* kRowButton = "Button";
constexpr const char* kRowText = "Button/Text";
constexpr const char* kRowIcon = "Button/Icon";

}  // namespace voice_paths
