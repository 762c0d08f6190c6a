/*
 * Decides whether resources come from the stage store beside the program, taking its
 * "AssetBundles" entry as the sign that the store is there.
 */
#include "game/stage/StageStore.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/assets/MyAssetBundleManager.h"

namespace stage {

bool UseStageStore(bool registerArchives) {
    const std::string store = engine::Files::Join(engine::Paths::InstallPath(), "stage-store");
    if (!engine::Files::Exists(engine::Files::Join(store, "AssetBundles"))) {
        engine::Log::Warning("stage: no stage store at " + store + "; the stage shows only the built-in pictures");
        return false;
    }
    engine::Paths::SetResourcesPath(store);
    // The path is switched first, so registration runs with the new store in place.
    if (registerArchives) MyAssetBundleManager::LoadInitialAssetBundle();
    return true;
}

}  // namespace stage
