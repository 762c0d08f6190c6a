#pragma once
// Widget paths of the scene "DownloadAssets", shared by its builder and its tests.
namespace download::paths {

constexpr const char* kCanvas = "Canvas";
constexpr const char* kDownloadLayer = "DownloadLayer";
constexpr const char* kTitle = "DownloadLayer/Title";
constexpr const char* kLoadingLayer = "DownloadLayer/LoadingLayer";
constexpr const char* kGaugeFill = "DownloadLayer/LoadingLayer/GaugeFrame/GaugeFill";
constexpr const char* kProgressText = "DownloadLayer/LoadingLayer/ProgressText";

}  // namespace download::paths
