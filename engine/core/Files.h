#pragma once
// Whole-file helpers. Every write goes to a temporary name, is flushed to
// disk and renamed into place, so a crash never leaves a half-written file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);

// Atomic replace; creates missing parent folders. False (and a log line) on failure.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data);
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size);
bool WriteText(const std::string& path, const std::string& text);

// Below a tree only the program writes (FolderListings) these read the
// folder's listing; elsewhere they ask the disk.
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsFile(const std::string& path);  // a regular file (links followed)
std::optional<uint64_t> Size(const std::string& path);
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);  // a file
bool RemoveAll(const std::string& path);  // a folder and its contents
bool Rename(const std::string& from, const std::string& to);
// Names (not paths) of the entries of a folder, sorted; empty when missing.
std::vector<std::string> List(const std::string& folder);
// Paths of every file below a folder, sorted.
std::vector<std::string> ListRecursive(const std::string& folder);
// Owner-only permissions (0600 files, 0700 folders) for secrets.
bool RestrictToOwner(const std::string& path);

std::string Join(const std::string& a, const std::string& b);
std::string FileName(const std::string& path);  // "a/b.png" -> "b.png"
std::string Stem(const std::string& path);  // "a/b.png" -> "b"
std::string Extension(const std::string& path);  // "a/b.png" -> ".png"
std::string Parent(const std::string& path);  // "a/b.png" -> "a"

}  // namespace engine::Files
