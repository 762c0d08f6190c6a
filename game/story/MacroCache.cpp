#include "game/story/MacroCache.h"

#include <system_error>

namespace story {
namespace {

struct Stamp {
    std::uintmax_t size;
    std::filesystem::file_time_type modified;
};

std::optional<Stamp> StampOf(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    auto modified = std::filesystem::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return Stamp{size, modified};
}

// `before` is taken ahead of the stamp and the read.
bool Racy(std::filesystem::file_time_type modified, std::filesystem::file_time_type before) {
    return modified > before - MacroFileCache::kRacyWindow;
}

}  // namespace

std::string MacroFileCache::Body(const std::string& path, std::string_view name, const Reader& read) {
    MacroTable* table = Table(path, read);
    return table ? table->Body(name) : std::string();
}

MacroTable* MacroFileCache::Table(const std::string& path, const Reader& read) {
    // Stamp before reading: a write after the stamp then changes it again.
    auto before = std::filesystem::file_time_type::clock::now();
    auto stamp = StampOf(path);
    auto it = entries_.find(path);
    bool same = stamp && it != entries_.end() && it->second.size == stamp->size &&
                it->second.modified == stamp->modified;
    if (same && !it->second.racy) return &it->second.table;

    ++reads_;
    auto text = read();
    if (!text) {
        if (it != entries_.end()) entries_.erase(it);
        return nullptr;
    }
    if (same && it->second.table.text() == *text) {
        it->second.racy = Racy(stamp->modified, before);
        return &it->second.table;
    }
    // Only the few macro sources of one game are ever kept.
    if (entries_.size() >= 8) entries_.clear();
    Entry& entry = entries_[path];
    // A file that cannot be inspected is read again at every check.
    entry.size = stamp ? stamp->size : 0;
    entry.modified = stamp ? stamp->modified : std::filesystem::file_time_type{};
    entry.racy = !stamp || Racy(stamp->modified, before);
    entry.table = MacroTable(std::move(*text));
    return &entry.table;
}

}  // namespace story
