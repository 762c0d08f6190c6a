#include "game/story/MacroCache.h"

#include <sys/stat.h>

#include <chrono>

namespace story {
namespace {

struct Stamp {
    std::uintmax_t size;
    std::int64_t modifiedNs;
};

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One look at the file for both its size and its time: it runs once a frame.
std::optional<Stamp> StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Stamp{static_cast<std::uintmax_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// `beforeNs` is taken ahead of the stamp and the read.
bool Racy(std::int64_t modifiedNs, std::int64_t beforeNs) {
    return modifiedNs > beforeNs - std::chrono::nanoseconds(MacroFileCache::kRacyWindow).count();
}

}  // namespace

std::string MacroFileCache::Body(const std::string& path, std::string_view name, const Reader& read) {
    MacroTable* table = Table(path, read);
    return table ? table->Body(name) : std::string();
}

MacroTable* MacroFileCache::Table(const std::string& path, const Reader& read) {
    // Stamp before reading: a write after the stamp then changes it again.
    const std::int64_t before = NowNs();
    auto stamp = StampOf(path);
    auto it = entries_.find(path);
    bool same = stamp && it != entries_.end() && it->second.size == stamp->size &&
                it->second.modifiedNs == stamp->modifiedNs;
    if (same && !it->second.racy) return &it->second.table;

    ++reads_;
    auto text = read();
    if (!text) {
        if (it != entries_.end()) entries_.erase(it);
        return nullptr;
    }
    if (same && it->second.table.text() == *text) {
        it->second.racy = Racy(stamp->modifiedNs, before);
        return &it->second.table;
    }
    // Only the few macro sources of one game are ever kept.
    if (entries_.size() >= 8) entries_.clear();
    Entry& entry = entries_[path];
    // A file that cannot be inspected is read again at every check.
    entry.size = stamp ? stamp->size : 0;
    entry.modifiedNs = stamp ? stamp->modifiedNs : 0;
    entry.racy = !stamp || Racy(stamp->modifiedNs, before);
    entry.table = MacroTable(std::move(*text));
    return &entry.table;
}

}  // namespace story
