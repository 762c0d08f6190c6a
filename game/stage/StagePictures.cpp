#include "game/stage/StagePictures.h"

#include "engine/core/Files.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/assets/MyAssetBundleManager.h"

namespace stage {

namespace {

using Lookup = engine::SpritePtr (*)(const std::string&);

engine::SpritePtr ArchiveThenBuiltIn(Lookup archive, const std::string& folder, const std::string& name) {
    const std::string stem = engine::Files::Stem(name);
    if (stem.empty()) return nullptr;
    if (auto sprite = archive(stem)) return sprite;
    return engine::LoadSpriteResource(folder + stem);
}

}  // namespace

engine::SpritePtr BackgroundPicture(const std::string& withTime, const std::string& plain) {
    const std::string a = engine::Files::Stem(withTime), b = engine::Files::Stem(plain);
    for (const std::string* stem : {&a, &b})
        if (!stem->empty())
            if (auto sprite = MyAssetBundleManager::GetAssetBundleBG(*stem)) return sprite;
    for (const std::string* stem : {&a, &b})
        if (!stem->empty())
            if (auto sprite = engine::LoadSpriteResource("bg/" + *stem)) return sprite;
    return nullptr;
}

engine::SpritePtr CGPicture(const std::string& name) {
    return ArchiveThenBuiltIn(&MyAssetBundleManager::GetAssetBundleCG, "cg/", name);
}

engine::SpritePtr CutinPicture(const std::string& name) {
    return ArchiveThenBuiltIn(&MyAssetBundleManager::GetAssetBundleCG, "cutin/", name);
}

}  // namespace stage
