#pragma once
// Shared steps of the archive registry: where an archive's file lies and
// opening it without ever throwing.
#include <optional>
#include <string>

#include "game/assets/MyAssetBundleManager.h"

namespace ArchiveFiles {

struct Found {
    std::string name;  // the name it was found under (plain or enciphered)
    std::string path;
};

// The download cache under the plain name, else under the enciphered name.
std::optional<Found> InCache(const std::string& name);

// nullptr (the engine logs why) for an empty path or a file that is
// missing, damaged or already open.
MyAssetBundleManager::BundlePtr Open(const std::string& path);

// The open archive registered under name, or nullptr.
MyAssetBundleManager::BundlePtr Registered(const std::string& name);

// False (and a log line) for an archive name that is not a bare file name.
bool AcceptName(const std::string& name, const char* where);

}  // namespace ArchiveFiles
