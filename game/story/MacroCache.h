#pragma once
// Parsed macro texts by the file they are read from. A file is read and
// indexed again only when its size or modification time changes, so a text
// edited or replaced while the game runs is still seen at the next lookup.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "game/story/ScriptText.h"

namespace story {

class MacroFileCache {
public:
    using Reader = std::function<std::optional<std::string>()>;

    // Body of macro `name` in the text of the file at `path`; `read` loads
    // that text and runs only when the file is new to the cache or may have
    // changed. A file that cannot be inspected is read every time.
    std::string Body(const std::string& path, std::string_view name, const Reader& read);
    // The whole parsed text of the file at `path`, checked as Body checks
    // it; null when it cannot be read. Valid until the next call.
    MacroTable* Table(const std::string& path, const Reader& read);

    // How many times a text was loaded through `read`.
    int reads() const { return reads_; }
    void Clear() { entries_.clear(); }

    // Time stamps this close to the moment of the read may be shared by a
    // later write of the same size (coarse file system clocks), so such an
    // entry is read again and compared until its file is older than this.
    static constexpr std::chrono::seconds kRacyWindow{3};

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;  // since the epoch of the system clock
        bool racy = true;
        MacroTable table;
    };
    std::unordered_map<std::string, Entry> entries_;
    int reads_ = 0;
};

}  // namespace story
