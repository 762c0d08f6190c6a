#pragma once
// The story album "ScenarioAlbum": names and widget paths shared by the
// builder and the tests.
#include <string>

namespace story_album_paths {

constexpr const char* kScene = "ScenarioAlbum";
constexpr const char* kCanvas = "ScenarioAlbumCanvas";
// The category bar (main, gacha, event, trade, tech) and the character bar
// (six characters, then all); tabs are "Tab" + index with "ON", "OFF",
// "Text" and the badge "Icon".
constexpr const char* kTab1 = "ScenarioAlbumCanvas/TAB1";
constexpr const char* kTab2 = "ScenarioAlbumCanvas/TAB2";
constexpr int kCategories = 5;
constexpr int kCharacterTabs = 7;
constexpr const char* kScroll = "ScenarioAlbumCanvas/Scroll";
constexpr const char* kContent = "ScenarioAlbumCanvas/Scroll/Content";
// One list row: the button "Button" with its label "Button/Text" and the
// unread mark "Button/Mark".
constexpr const char* kRowTemplate = "Prefab/ScenarioAlbumRow";
constexpr const char* kRowName = "ScenarioAlbumRow";
constexpr const char* kReturnStage = "ScenarioAlbumCanvas/ReturnStageButton";
constexpr const char* kReturnHierarchy = "ScenarioAlbumCanvas/ReturnHierarchyButton";
constexpr const char* kUnRead = "ScenarioAlbumCanvas/UnReadButton";
constexpr const char* kNoHave = "ScenarioAlbumCanvas/NoHaveText";
constexpr const char* kPopup = "ScenarioAlbumCanvas/POPUP_SelectRoute";
constexpr const char* kHappy = "ScenarioAlbumCanvas/POPUP_SelectRoute/Window/HappyRoute";
constexpr const char* kNormal = "ScenarioAlbumCanvas/POPUP_SelectRoute/Window/NormalRoute";

inline std::string Tab1(int i) { return std::string(kTab1) + "/Tab" + std::to_string(i); }
inline std::string Tab2(int i) { return std::string(kTab2) + "/Tab" + std::to_string(i); }

}  // namespace story_album_paths
