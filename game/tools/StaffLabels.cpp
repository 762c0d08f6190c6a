#include "game/tools/StaffLabels.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLabels.h"

namespace tools {

std::string StaffLabel(const std::string& key) {
    // Read once per resource folder: a form asks for dozens of captions.
    static std::string folder;
    static std::map<std::string, std::map<std::string, std::string>> table;
    if (folder.empty() || folder != engine::Paths::ResourcesPath()) {
        folder = engine::Paths::ResourcesPath();
        auto text = engine::Resources::LoadText(kStaffToolLabels);
        if (!text) engine::Log::Error("staff tools: the captions " + std::string(kStaffToolLabels) + " are missing");
        table = text ? screens::ReadConfigLabels(*text) : decltype(table){};
    }
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("staff tools: no caption for \"" + key + "\"");
    return key;
}

}  // namespace tools
