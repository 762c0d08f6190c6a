#pragma once
// Widget paths of the scene "Map", shared by its builder and its tests.
#include <string>

namespace story::map_paths {

constexpr const char* kCanvas = "Canvas";
constexpr const char* kShow = "MapShow";
constexpr const char* kHide = "MapHide";
constexpr const char* kController = "Map";
constexpr int kMaps = 2;
constexpr int kPoints = 5;

// Map m is kShow/Map<m>; its points are Point<p> with a "CharaIcon" and a "SupIcon".
inline std::string MapPath(int m) { return std::string(kShow) + "/Map" + std::to_string(m); }
inline std::string PointPath(int m, int p) { return MapPath(m) + "/Point" + std::to_string(p); }
constexpr const char* kCharaIcon = "CharaIcon";
constexpr const char* kSupIcon = "SupIcon";

}  // namespace story::map_paths
