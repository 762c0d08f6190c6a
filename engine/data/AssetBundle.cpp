/*
 * Opens zip archives as bundles and keeps a process-wide list of the loaded ones. A load derives a
 * key from the file path or the bytes, turns away a key already listed, opens the archive and
 * passes it to Register, which lists it. Reads then map a bare name to its full entry name and
 * fetch that from the archive. One mutex guards the list and another in each bundle guards its
 * archive; the two are not held together.
 */
#include "engine/data/AssetBundle.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/data/ZipArchive.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<AssetBundle>> loaded;
};

Registry& Loaded() {
    static Registry r;
    return r;
}

// Resolving the path gives different spellings of one file the same key, such as "a/../b.zip" and
// "b.zip" where folder a exists. If that fails, for instance because the file is missing, the path
// is used as given. The prefix keeps file keys apart from memory keys.
std::string FileKey(const std::string& path) {
    std::error_code ec;
    auto canonical = std::filesystem::canonical(path, ec);
    return "file:" + (ec ? path : canonical.string());
}

void LogDuplicate(const std::string& what) {
    Log::Error("asset archive " + what + " is already loaded; unload the loaded copy before loading it again");
}

}  // namespace

AssetBundle::AssetBundle(std::unique_ptr<ZipArchive> archive, std::string key, std::string name)
    : archive_(std::move(archive)), key_(std::move(key)), name_(std::move(name)) {
    // Atomic because bundles may be constructed on several threads, before any lock is taken. The
    // first serial is 1.
    static std::atomic<uint64_t> serials{0};
    serial_ = ++serials;
    for (const std::string& entry : archive_->EntryNames()) {
        std::string bare = ZipArchive::BareName(entry);
        // emplace keeps the existing pair, so with "bg/x.png" listed before "ui/x.png", the name x
        // leads to the first and the second cannot be reached by name.
        auto [it, added] = entries_.emplace(bare, entry);
        if (!added)
            Log::Warning("asset archive " + archive_->label() + ": " + entry + " and " + it->second +
                         " share the name \"" + bare + "\"; the first one is used");
    }
}

AssetBundle::~AssetBundle() = default;

bool AssetBundle::IsKeyLoaded(const std::string& key) {
    std::lock_guard lock(Loaded().mutex);
    return std::any_of(Loaded().loaded.begin(), Loaded().loaded.end(), [&](const auto& b) { return b->key_ == key; });
}

// A failed open arrives as a null archive and gives nullptr. The key is tested again here,
// although the loaders did so, because two threads can both pass that early test; testing and
// adding under one lock lets only one of them in.
std::shared_ptr<AssetBundle> AssetBundle::Register(std::unique_ptr<ZipArchive> archive, const std::string& key,
                                                   const std::string& name) {
    if (!archive) return nullptr;
    std::string label = archive->label();
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(archive), key, name));
    std::lock_guard lock(Loaded().mutex);
    for (const auto& b : Loaded().loaded)
        if (b->key_ == key) {
            LogDuplicate(label);
            return nullptr;
        }
    Loaded().loaded.push_back(bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string key = FileKey(path);
    // An early test that spares opening a file that is already loaded.
    if (IsKeyLoaded(key)) {
        LogDuplicate(path);
        return nullptr;
    }
    if (!Files::Exists(path)) {
        Log::Error("asset archive " + path + ": no such file");
        return nullptr;
    }
    return Register(ZipArchive::OpenFile(path), key, Files::FileName(path));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
    // Hashed before the bytes are moved away below. Equal contents give equal keys, wherever the
    // bytes came from.
    std::string hash = Crypto::Sha256Hex(bytes);
    std::string key = "memory:" + hash;
    std::string label = "in memory (" + std::to_string(bytes.size()) + " bytes, sha256 " + hash.substr(0, 12) + ")";
    if (IsKeyLoaded(key)) {
        LogDuplicate(label);
        return nullptr;
    }
    return Register(ZipArchive::OpenMemory(std::move(bytes), label), key, "");
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::lock_guard lock(Loaded().mutex);
    return Loaded().loaded;
}

void AssetBundle::UnloadAll(bool unloadAllLoadedObjects) {
    // Walks a copy of the list, because Unload locks the list's mutex and erases from it.
    for (const auto& b : GetAllLoadedAssetBundles()) b->Unload(unloadAllLoadedObjects);
}

bool AssetBundle::isLoaded() const {
    std::lock_guard lock(mutex_);
    return archive_ != nullptr;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    std::lock_guard lock(mutex_);
    return archive_ && entries_.count(assetName) > 0;
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(const std::string& assetName) const {
    // Held through the read, so an Unload on another thread waits until the entry has been
    // fetched.
    std::lock_guard lock(mutex_);
    if (!archive_) {
        Log::Warning("asset archive " + name_ + ": \"" + assetName + "\" asked for after Unload");
        return std::nullopt;
    }
    auto it = entries_.find(assetName);
    if (it == entries_.end()) return std::nullopt;
    return archive_->Read(it->second);
}

std::optional<std::string> AssetBundle::LoadText(const std::string& assetName) const {
    auto bytes = LoadBytes(assetName);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    if (!archive_) return out;
    for (const auto& [bare, entry] : entries_) out.push_back(bare);
    return out;
}

std::string AssetBundle::EntryPath(const std::string& assetName) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(assetName);
    // entries_ outlives Unload, so it is the archive_ test that makes the result empty afterwards.
    return archive_ && it != entries_.end() ? it->second : std::string();
}

// The lock is taken for each call, not for the whole loop. If another thread unloads the bundle
// midway, the assets not yet read are left out.
std::map<std::string, std::vector<uint8_t>> AssetBundle::LoadAllBytes() const {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const std::string& bare : GetAllAssetNames())
        if (auto bytes = LoadBytes(bare)) out.emplace(bare, std::move(*bytes));
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Declared outside both locked scopes, so the archive is destroyed only after the mutexes are
    // released.
    std::unique_ptr<ZipArchive> closing;
    {
        std::lock_guard lock(mutex_);
        // A repeated Unload ends here and leaves the flag from the first one unchanged.
        if (!archive_) return;
        closing = std::move(archive_);
        unloadedAllObjects_ = unloadAllLoadedObjects;
    }
    std::lock_guard lock(Loaded().mutex);
    std::erase_if(Loaded().loaded, [this](const auto& b) { return b.get() == this; });
}

}  // namespace engine
