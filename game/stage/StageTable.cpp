/*
 * Turns the stage table's JSON into a name-to-file map and a list in row order, and builds the
 * file names a background may have. LoadBuiltIn fetches the text and hands it to Load, which
 * empties both containers first, so two tables do not mix. TimeSuffixOf finds a suffix in a script
 * line, of the kind BackgroundCandidates puts before the extension.
 */
#include "game/stage/StageTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace stage {

using engine::Log;

const std::vector<std::pair<std::string, std::string>>& StageTable::TimeWords() {
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"昼", "_a"}, {"夕", "_b"}, {"夕方", "_b"}, {"夜", "_c"}, {"早朝（明け方）", "_d"}, {"深夜（消灯）", "_e"}};
    return words;
}

const std::string* StageTable::TimeSuffixOf(std::string_view line) {
    // The first match in table order wins: a line with " 夕方" already matches " 夕", which is
    // harmless as both give "_b". The pointer returned leads into the static table and stays
    // valid.
    for (const auto& [word, suffix] : TimeWords())
        if (line.find(" " + word) != std::string_view::npos) return &suffix;
    return nullptr;
}

void StageTable::Load(std::string_view text) {
    stage.clear();
    stageList.clear();
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("stagedata") || !root["stagedata"].is_array()) {
        Log::Error("stage table: no \"stagedata\" list; the stage has no names");
        return;
    }
    const auto& rows = root["stagedata"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        bool ok = row.is_object() && row.contains("stageName") && row["stageName"].is_string() &&
                  row.contains("fileName") && row["fileName"].is_string();
        if (!ok) {
            Log::Warning("stage table: row " + std::to_string(i) + " skipped: " + row.dump());
            continue;
        }
        std::string name = row["stageName"], file = row["fileName"];
        if (name.empty()) {
            Log::Warning("stage table: row " + std::to_string(i) + " skipped: empty stage name");
            continue;
        }
        // emplace does not overwrite, and the list grows after a successful insert, so map and
        // list hold the same names.
        if (!stage.emplace(name, file).second) {
            Log::Warning("stage table: row " + std::to_string(i) + " repeats stage \"" + name +
                         "\"; the first is kept");
            continue;
        }
        stageList.push_back(name);
    }
}

void StageTable::LoadBuiltIn() {
    auto text = engine::Resources::LoadText("Json/stage");
    if (!text) {
        Log::Error("stage table: \"Json/stage\" is missing; the stage has no names");
        // Load is not reached on this path, so the old table is emptied here.
        stage.clear();
        stageList.clear();
        return;
    }
    Load(*text);
}

std::pair<std::string, std::string> BackgroundCandidates(const std::string& file, const std::string& suffix) {
    std::string stem = engine::Files::Stem(file), ext = engine::Files::Extension(file);
    return {stem + suffix + ext, stem + ext};
}

}  // namespace stage
