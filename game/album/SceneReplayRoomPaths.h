#pragma once
// The scene replay room: names and widget paths shared by the builder and
// the tests.
#include <string>

namespace replay_paths {

constexpr const char* kScene = "SceneReplayRoom";
constexpr const char* kCanvas = "SceneReplayRoomCanvas";
// One list per character page, in the built-in store.
constexpr const char* kListPrefix = "replay/replaylist_chara";
constexpr int kCharaPages = 6;
constexpr int kPerPage = 18;
// The character headings "Chara" + page index.
constexpr const char* kHeadings = "SceneReplayRoomCanvas/Headings";
// The entry grid: "bt01" to "bt09" the left column, "bt10" to "bt18" the
// right, each with its caption "Text".
constexpr const char* kGrid = "SceneReplayRoomCanvas/Grid";
constexpr const char* kPageL = "SceneReplayRoomCanvas/pageL";
constexpr const char* kPageR = "SceneReplayRoomCanvas/pageR";
// Thirteen full-width question marks: the caption of a locked entry.
constexpr const char* kLockedCaption = "？？？？？？？？？？？？？";

inline std::string ButtonName(int i) {
    const std::string n = std::to_string(i + 1);
    return (n.size() < 2 ? "bt0" : "bt") + n;
}
inline std::string Button(int i) { return std::string(kGrid) + "/" + ButtonName(i); }
inline std::string Heading(int page) { return std::string(kHeadings) + "/Chara" + std::to_string(page); }
inline std::string ListPath(int page) { return kListPrefix + std::to_string(page + 1); }

}  // namespace replay_paths
