// The manifests: per picture category, one archive of texts that list the
// assets of each archive of that category.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/AssetBundleCreateRequest.h"
#include "game/assets/ArchiveFiles.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/TextLines.h"

using engine::Log;
using M = MyAssetBundleManager;

namespace {

// Chooses what a load logs beyond the common lines: Banner and AdvBt add the archive names, Banner
// also the asset lines, Ui the whole text. LoadAsync also tests for Ui to pick its log prefixes.
enum class NameLog { None, Banner, Ui, AdvBt };

// One category as data, so that the same loaders can serve six of them. table and list point at
// static members of the manager, so a copy of this struct still works on the shared data.
struct ManifestKind {
    const char* archive;
    M::ManifestTable* table;
    std::vector<std::string>* list;
    bool removeQuotes;
    const char* syncPrefix;
    NameLog names;
};

ManifestKind Bg() {
    return {"bg_assetbundlemanifestlist",
            &M::assetBundleManifestDic_BG,
            &M::bundleName_BG,
            false,
            "AssetBundleManifestLoad : ",
            NameLog::None};
}
ManifestKind Cg() {
    return {"cg_assetbundlemanifestlist",
            &M::assetBundleManifestDic_CG,
            &M::bundleName_CG,
            false,
            "AssetBundleManifestLoad : ",
            NameLog::None};
}
ManifestKind Banner() {
    return {"banner_assetbundlemanifestlist",
            &M::assetBundleManifestDic_BANNER,
            &M::bundleName_BANNER,
            true,
            "AssetBundleManifestLoadAsync : ",
            NameLog::Banner};
}
ManifestKind Ui() {
    return {"ui_assetbundlemanifestlist",
            &M::assetBundleManifestDic_UI,
            &M::bundleName_UI,
            true,
            "AssetBundleManifestLoadAsync : ",
            NameLog::Ui};
}
ManifestKind Bgm() {
    return {"bgm_assetbundlemanifestlist",
            &M::assetBundleManifestDic_BGM,
            &M::bundleName_BGM,
            false,
            "AssetBundleManifestLoadAsync : ",
            NameLog::None};
}
ManifestKind AdvBt() {
    return {"bt_assetbundlemanifestlist",
            &M::assetBundleManifestDic_ADVBT,
            &M::bundleName_ADVBT,
            true,
            "AssetBundleManifestLoadAsync : ",
            NameLog::AdvBt};
}

// Steps 5 and 6 of every manifest load: the table anew from the texts of the
// archives now in the category list.
void FillTable(const ManifestKind& kind, const M::BundlePtr& manifest, const std::string& name, bool routine) {
    // Cleared before the open test, so an archive that fails to open leaves an empty table and not
    // the entries of an earlier load.
    kind.table->clear();
    if (!M::IsOpen(manifest)) {
        // The start-up's quiet read is followed by the loading pass's own,
        // which tells it: one line a pass.
        if (routine && !kind.list->empty())
            Log::Error(std::string("manifest archive ") + name + " could not be opened; " + kind.archive +
                       " gives no entries");
        return;
    }
    // Only archives listed at this moment get an entry, so the category list has to be filled
    // before the manifest is loaded.
    for (const std::string& archive : *kind.list) {
        if (kind.names == NameLog::Banner || kind.names == NameLog::AdvBt) Log::Info(archive);
        std::optional<std::string> text;
        // No text of that name leaves text unset and the archive without a key in the table; a
        // text without asset lines gives a key with an empty vector.
        if (manifest->Contains(archive)) text = manifest->LoadText(archive);
        if (routine && kind.names == NameLog::Ui) Log::Info("テキストアセット：" + text.value_or(""));
        if (!text) continue;
        if (kind.names == NameLog::Banner)
            for (const std::string& line : SplitLines(*text))
                if (line.find("Assets/") != std::string::npos) {
                    std::string shown = line;
                    std::erase(shown, '"');
                    Log::Info(shown);
                }
        (*kind.table)[archive] = M::ParseManifestText(*text, kind.removeQuotes);
    }
}

struct Place {
    std::string name;
    bool builtIn = false;
};

// Step 1: the cache under the plain name, the enciphered name, else the built-in copy.
Place FindManifest(const ManifestKind& kind, const std::string& missingPrefix) {
    // The name actually found is passed on, since Registered, FilePath and Store must agree on one
    // spelling.
    if (auto found = ArchiveFiles::InCache(kind.archive)) return {found->name, false};
    Log::Info(missingPrefix + Encrypt_Decrypt::EncryptionString(kind.archive));
    return {kind.archive, true};
}

std::string PathOf(const Place& place) {
    return place.builtIn ? M::GetAssetBundlePath(place.name + M::addStrLIST) : M::fileManager()->FilePath(place.name);
}

// Map and list are updated together. A null bundle is entered too, so a key in the map does not
// prove that the archive is open.
void Store(const std::string& name, const M::BundlePtr& bundle) {
    M::assetBundleDic[name] = bundle;
    M::assetBundleNameList.push_back(name);
}

// Does the whole load in one call: find, reuse or open, register, fill the table. It passes
// routine as false, which keeps a failed open and the UI texts out of the log.
void LoadSync(const ManifestKind& kind) {
    const char* prefix = kind.syncPrefix;
    Place place = FindManifest(kind, prefix);
    Log::Info(prefix + place.name);
    M::BundlePtr bundle = ArchiveFiles::Registered(place.name);
    // A manifest that is not there is told once, by the loading pass's own read.
    if (const std::string path = PathOf(place); !bundle && engine::Files::Exists(path))
        bundle = ArchiveFiles::Open(path);
    Store(place.name, bundle);
    FillTable(kind, bundle, place.name, false);
}

// kind is taken by value because the routine outlives the call that made it, and the caller's
// ManifestKind is a temporary.
engine::Routine LoadAsync(ManifestKind kind) {
    bool ui = kind.names == NameLog::Ui;
    Place place = FindManifest(kind, ui ? "AssetBundleManifestLoadAsync1 : " : "AssetBundleManifestLoadAsync : ");
    Log::Info((ui ? "AssetBundleManifestLoadAsync2 : " : "AssetBundleManifestLoadAsync : ") + place.name);
    M::BundlePtr bundle = ArchiveFiles::Registered(place.name);
    if (!bundle) {
        std::string path = PathOf(place);
        if (!path.empty() && engine::Files::Exists(path)) {
            auto request = engine::AssetBundle::LoadFromFileAsync(path);
            // Other code can run during this wait. The category list is read afterwards, in
            // FillTable, so archives added meanwhile are included.
            co_await request;
            bundle = request->assetBundle;
        }
    }
    Store(place.name, bundle);
    FillTable(kind, bundle, place.name, true);
    co_await engine::NextFrame{};
    co_yield M::IsOpen(bundle);
}

// "bgm" and "adv_bt": the download cache only, read as bytes.
engine::Routine LoadCachedAsync(ManifestKind kind) {
    auto found = ArchiveFiles::InCache(kind.archive);
    if (!found) {
        Log::Info(std::string("AssetBundleManifestLoadAsync : ") + Encrypt_Decrypt::EncryptionString(kind.archive));
        // Returns before Store and FillTable, so without a cached file the table keeps its
        // contents and no result is yielded.
        co_return;
    }
    Log::Info("AssetBundleManifestLoadAsync : " + found->name);
    M::BundlePtr bundle;
    // Unreadable bytes leave bundle null; it still goes through Store and FillTable, which empties
    // the table and logs the failure if the list has archives.
    if (auto bytes = engine::Files::ReadBytes(found->path)) {
        auto request = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes));
        co_await request;
        bundle = request->assetBundle;
    }
    Store(found->name, bundle);
    FillTable(kind, bundle, found->name, true);
    co_await engine::NextFrame{};
    co_yield M::IsOpen(bundle);
}

}  // namespace

