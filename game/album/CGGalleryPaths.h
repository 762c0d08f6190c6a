#pragma once
// The still gallery "ImageAlbum": names and widget paths shared by the
// builders and the tests.
#include <string>

namespace cg_paths {

constexpr const char* kScene = "ImageAlbum";
constexpr const char* kCanvas = "ImageAlbumCanvas";
// Six character tabs, "Tabs/Tab" + index, each with "ON", "OFF" and "Text".
constexpr const char* kTabs = "ImageAlbumCanvas/Tabs";
constexpr int kTabCount = 6;
constexpr const char* kScroll = "ImageAlbumCanvas/Scroll";
constexpr const char* kContent = "ImageAlbumCanvas/Scroll/Content";
// The row template and the name its copies take, followed by the row number.
constexpr const char* kRowTemplate = "Prefab/CGmodeScrollViewContentLine";
constexpr const char* kRowName = "CGmodeScrollViewContentLineObject";
constexpr int kPerRow = 3;
// Inside a row: the cells "Cell" + index, each holding the button "Thumb"
// with its caption "text_noimage".
constexpr const char* kThumb = "Thumb";
constexpr const char* kNoImage = "text_noimage";
constexpr const char* kView = "ImageAlbumCanvas/CGView";
constexpr const char* kImage = "ImageAlbumCanvas/CGView/cgimage";
constexpr const char* kImagePrev = "ImageAlbumCanvas/CGView/cgimage_prev";
// The viewer's control over the whole picture: it holds the selection while the viewer is up.
constexpr const char* kNextName = "NextButton";
constexpr const char* kNext = "ImageAlbumCanvas/CGView/NextButton";

inline std::string Tab(int i) { return std::string(kTabs) + "/Tab" + std::to_string(i); }
inline std::string Row(int r) { return std::string(kContent) + "/" + kRowName + std::to_string(r); }
inline std::string Cell(int r, int c) { return Row(r) + "/Cell" + std::to_string(c); }
inline std::string Thumb(int r, int c) { return Cell(r, c) + "/" + kThumb; }

}  // namespace cg_paths
