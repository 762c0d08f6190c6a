#pragma once
// Builds asset archives and their manifests for tests and sample content.
// The same folder always gives the same bytes: entries in path order, one
// fixed time stamp, fixed attributes.
#include <string>
#include <vector>

namespace engine::AssetPacker {

// Every file below folder, stored under its path relative to folder ("bg/a.png").
// The archive is written to a temporary name and renamed into place.
bool PackFolder(const std::string& folder, const std::string& archivePath);

// Writes the manifest text of an archive: one line per asset, sorted by bare
// name, in the form "- Assets/<entry path>", which is what the game's
// manifest reader takes a bare name from (the file name without extension).
bool WriteManifest(const std::string& archivePath, const std::string& manifestPath);

// The command line of velq_pack (arguments after the program name):
//   <folder> <archive.zip> [--manifest <file>]
// Returns the process exit code.
int RunCommand(const std::vector<std::string>& args);

}  // namespace engine::AssetPacker
