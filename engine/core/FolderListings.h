#pragma once
// Listings of the folders of trees that only this program writes while it
// runs (the built-in resource store, the download cache): an existence test
// below such a tree reads its folder's listing, made once on first use,
// instead of asking the disk. The file layer's writes keep the listings
// right; a folder that cannot be listed is asked directly every time.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::FolderListings {

enum class Kind { Missing, File, Folder, Other };

// What lies at path, from the listings; nullopt when the path is not below an
// indexed tree (the root itself included) or its folder could not be listed.
std::optional<Kind> Find(const std::string& path);

// A file's stamp: it changes whenever the file may have (a new listing, a
// write); nullopt where Find has no answer or the path is not a file.
std::optional<uint64_t> Stamp(const std::string& path);

// Lookups below root use listings from now on. Same root again: nothing.
void IndexTree(const std::string& root);
// Lookups below root ask the disk again; its listings are dropped.
void ForgetTree(const std::string& root);
// Something at path was written, created, moved or removed: its entry is
// read from the disk again and listings below it are dropped.
void Changed(const std::string& path);
// Every tree and listing forgotten.
void Reset();

// Folders listed so far (the cost the listings save is in the lookups).
int ListingsMade();

}  // namespace engine::FolderListings
