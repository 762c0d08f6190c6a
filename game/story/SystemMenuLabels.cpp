#include "game/story/SystemMenuLabels.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "game/core/Config.h"
#include "game/core/screens/ConfigLabels.h"

namespace story {

std::string StoryLabel(const std::string& key) {
    // Read once per resource folder: a scene build asks for a dozen captions.
    static std::string folder;
    static std::map<std::string, std::map<std::string, std::string>> table;
    if (folder.empty() || folder != engine::Paths::ResourcesPath()) {
        folder = engine::Paths::ResourcesPath();
        auto text = engine::Resources::LoadText(kStoryMenuLabels);
        if (!text) engine::Log::Error("story: the captions " + std::string(kStoryMenuLabels) + " are missing");
        table = text ? screens::ReadConfigLabels(*text) : decltype(table){};
    }
    for (const std::string& lang : {Config::GetLanguage(), std::string("_en")}) {
        auto l = table.find(lang);
        if (l == table.end()) continue;
        if (auto it = l->second.find(key); it != l->second.end()) return it->second;
    }
    engine::Log::Error("story: no caption for \"" + key + "\"");
    return key;
}

}  // namespace story
