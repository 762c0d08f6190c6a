/*
 * Holds one table pairing scene names with build functions and derives both the public name list
 * and the registration from it, so a scene added to the table reaches both. Captions are looked up
 * in one label group.
 */
#include "game/tools/DevToolScenes.h"

#include "engine/core/SceneManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/tools/ProtoPages.h"
#include "game/tools/ResourceSync.h"
#include "game/tools/StaffTools.h"

namespace tools {

namespace {

struct DevScene {
    const char* name;
    void (*build)(engine::Scene&);
};

// A function-local static, so the table is ready whichever caller comes first.
const std::vector<DevScene>& DevScenes() {
    static const std::vector<DevScene> kScenes = {
        {ResourcesUpLoad::kSceneName, BuildResourcesUpLoad},
        {kProtoStartScene, BuildWebTest},
        {kProtoTitleScene, BuildProtoTitle},
        {kProtoGachaScene, BuildProtoGacha},
        {"TestTransition", BuildTestTransition},
        {"SpriteAtlasTest", BuildSpriteAtlasTest},
    };
    return kScenes;
}

}  // namespace

std::string DevLabel(const std::string& key) { return screens::LabelFrom(kDevToolLabels, key); }

const std::vector<std::string>& DevToolSceneNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const DevScene& s : DevScenes()) names.emplace_back(s.name);
        return names;
    }();
    return kNames;
}

// With the tools off this returns before touching the scene manager, while DevToolSceneNames still
// lists the names.
void RegisterDevToolScenes() {
    if (!StaffToolsEnabled()) return;
    for (const DevScene& s : DevScenes()) engine::SceneManager::Register(s.name, s.build);
}

}  // namespace tools
