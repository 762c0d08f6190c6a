#pragma once
// The pad still gallery "CGmode": names and widget paths shared by the
// builder and the tests.
#include <string>

namespace pad_cg_paths {

constexpr const char* kScene = "CGmode";
constexpr const char* kCanvas = "CGmodeCanvas";
constexpr int kPages = 2;
constexpr int kPerPage = 6;
// Pages "Show/Page" + index, each with "Buttons/Still" + index and "Count".
constexpr const char* kShow = "CGmodeCanvas/Show";
constexpr const char* kHide = "CGmodeCanvas/Hide";
constexpr const char* kView = "CGmodeCanvas/CGView";
constexpr const char* kImage = "CGmodeCanvas/CGView/cgimage";
constexpr const char* kImagePrev = "CGmodeCanvas/CGView/cgimage_prev";
constexpr const char* kSetumei = "CGmodeCanvas/CGView/Setumei";
// The viewer's control over the whole picture: it holds the selection while the viewer is up.
constexpr const char* kNextName = "NextButton";
constexpr const char* kNext = "CGmodeCanvas/CGView/NextButton";

inline std::string Page(int p) { return std::string(kShow) + "/Page" + std::to_string(p); }
inline std::string Buttons(int p) { return Page(p) + "/Buttons"; }
inline std::string Still(int p, int i) { return Buttons(p) + "/Still" + std::to_string(i); }
inline std::string Count(int p) { return Page(p) + "/Count"; }

}  // namespace pad_cg_paths
