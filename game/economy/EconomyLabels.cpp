#include "game/economy/EconomyLabels.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLabels.h"

namespace economy {

std::string Caption(const std::string& key) {
    // Read once per resource folder: a screen asks for a dozen captions.
    static std::string folder;
    static std::map<std::string, std::map<std::string, std::string>> table;
    if (folder.empty() || folder != engine::Paths::ResourcesPath()) {
        folder = engine::Paths::ResourcesPath();
        auto text = engine::Resources::LoadText(kEconomyLabels);
        if (!text) engine::Log::Error("economy: the captions " + std::string(kEconomyLabels) + " are missing");
        table = text ? screens::ReadConfigLabels(*text) : decltype(table){};
    }
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("economy: no caption for \"" + key + "\"");
    return key;
}

}  // namespace economy
