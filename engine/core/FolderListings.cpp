/*
 * Keeps folder contents in memory for registered trees, so that a question about a path can be
 * answered without a disk call. A lookup walks from the tree's root down to the path's folder and
 * lists each folder the first time it is needed. Changed corrects the entries along a path and
 * drops the listings under it. One mutex guards the shared state, and an atomic count of roots
 * lets lookups and changes return without locking while no tree is registered.
 */
#include "engine/core/FolderListings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::FolderListings {

namespace {

struct Entry {
    Kind kind;
    uint64_t stamp;  // new with every listing and every change: no two contents share one
};

// A folder that failed to list stays in the map with listed false, so it is not opened again until
// Changed or a dropped tree removes it.
struct Listing {
    bool listed = false;  // false: the folder could not be read; the disk is asked
    std::unordered_map<std::string, Entry> entries;
};

// roots holds normalized paths, and the listings' keys are built from them, so both compare as
// plain text. rootCount mirrors roots.size() and is stored under the mutex but read without it.
struct State {
    std::mutex mutex;
    std::atomic<int> rootCount{0};
    std::vector<std::string> roots;
    std::unordered_map<std::string, Listing> listings;  // by folder path
    int made = 0;
    uint64_t stamps = 0;
};

State& S() {
    static auto* s = new State();  // never freed: lookups may run until the process ends
    return *s;
}

// No doubled or trailing slash and no "." or ".." step: what lexically_normal
// would give back unchanged, found without building a path on each look-up.
bool AlreadyNormal(const std::string& path) {
    if (path.empty()) return false;
    if (path == "/") return true;
    if (path.back() == '/') return false;
    size_t start = path[0] == '/' ? 1 : 0;
    // Checks one step between slashes at a time. "a//b" gives n = 1 for "a", then start = 2 finds
    // the next slash at 2, so n = 0 and the path is refused. "a/.x" passes, since a leading dot
    // matters just for "." and "..". After the last step start is size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const size_t n = end - start;
        if (n == 0) return false;
        if (path[start] == '.' && (n == 1 || (n == 2 && path[start + 1] == '.'))) return false;
        start = end + 1;
    }
    return true;
}

std::string Normal(const std::string& path) {
    if (AlreadyNormal(path)) return path;
    // Works on the text alone, so ".." is folded without following links. lexically_normal keeps a
    // trailing slash: "a/./b/" becomes "a/b/", and the loop below makes it "a/b".
    std::string p = std::filesystem::path(path).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool Below(const std::string& p, const std::string& root) {
    // The slash test keeps "data2/x" from counting as below "data"; the length test demands at
    // least one character after the slash, so the root is not below itself.
    return p.size() > root.size() + 1 && p.compare(0, root.size(), root) == 0 && p[root.size()] == '/';
}

// The result points into s.roots, so it is valid while the mutex is held and roots is unchanged.
const std::string* RootOf(const State& s, const std::string& p) {
    for (const std::string& r : s.roots)
        if (Below(p, r)) return &r;
    return nullptr;
}

// As the disk test sees it: links followed, an unreadable entry missing.
Kind DiskKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Kind::Missing;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    return Kind::Other;
}

Listing List(const std::string& folder, uint64_t stamp) {
    Listing l;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return l;
    // readdir returns null both at the end and on an error, and errno alone tells them apart. It
    // is cleared before each call because the stat in DiskKind may have set it.
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") {
            Kind k = e->d_type == DT_REG   ? Kind::File
                     : e->d_type == DT_DIR ? Kind::Folder
                                           : DiskKind(folder + "/" + name);  // a link, or a file system without types
            l.entries.emplace(std::move(name), Entry{k, stamp});
        }
        errno = 0;
    }
    l.listed = errno == 0;
    ::closedir(d);
    // A partial listing would report existing files as missing, so it is thrown away and the disk
    // is asked instead.
    if (!l.listed) l.entries.clear();
    return l;
}

// Real stamps start at 1, so 0 belongs to no listed entry.
constexpr Entry kMissing{Kind::Missing, 0};

