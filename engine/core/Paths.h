#pragma once
// Where the program reads and writes. Tests point these at temporary folders.
#include <string>

namespace engine::Paths {

// The application's writable data folder: $VELQ_DATA_DIR, else
// $XDG_DATA_HOME/velq, else ~/.local/share/velq. Created on first use.
std::string PersistentDataPath();
void SetPersistentDataPath(const std::string& path);

// Folder that holds the binary (the "install" folder).
std::string InstallPath();

// The built-in resource store: $VELQ_RESOURCES, else <install>/resources.
std::string ResourcesPath();
void SetResourcesPath(const std::string& path);

// A fresh empty folder under the system temp folder (for tests and tools).
std::string MakeTempFolder(const std::string& prefix);

}  // namespace engine::Paths
