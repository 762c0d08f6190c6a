/*
 * Finds captions in parsed JSON files, kept in a cache by resource path. LabelIn gets the file's
 * table from TableOf, then tries the player's language and English in turn.
 */
#include "game/core/screens/LabelFiles.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLabels.h"

namespace screens {

namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

const Table& TableOf(const std::string& resourcePath) {
    // A scene build asks for dozens of captions: each file is read once per resource folder.
    static std::map<std::string, std::pair<std::string, Table>> cache;
    // A new path gets an empty folder and table here, and the empty folder forces the first read
    // below.
    auto& [folder, table] = cache[resourcePath];
    if (folder.empty() || folder != engine::Paths::ResourcesPath()) {
        folder = engine::Paths::ResourcesPath();
        auto text = engine::Resources::LoadText(resourcePath);
        if (!text) engine::Log::Error("the captions " + resourcePath + " are missing");
        // A file that cannot be loaded leaves an empty table, which is kept too, so it is not
        // tried again until the folder changes.
        table = text ? ReadConfigLabels(*text) : Table{};
    }
    return table;
}

}  // namespace

std::string LabelIn(const std::string& resourcePath, const std::string& key) {
    const Table& table = TableOf(resourcePath);
    // A key lacking under "_ja", for example, is looked up under "_en" next.
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("no caption for \"" + key + "\" in " + resourcePath);
    return key;
}

}  // namespace screens