// Takes the bare asset names out of a manifest text, in the order of its lines and with duplicates
// kept. For example, "- Assets/bgm/bgm008_d.ogg" is cut after the last slash to "bgm008_d.ogg" and
// at the last dot to "bgm008_d".
std::vector<std::string> MyAssetBundleManager::ParseManifestText(const std::string& text, bool removeQuotes) {
    std::vector<std::string> names;
    for (std::string line : SplitLines(text)) {
        if (line.find("Assets/") == std::string::npos) continue;
        // Matters for a name without extension: from "Assets/ui/icon" in quotes the closing quote
        // would stay in the name, as no dot cuts it off.
        if (removeQuotes) std::erase(line, '"');
        std::string file = line.substr(line.rfind('/') + 1);
        auto dot = file.rfind('.');
        names.push_back(dot == std::string::npos ? file : file.substr(0, dot));
    }
    return names;
}

void MyAssetBundleManager::BG_AssetBundleManifestLoad() { LoadSync(Bg()); }
void MyAssetBundleManager::CG_AssetBundleManifestLoad() { LoadSync(Cg()); }
void MyAssetBundleManager::BANNER_AssetBundleManifestLoad() { LoadSync(Banner()); }
void MyAssetBundleManager::UI_AssetBundleManifestLoad() { LoadSync(Ui()); }
engine::Routine MyAssetBundleManager::BG_AssetBundleManifestLoadAsync() { return LoadAsync(Bg()); }
engine::Routine MyAssetBundleManager::CG_AssetBundleManifestLoadAsync() { return LoadAsync(Cg()); }
engine::Routine MyAssetBundleManager::BANNER_AssetBundleManifestLoadAsync() { return LoadAsync(Banner()); }
engine::Routine MyAssetBundleManager::UI_AssetBundleManifestLoadAsync() { return LoadAsync(Ui()); }
engine::Routine MyAssetBundleManager::BGM_AssetBundleManifestLoadAsync() { return LoadCachedAsync(Bgm()); }
engine::Routine MyAssetBundleManager::ADVBT_AssetBundleManifestLoadAsync() { return LoadCachedAsync(AdvBt()); }
