#include "game/assets/FolderIndex.h"

#include <algorithm>

#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace {

// File times come from a coarse clock (a scheduler tick on the phone's file
// systems); a folder changed within this window of its listing may change
// again without its time moving, so it is not trusted until it is older.
constexpr auto kRacyWindow = std::chrono::milliseconds(100);

// A hit in the download cache is checked against its listing.
bool IsFile(const std::string& path) { return engine::Files::IsFile(path); }

std::optional<fs::file_time_type> MTime(const std::string& path) {
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

}  // namespace

FolderIndex::FolderIndex(std::string root) : root_(std::move(root)) {}

void FolderIndex::SetRoot(std::string root) {
    if (root == root_) return;
    root_ = std::move(root);
    built_ = false;
}

void FolderIndex::Rebuild() {
    ++rebuilds_;
    built_ = true;
    folders_.clear();
    folderIds_.clear();
    names_.clear();
    fileCount_ = 0;
    auto now = fs::file_time_type::clock::now();
    auto addFolder = [&](const std::string& path) {
        auto t = MTime(path).value_or(fs::file_time_type::min());
        folderIds_[path] = static_cast<int>(folders_.size());
        folders_.push_back({path, t, t + kRacyWindow < now});
    };
    addFolder(root_);
    std::error_code ec;
    if (!root_.empty() && fs::is_directory(root_, ec)) {
        // Folder symlinks are not followed: a link could lead out of the tree.
        fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const auto& entry = *it;
            std::error_code e2;
            std::string path = entry.path().string();
            if (entry.is_directory(e2) && !entry.is_symlink(e2)) {
                addFolder(path);
            } else if (entry.is_regular_file(e2)) {
                int id = FolderIdOf(entry.path().parent_path().string(), true);
                names_[entry.path().filename().string()].push_back(id);
                ++fileCount_;
            }
        }
    }
    // Rank folders by path so that the order does not depend on the file system.
    std::vector<int> byPath(folders_.size());
    for (size_t i = 0; i < byPath.size(); ++i) byPath[i] = static_cast<int>(i);
    std::sort(byPath.begin(), byPath.end(), [&](int a, int b) { return folders_[a].path < folders_[b].path; });
    order_.assign(folders_.size(), 0);
    for (size_t rank = 0; rank < byPath.size(); ++rank) order_[byPath[rank]] = static_cast<int>(rank);
}

int FolderIndex::FolderIdOf(const std::string& folderPath, bool create) {
    auto it = folderIds_.find(folderPath);
    if (it != folderIds_.end()) return it->second;
    if (!create) return -1;
    // A folder first met through one of its files (written through the store).
    int id = static_cast<int>(folders_.size());
    folderIds_[folderPath] = id;
    folders_.push_back({folderPath, MTime(folderPath).value_or(fs::file_time_type::min()), false});
    // Its rank: after every folder whose path sorts before it.
    int rank = 0;
    for (size_t i = 0; i + 1 < folders_.size(); ++i)
        if (folders_[i].path < folderPath) ++rank;
    for (int& r : order_)
        if (r >= rank) ++r;
    order_.push_back(rank);
    return id;
}

bool FolderIndex::Changed() const {
    for (const Folder& f : folders_) {
        if (!f.settled) return true;
        auto t = MTime(f.path);
        if (!t ? f.mtime != fs::file_time_type::min() : *t != f.mtime) return true;
    }
    return false;
}

void FolderIndex::EnsureBuilt() {
    if (!built_) Rebuild();
}

std::optional<std::string> FolderIndex::Lookup(const std::vector<std::string>& trials) const {
    int bestRank = -1;
    std::string best;
    for (const std::string& trial : trials) {
        auto it = names_.find(trial);
        if (it == names_.end()) continue;
        for (int id : it->second) {
            if (id == 0) continue;  // the root itself is not a folder below it
            // Strictly smaller rank wins, so an earlier trial keeps a tie.
            if (bestRank < 0 || order_[id] < bestRank) {
                bestRank = order_[id];
                best = folders_[id].path + "/" + trial;
            }
        }
    }
    if (bestRank < 0) return std::nullopt;
    return best;
}

bool FolderIndex::RootHas(const std::string& name) const {
    auto it = names_.find(name);
    return it != names_.end() && std::find(it->second.begin(), it->second.end(), 0) != it->second.end();
}

std::optional<std::string> FolderIndex::FindBelow(const std::vector<std::string>& trials) {
    EnsureBuilt();
    auto hit = Lookup(trials);
    if (hit && IsFile(*hit)) return hit;
    if (hit || Changed()) {
        Rebuild();
        hit = Lookup(trials);
        if (hit && !IsFile(*hit)) hit.reset();
    }
    return hit;
}

bool FolderIndex::InRoot(const std::string& name) {
    EnsureBuilt();
    bool has = RootHas(name);
    if (has && IsFile(root_ + "/" + name)) return true;
    if (has || Changed()) {
        Rebuild();
        return RootHas(name) && IsFile(root_ + "/" + name);
    }
    return false;
}

void FolderIndex::Added(const std::string& path) {
    if (!built_) return;  // the first lookup will list the tree anyway
    fs::path p(path);
    std::string folder = p.parent_path().string();
    if (folder != root_ && folder.rfind(root_ + "/", 0) != 0) return;
    // Parent folders that the write created.
    std::vector<std::string> chain;
    for (fs::path f = p.parent_path(); f.string() != root_ && f.string().size() > root_.size(); f = f.parent_path())
        chain.push_back(f.string());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) FolderIdOf(*it, true);
    int id = FolderIdOf(folder, true);
    auto& ids = names_[p.filename().string()];
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
        ++fileCount_;
    }
}

void FolderIndex::Removed(const std::string& path) {
    if (!built_) return;
    fs::path p(path);
    int id = FolderIdOf(p.parent_path().string(), false);
    if (id < 0) return;
    auto it = names_.find(p.filename().string());
    if (it == names_.end()) return;
    auto pos = std::find(it->second.begin(), it->second.end(), id);
    if (pos == it->second.end()) return;
    it->second.erase(pos);
    --fileCount_;
    if (it->second.empty()) names_.erase(it);
}
