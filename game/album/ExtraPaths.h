#pragma once
// The extras menu "Extra" and the way back from its rooms: scene names and
// widget paths shared by the builders and the tests.
#include <array>

namespace extra_paths {

constexpr const char* kScene = "Extra";
constexpr const char* kCanvas = "ExtraCanvas";
constexpr const char* kLabels = "Room";
constexpr const char* kBack = "BackButton";
// Every room carries this button under its canvas; it opens the extras menu.
constexpr const char* kRoomBack = "ExtrasBackButton";

struct Entry {
    const char* button;  // "Menu/" + button
    const char* scene;
    const char* label;
};
constexpr std::array<Entry, 4> kEntries = {{{"ReplayButton", "SceneReplayRoom", "ExtraReplay"},
                                            {"CGButton", "CGmode", "ExtraCG"},
                                            {"MovieButton", "MovieRoom", "ExtraMovie"},
                                            {"MusicButton", "MusicRoom", "ExtraMusic"}}};
constexpr const char* kMenu = "Menu/";
// Beside the column: the picture of the selected entry's room.
constexpr const char* kExplanation = "Explanation";
// Under each entry: the pad cursor's mark, shown on the focused entry.
constexpr const char* kCursor = "Cursor";

}  // namespace extra_paths
