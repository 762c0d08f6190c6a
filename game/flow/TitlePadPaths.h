#pragma once
// Widget paths of the pad title "Title", shared by its builder and its tests.
namespace flow::pad_title_paths {

constexpr const char* kScene = "Title";
// The canvas is the attract-movie page: its children "Show" and "Normal"
// give way to the leaving page "Hide" once the player has idled.
constexpr const char* kCanvas = "TitlePadCanvas";
constexpr const char* kShow = "Show";
constexpr const char* kNormal = "Normal";
constexpr const char* kHide = "Hide";
constexpr const char* kTitle1 = "Normal/Title1";  // the press-start page
constexpr const char* kTitle1Show = "Normal/Title1/Show";
constexpr const char* kPressStart = "Normal/Title1/PressStartButton";
constexpr const char* kArrow = "Normal/Title1/Arrow";  // turns toward the press-start control
constexpr const char* kTitle2 = "Normal/Title2";  // the menu page
constexpr const char* kTitle2Show = "Normal/Title2/Show";
constexpr const char* kMenu = "Normal/Title2/Menu";  // drawn larger than its entries' own units
// Entry i is kEntry + i, with the children "On" and "Off" (each a button).
constexpr const char* kEntry = "Normal/Title2/Menu/Entry";

// The menu's entries, top to bottom.
constexpr int kStartEntry = 0, kNameEntry = 1, kConfigEntry = 2, kTransferEntry = 3, kExtrasEntry = 4;
// Whole seconds on the title before the attract movie plays.
constexpr int kAttractSeconds = 30;
constexpr const char* kAttractMovie = "movie_01.mp4";

}  // namespace flow::pad_title_paths
