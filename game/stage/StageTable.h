#pragma once
// The stage table "Json/stage" (stage name -> background file) and the
// time-of-day words that pick a background's suffix.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage {

class StageTable {
public:
    // Rows in table order. A row without both string members is skipped with
    // a log line naming it; a repeated stage name keeps its first file (the
    // name is tested once, in its first place).
    void Load(std::string_view json);
    // Reads the built-in "Json/stage"; a missing or unreadable table leaves
    // the stage without names (logged).
    void LoadBuiltIn();

    std::map<std::string, std::string> stage;
    std::vector<std::string> stageList;
    // The time words in search order and their suffixes.
    static const std::vector<std::pair<std::string, std::string>>& TimeWords();
    // The suffix of the first time word the line holds as " " + word.
    static const std::string* TimeSuffixOf(std::string_view line);
};

// stem + suffix + extension, then stem + extension: "room01.png", "_c" ->
// {"room01_c.png", "room01.png"}.
std::pair<std::string, std::string> BackgroundCandidates(const std::string& file, const std::string& suffix);

}  // namespace stage
