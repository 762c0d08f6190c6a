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
    // Stamp before reading: a write after the stamp then changes it again.
    auto before = std::filesystem::file_time_type::clock::now();
    auto stamp = StampOf(path);
    if (!stamp) {
        ++reads_;
        auto text = read();
        entries_.erase(path);
        return text ? ParseMacroText(*text, name) : std::string();
    }
    auto it = entries_.find(path);
    bool same = it != entries_.end() && it->second.size == stamp->size && it->second.modified == stamp->modified;
    if (same && !it->second.racy) return it->second.table.Body(name);

    ++reads_;
    auto text = read();
    if (!text) {
        if (it != entries_.end()) entries_.erase(it);
        return {};
    }
    if (same && it->second.table.text() == *text) {
        it->second.racy = Racy(stamp->modified, before);
        return it->second.table.Body(name);
    }
    // Only the few macro sources of one game are ever kept.
    if (entries_.size() >= 8) entries_.clear();
    Entry& entry = entries_[path];
    entry.size = stamp->size;
    entry.modified = stamp->modified;
    entry.racy = Racy(stamp->modified, before);
    entry.table = MacroTable(std::move(*text));
    return entry.table.Body(name);
}

}  // namespace story
