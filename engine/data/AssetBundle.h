#pragma once
// Asset archives: zip files whose entries are found by bare name (file name
// without folders and extension, exact case). An archive stays loaded, and
// listed by GetAllLoadedAssetBundles, until Unload. The same archive (same
// file, or the same bytes for memory loads) cannot be loaded twice at once:
// the second load gives nullptr and a log line. Typed loads (textures,
// sprites, clips) live in the layers that decode them, on top of LoadBytes
// and EntryPath.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetBundleCreateRequest;
class ZipArchive;

class AssetBundle {
public:
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);
    // The archive opens at once; the request reads as done from the next frame
    // on (its assetBundle is nullptr when the open failed).
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAll(bool unloadAllLoadedObjects);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // File name for file loads ("bg001.zip"), "" for memory loads.
    const std::string& name() const { return name_; }
    bool isLoaded() const;
    // Different for every archive opened in this process, reopened ones included.
    uint64_t serial() const { return serial_; }

    bool Contains(const std::string& assetName) const;
    // nullopt (and a log line) when absent, unloaded or damaged.
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& assetName) const;
    std::optional<std::string> LoadText(const std::string& assetName) const;
    // Bare names, sorted, each once.
    std::vector<std::string> GetAllAssetNames() const;
    // Full entry name ("bg/bg001.png") of a bare name, "" when absent.
    std::string EntryPath(const std::string& assetName) const;
    // Every asset by bare name; entries that fail to read are left out.
    std::map<std::string, std::vector<uint8_t>> LoadAllBytes() const;

    // Closes the archive and takes it off the loaded list. Objects decoded
    // from it belong to the layers that made them.
    void Unload(bool unloadAllLoadedObjects);

    bool unloadedAllObjects() const { return unloadedAllObjects_; }

private:
    AssetBundle(std::unique_ptr<ZipArchive> archive, std::string key, std::string name);
    static std::shared_ptr<AssetBundle> Register(std::unique_ptr<ZipArchive> archive, const std::string& key,
                                                 const std::string& name);
    static bool IsKeyLoaded(const std::string& key);

    mutable std::mutex mutex_;
    std::unique_ptr<ZipArchive> archive_;
    std::string key_;  // identity in the loaded list
    std::string name_;
    std::map<std::string, std::string> entries_;  // bare name -> entry name
    bool unloadedAllObjects_ = false;
    uint64_t serial_ = 0;
};

}  // namespace engine
