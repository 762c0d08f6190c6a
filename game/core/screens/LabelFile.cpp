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

const Table& TableOf(const std::string& resource) {
    struct Cached {
        std::string folder;
        Table table;
    };
    static std::map<std::string, Cached> files;
    Cached& c = files[resource];
    if (c.folder.empty() || c.folder != engine::Paths::ResourcesPath()) {
        c.folder = engine::Paths::ResourcesPath();
        auto text = engine::Resources::LoadText(resource);
        if (!text) engine::Log::Error("the captions " + resource + " are missing");
        c.table = text ? ReadConfigLabels(*text) : Table{};
    }
    return c.table;
}

}  // namespace

std::string LabelFrom(const std::string& resource, const std::string& key) {
    const Table& table = TableOf(resource);
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("no caption for \"" + key + "\" in " + resource);
    return key;
}

}  // namespace screens
