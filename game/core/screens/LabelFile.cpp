#include "game/core/screens/LabelFile.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLabels.h"

namespace screens {

namespace {

using Table = std::map<std::string, std::map<std::string, std::string>>;

const Table& TableOf(const std::string& file) {
    static std::string folder;
    static std::map<std::string, Table> tables;
    if (folder != engine::Paths::ResourcesPath()) {
        folder = engine::Paths::ResourcesPath();
        tables.clear();
    }
    auto it = tables.find(file);
    if (it != tables.end()) return it->second;
    auto text = engine::Resources::LoadText(file);
    if (!text) engine::Log::Error("captions " + file + " are missing");
    return tables[file] = text ? ReadConfigLabels(*text) : Table{};
}

}  // namespace

std::string LabelOf(const std::string& file, const std::string& key) {
    const Table& table = TableOf(file);
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("no caption for \"" + key + "\" in " + file);
    return key;
}

}  // namespace screens