// p lies below root; nullopt: ask the disk.
std::optional<Entry> Lookup(State& s, const std::string& root, const std::string& p) {
    // For root "/data" and p "/data/a/b.png", folder is "/data/a". The recursive call finds "a" in
    // the listing of "/data", and if it is a folder, "/data/a" is listed and searched for "b.png".
    // The recursion stops at root, which is itself never looked up.
    const size_t slash = p.rfind('/');
    const std::string folder = p.substr(0, slash);
    if (folder != root) {
        std::optional<Entry> up = Lookup(s, root, folder);
        if (!up) return std::nullopt;
        if (up->kind != Kind::Folder) return kMissing;  // nothing lies below a file or a missing folder
    }
    auto it = s.listings.find(folder);
    if (it == s.listings.end()) {
        it = s.listings.emplace(folder, List(folder, ++s.stamps)).first;
        ++s.made;
    }
    if (!it->second.listed) return std::nullopt;
    auto e = it->second.entries.find(p.substr(slash + 1));
    return e == it->second.entries.end() ? kMissing : e->second;
}

std::optional<Entry> FindEntry(const std::string& path) {
    State& s = S();
    if (s.rootCount.load(std::memory_order_acquire) == 0) return std::nullopt;
    // Normalized before locking, to keep the time under the mutex short.
    const std::string p = Normal(path);
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string* root = RootOf(s, p);
    if (!root) return std::nullopt;
    return Lookup(s, *root, p);
}

void DropAtAndBelow(State& s, const std::string& p) {
    for (auto it = s.listings.begin(); it != s.listings.end();)
        it = it->first == p || Below(it->first, p) ? s.listings.erase(it) : std::next(it);
}

}  // namespace

std::optional<Kind> Find(const std::string& path) {
    auto entry = FindEntry(path);
    if (!entry) return std::nullopt;
    return entry->kind;
}

std::optional<uint64_t> Stamp(const std::string& path) {
    auto entry = FindEntry(path);
    if (!entry || entry->kind != Kind::File) return std::nullopt;
    return entry->stamp;
}

void IndexTree(const std::string& root) {
    if (root.empty()) return;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const std::string& r : s.roots)
        if (r == root) return;
    const std::string r = Normal(root);
    // Below wants the root followed by a slash, which no normalized path offers for "/" or ".", so
    // such a root would never match.
    if (r == "/" || r == ".") return;
    for (const std::string& known : s.roots)
        if (known == r) return;
    s.roots.push_back(r);
    s.rootCount.store(static_cast<int>(s.roots.size()), std::memory_order_release);
}

void ForgetTree(const std::string& root) {
    if (root.empty()) return;
    const std::string r = Normal(root);
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase(s.roots, r);
    s.rootCount.store(static_cast<int>(s.roots.size()), std::memory_order_release);
    // Listings of another root that overlaps this tree may go too; the next lookup makes them
    // again.
    DropAtAndBelow(s, r);
}

void Changed(const std::string& path) {
    State& s = S();
    if (s.rootCount.load(std::memory_order_acquire) == 0) return;
    const std::string p = Normal(path);
    std::lock_guard<std::mutex> lock(s.mutex);
    // Runs before the root test, so a change to a root itself still drops its listings although it
    // has no entry to correct.
    DropAtAndBelow(s, p);
    const std::string* root = RootOf(s, p);
    if (!root) return;
    // Each folder from the root down holds the next step towards p; a write
    // may have made the folders on the way.
    std::string folder = *root;
    // For root "/data" and p "/data/a/b.png", the first pass refreshes "a" in the listing of
    // "/data" and the second refreshes "b.png" in that of "/data/a". A folder without a listing is
    // passed over, since its first lookup will read the disk anyway.
    for (;;) {
        const size_t next = p.find('/', folder.size() + 1);
        const std::string child = next == std::string::npos ? p : p.substr(0, next);
        if (auto it = s.listings.find(folder); it != s.listings.end()) {
            if (!it->second.listed) {
                s.listings.erase(it);  // read again: it may exist now
            } else {
                const std::string name = child.substr(folder.size() + 1);
                const Kind k = DiskKind(child);
                if (k == Kind::Missing)
                    it->second.entries.erase(name);
                else
                    it->second.entries[name] = Entry{k, ++s.stamps};
            }
        }
        if (child == p) break;
        folder = child;
    }
}

// The stamp counter is left running, so a stamp a caller kept from before cannot match a later
// one.
void Reset() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.roots.clear();
    s.rootCount.store(0, std::memory_order_release);
    s.listings.clear();
    s.made = 0;
}

int ListingsMade() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.made;
}

}  // namespace engine::FolderListings
