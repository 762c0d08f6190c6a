// The archive list and the manifests from arbitrary texts. The input holds
// up to four texts separated by lines "----": the archive list, then the
// manifest texts of the archives "bg_a", "bg_b" and "banner_a". They are
// packed as the downloaded list and manifest archives, then read by the
// initial load and the manifest loads.
#include <cstddef>
#include <cstdint>

#include "engine/data/AssetBundle.h"
#include "engine/data/AssetPacker.h"
#include "fuzz/FuzzSupport.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"

using M = MyAssetBundleManager;

namespace {

bool Pack(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string folder = fuzz::Folder() + "/pack";
    engine::Files::RemoveAll(folder);
    for (const auto& [name, text] : entries)
        if (!engine::Files::WriteText(folder + "/" + name, text)) return false;
    return engine::AssetPacker::PackFolder(folder, archive);
}

// Back to a process that has registered nothing.
void Forget() {
    engine::AssetBundle::UnloadAll(true);
    M::assetBundleDic.clear();
    M::assetBundleNameList.clear();
    for (auto* list :
         {&M::bundleName_CG, &M::bundleName_BG, &M::bundleName_BGM, &M::bundleName_VOICE, &M::bundleName_SE,
          &M::bundleName_SYSSE, &M::bundleName_BANNER, &M::bundleName_ADVBT, &M::bundleName_UI})
        list->clear();
    for (auto* table : {&M::assetBundleManifestDic_BG, &M::assetBundleManifestDic_CG, &M::assetBundleManifestDic_BANNER,
                        &M::assetBundleManifestDic_UI})
        table->clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::UsePlainSchedule(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::Text(data, size);
    auto parts = fuzz::Parts(input, 4);
    M::ParseManifestText(input, true);
    M::ParseManifestText(input, false);

    const std::string cache = engine::Paths::PersistentDataPath() + "/" + FileManager::kCacheFolder;
    engine::Files::CreateDirectories(cache);
    if (!Pack(cache + "/" + M::kListArchive, {{std::string(M::kListAsset) + ".json", parts[0]}})) return 0;
    if (!Pack(cache + "/bg_assetbundlemanifestlist", {{"bg_a.manifest", parts[1]}, {"bg_b.manifest", parts[2]}}))
        return 0;
    if (!Pack(cache + "/banner_assetbundlemanifestlist", {{"banner_a.manifest", parts[3]}})) return 0;

    M::LoadInitialAssetBundle();
    M::BG_AssetBundleManifestLoad();
    M::BANNER_AssetBundleManifestLoad();
    M::GetAssetBundleBG("a");
    M::GetAssetBundleBANNER("a");
    Forget();
    // The log's ring of recent lines would hold this input's memory.
    engine::Log::ClearRecent();
    return 0;
}
