// Includes point down the layers: engine knows no game code and no test
// support; inside game/ each folder includes only the folders before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Walks the source folders and checks each include line it finds against the layer order. Scan
// turns a file's path into a layer with LayerOf, finds what an include names with Resolve and asks
// Allowed about the pair; a refused pair becomes a Violation and later one test failure. A
// folder's position in this array is its rank, so moving a name changes which includes pass. One
// test tries Allowed on fixed pairs, the other runs Scan over the real tree.
constexpr std::array<const char*, 11> kGameOrder = {"core", "assets", "story",   "stage",  "investigation", "flow",
                                                    "ui",   "album",  "economy", "events", "tools"};

// A source path's layer: "engine", "testing", "app", "game/<folder>", or "" outside them.
std::string LayerOf(const std::string& path) {
    // The slash is part of the match, so a folder that merely starts with "engine" is no engine
    // layer; the length minus one then drops the slash from the result.
    for (const char* top : {"engine/", "testing/", "app/"})
        if (path.rfind(top, 0) == 0) return std::string(top, std::char_traits<char>::length(top) - 1);
    if (path.rfind("game/", 0) == 0) {
        // The search starts after the five characters of "game/": "game/core/x.h" has its next
        // slash at 9 and gives "game/core", while a file directly in game/ has none and gets no
        // layer.
        size_t slash = path.find('/', 5);
        return slash == std::string::npos ? "" : path.substr(0, slash);
    }
    return "";
}

// The rank is the index in kGameOrder, so "game/story" is 2. A layer outside game/ and an unlisted
// folder both give nullopt, which Allowed turns into a refusal.
std::optional<size_t> GameRank(const std::string& layer) {
    if (layer.rfind("game/", 0) != 0) return std::nullopt;
    auto it = std::find(kGameOrder.begin(), kGameOrder.end(), layer.substr(5));
    if (it == kGameOrder.end()) return std::nullopt;
    return static_cast<size_t>(it - kGameOrder.begin());
}

// Whether a file of layer `from` may include a file of layer `to`.
bool Allowed(const std::string& from, const std::string& to) {
    // An include that resolved to nothing, such as a system header, passes. The equality test
    // comes before any rank is asked for, so even an unlisted game folder may include itself.
    if (to.empty() || from == to) return true;
    if (from == "app") return true;
    if (to == "app") return false;
    if (from == "engine") return to == "engine";
    if (from == "testing") return to != "app";
    auto fromRank = GameRank(from);
    if (!fromRank) return false;  // a game folder outside the order
    if (to == "engine") return true;
    auto toRank = GameRank(to);
    // Strictly lower only: story (2) may include assets (1) but not stage (3). "testing" has no
    // rank and so is refused here.
    return toRank && *toRank < *fromRank;
}

struct Violation {
    std::string file;
    int line;
    std::string target;
};

// The project path an include names: root-relative ("game/core/x.h") or
// relative to the including file; "" for system and library headers.
std::string Resolve(const fs::path& root, const fs::path& file, const std::string& name) {
    // A root-relative name is judged by its path alone, without looking for the file.
    if (!LayerOf(name).empty()) return name;
    // Normalizing folds the "..", so "../core/x.h" named in game/assets is judged as game/core.
    // Left unfolded, it would still read as game/assets.
    fs::path beside = (file.parent_path() / name).lexically_normal();
    std::error_code ec;
    if (!fs::exists(beside, ec)) return "";
    return beside.lexically_relative(root).generic_string();
}

std::vector<Violation> Scan(const fs::path& root, size_t& filesSeen) {
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Violation> out;
    for (const char* top : {"engine", "game", "app", "testing"}) {
        fs::path dir = root / top;
        // A missing top folder is skipped, not thrown on, so a wrong root shows only in the file
        // count.
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++filesSeen;
            const std::string rel = entry.path().lexically_relative(root).generic_string();
            const std::string from = LayerOf(rel);
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            std::smatch m;
            while (std::getline(in, text)) {
                // Counted before the skip below, so that a violation carries the file's real line
                // number, from 1.
                ++number;
                if (!std::regex_search(text, m, include)) continue;
                const std::string target = Resolve(root, entry.path(), m[1].str());
                if (!Allowed(from, LayerOf(target))) out.push_back({rel, number, m[1].str()});
            }
        }
    }
    return out;
}

TEST(Layers, RulesFollowTheOrder) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine", "engine", true},
        {"engine", "game/core", false},
        {"engine", "testing", false},
        {"game/core", "engine", true},
        {"game/core", "game/assets", false},
        {"game/core", "game/story", false},
        {"game/assets", "game/core", true},
        {"game/assets", "game/story", false},
        {"game/story", "game/assets", true},
        {"game/story", "game/stage", false},
        {"game/flow", "game/investigation", true},
        {"game/ui", "game/flow", true},
        {"game/flow", "game/ui", false},
        {"game/tools", "game/events", true},
        {"game/events", "game/tools", false},
        {"game/core", "testing", false},
        {"game/story", "app", false},
        {"app", "game/tools", true},
        {"app", "testing", true},
        {"testing", "engine", true},
        {"game/other", "engine", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(Layers, EveryIncludePointsDown) {
    const fs::path root = VELQ_SOURCE_DIR;
    size_t files = 0;
    const auto violations = Scan(root, files);
    // Without this check a wrong root would give no files, no violations and a passing test.
    EXPECT_GT(files, 100u) << "the source tree was not found under " << root;
    for (const auto& v : violations)
        ADD_FAILURE() << v.file << ":" << v.line << ": includes \"" << v.target << "\" against the layer order";
}

}  // namespace
