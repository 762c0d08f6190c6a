#pragma once
// Object paths of the resource synchronisation screen (scene
// "ResourcesUpLoad"), shared by the scene's code and the tests.
namespace tools::resource_sync_paths {

constexpr const char* kCanvas = "ResourcesUpLoadCanvas";
constexpr const char* kFileName = "ResourcesUpLoadCanvas/Transfer/FileName";
constexpr const char* kProgress = "ResourcesUpLoadCanvas/Transfer/Progress";
constexpr const char* kNum = "ResourcesUpLoadCanvas/Transfer/Num";
constexpr const char* kSyncButton = "ResourcesUpLoadCanvas/Sync";
constexpr const char* kFolderButton = "ResourcesUpLoadCanvas/Folder";
constexpr const char* kFileButton = "ResourcesUpLoadCanvas/File";

}  // namespace tools::resource_sync_paths
