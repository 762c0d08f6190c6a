#include "tests/app/explorer/ExplorerRules.h"

#include "game/tools/ToolScenes.h"

namespace explorer {

std::vector<Reasoned> ExemptScenes() {
    std::vector<Reasoned> out;
    // With the tools off these names hold stand-ins only; a staff run opens them at start.
    for (const std::string& name : tools::StartableToolSceneNames()) out.push_back({name, "a staff tool"});
    return out;
}

const std::vector<Reasoned>& SkippedControls() {
    static const std::vector<Reasoned> skipped = {
        // Removes the downloaded content: every later road would wait for the whole download again.
        {"MenuCanvas/Entries/ClearCacheButton", "deletes the downloaded content"},
        // Another language's texts and content for the rest of the run: one language's roads are enough.
        {"LanguageSelectCanvas/Button_*", "switches the language of the whole run"},
        // One event is joined at a time and a joined one stays: the list's own pick (the one whose road
        // leads furthest, through its gates, game and endings) is the one joined.
        {"EventCanvas/TabView/Tabs/*", "picks another event to join for the whole run"},
        {"EventCanvas/EventStrip/*", "picks another event to join for the whole run"},
    };
    return skipped;
}

std::string SkipReason(const std::string& path) {
    for (const Reasoned& s : SkippedControls()) {
        // A name ending in "*" stands for every path it begins, wherever the root is.
        const bool prefix = s.name.back() == '*';
        const std::string name = prefix ? s.name.substr(0, s.name.size() - 1) : s.name;
        const size_t at = path.find(name);
        if (at != std::string::npos && (at == 0 || path[at - 1] == '/') && (prefix || at + name.size() == path.size()))
            return s.why;
    }
    return "";
}

}  // namespace explorer
