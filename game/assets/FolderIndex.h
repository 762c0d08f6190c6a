#pragma once
// Which folders below a root hold a file of a given name, so that a lookup
// does not list the folder tree on every call. Folders are ordered by path,
// depth first. The index is kept true three ways: writers that go through the
// file store report what they wrote or removed; a hit is checked against the
// disk; and a miss re-reads the tree when a folder's modification time has
// moved (or is too recent to be trusted, since file times are coarse).
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FolderIndex {
public:
    explicit FolderIndex(std::string root = "");

    const std::string& root() const { return root_; }
    void SetRoot(std::string root);

    // Path of the first folder below the root (the root itself excluded)
    // holding one of the trials; all trials in one folder before the next folder.
    std::optional<std::string> FindBelow(const std::vector<std::string>& trials);
    std::optional<std::string> FindBelow(const std::string& name) { return FindBelow(std::vector<std::string>{name}); }
    // True when the root itself holds a file of that name.
    bool InRoot(const std::string& name);

    // A file was written or removed at path (anywhere below the root).
    void Added(const std::string& path);
    void Removed(const std::string& path);
    // Forget everything; the next lookup lists the tree.
    void Invalidate() { built_ = false; }

    // Number of full listings so far (for checks on the index's cost).
    int rebuildCount() const { return rebuilds_; }
    size_t fileCount() const { return fileCount_; }

private:
    struct Folder {
        std::string path;
        std::filesystem::file_time_type mtime;
        bool settled = true;  // mtime was old enough at listing time to be trusted
    };

    void EnsureBuilt();
    void Rebuild();
    bool Changed() const;
    int FolderIdOf(const std::string& folderPath, bool create);
    std::optional<std::string> Lookup(const std::vector<std::string>& trials) const;
    bool RootHas(const std::string& name) const;

    std::string root_;
    bool built_ = false;
    int rebuilds_ = 0;
    size_t fileCount_ = 0;
    std::vector<Folder> folders_;  // index 0 is the root
    std::map<std::string, int> folderIds_;  // path -> index in folders_
    std::vector<int> order_;  // folder index -> rank by path
    std::map<std::string, std::vector<int>> names_;  // file name -> folder indices
};
