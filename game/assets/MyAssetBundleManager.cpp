/*
 * Finds, opens and registers the game's archives, and reads the list record that sorts them into
 * categories. The initial load sets the suffixes, opens a few fixed archives, reads the list and
 * then opens the picture archives it names; RegisterAssetBundleList later enters the list's names
 * by category and starts Load for the sounds. Open archives meet in assetBundleDic, while
 * assetBundleNameList records which of them CacheClear unloads before it repeats the initial load.
 * The ArchiveFiles helpers serve both these steps and the lookups.
 */
#include "game/assets/MyAssetBundleManager.h"

#include <cstdio>

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/AssetBundleCreateRequest.h"
#include "engine/data/Json.h"
#include "game/assets/ArchiveFiles.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/assets/FileManager.h"
#include "game/core/Config.h"
#include "game/core/VELQMainSystem.h"

using engine::Log;

namespace ArchiveFiles {

// The plain name wins if both copies exist. Found carries the name that matched, which may be the
// enciphered one, so a caller that registers under found->name uses a different key from the name
// it asked for.
std::optional<Found> InCache(const std::string& name) {
    FileManager* files = MyAssetBundleManager::fileManager();
    if (files->FileExists(name)) return Found{name, files->FilePath(name)};
    std::string enciphered = Encrypt_Decrypt::EncryptionString(name);
    if (files->FileExists(enciphered)) return Found{enciphered, files->FilePath(enciphered)};
    return std::nullopt;
}

MyAssetBundleManager::BundlePtr Open(const std::string& path) {
    // GetAssetBundlePath returns "" for a refused name; it ends here as a failed open.
    if (path.empty()) return nullptr;
    return engine::AssetBundle::LoadFromFile(path);
}

// Uses find rather than operator[], which would add an empty entry for each unknown name. An empty
// or unloaded archive counts as not registered, so callers may open it again.
MyAssetBundleManager::BundlePtr Registered(const std::string& name) {
    auto it = MyAssetBundleManager::assetBundleDic.find(name);
    if (it == MyAssetBundleManager::assetBundleDic.end() || !MyAssetBundleManager::IsOpen(it->second)) return nullptr;
    return it->second;
}

bool AcceptName(const std::string& name, const char* where) {
    if (FileManager::IsSafeFileName(name)) return true;
    Log::Warning(std::string("MyAssetBundleManager.") + where + ": refused archive name \"" + name + "\"");
    return false;
}

}  // namespace ArchiveFiles

namespace {

// The list record from an archive; false (logged) when the archive is
// missing, holds no list text or the text is not a list.
bool ReadList(const MyAssetBundleManager::BundlePtr& bundle, const std::string& from) {
    if (!MyAssetBundleManager::IsOpen(bundle)) {
        Log::Error("AssetBundleListLoad : " + from + " could not be opened");
        return false;
    }
    if (!bundle->Contains(MyAssetBundleManager::kListAsset)) {
        Log::Error("AssetBundleListLoad : " + from + " holds no " + MyAssetBundleManager::kListAsset);
        return false;
    }
    auto text = bundle->LoadText(MyAssetBundleManager::kListAsset);
    auto json = text ? engine::ParseJson(*text, std::string("archive list of ") + from) : std::nullopt;
    auto list = std::make_shared<VELQMainSystem::AssetBundleList>();
    if (!json || !json->is_object() || !engine::Json::Read(*json, *list)) {
        Log::Error("AssetBundleListLoad : the archive list in " + from + " is not readable");
        return false;
    }
    // Replaced only after a complete read, so a failure leaves the earlier list in place. The old
    // list object is not altered, and a routine that still holds it can finish its loop.
    VELQMainSystem::assetBundleList = std::move(list);
    return true;
}

// Both containers belong together: CacheClear walks the name list only, so an archive entered in
// the dictionary alone stays open. Registering a name twice replaces the dictionary value and
// lists the name twice, which CacheClear copes with.
void Register(const std::string& name, const MyAssetBundleManager::BundlePtr& bundle) {
    MyAssetBundleManager::assetBundleDic[name] = bundle;
    MyAssetBundleManager::assetBundleNameList.push_back(name);
}

}  // namespace

// A null sprite is not live, which lets the lookups store a failed result. An entry without an
// archive is live as long as it has a sprite.
bool MyAssetBundleManager::LoadedSprite::IsLive() const { return sprite && !(bundle && bundle->unloadedAllObjects()); }

FileManager* MyAssetBundleManager::fileManager() { return FileManager::Instance(); }

// For "cg01_en", n is 7, the underscore sits at index 4 and "_en" is compared, underscore
// included, with Config::GetLanguage(). A name shorter than three characters, or without an
// underscore in that place, belongs to every language.
bool MyAssetBundleManager::IsOtherLanguage(const std::string& bundleName) {
    size_t n = bundleName.size();
    if (n < 3 || bundleName[n - 3] != '_') return false;
    return bundleName.substr(n - 3) != Config::GetLanguage();
}

std::string MyAssetBundleManager::BuiltInArchiveFolder() { return engine::Paths::ResourcesPath() + "/AssetBundles"; }

// The built-in path is returned without a check that the file exists, so a missing archive shows
// only when it is opened.
std::string MyAssetBundleManager::GetAssetBundlePath(const std::string& fileName) {
    if (!ArchiveFiles::AcceptName(fileName, "GetAssetBundlePath")) return "";
    std::string path = engine::Paths::PersistentDataPath() + "/AssetBundles/" + fileName;
    if (engine::Files::Exists(path)) return path;
    return BuiltInArchiveFolder() + "/" + fileName;
}

// An empty suffix means that the built-in copy goes by the bare archive name.
void MyAssetBundleManager::AddSTRInit() {
    addStrBGM = "_android";
    addStrBT = "_android";
    addStrBG = "_android";
    addStrCG = "_android";
    addStrBANNER = "_android";
    addStrLIST = "_android";
    addStrUI = "";
    addStrUISPRITEATLAS = "";
    addStrADVBT = "";
}

// The name is listed so that CacheClear unloads the archive before the initial load opens it
// again. A failed open leaves an empty value, which Registered treats as absent.
void MyAssetBundleManager::LoadInitialADVBT(const std::string& name) {
    bundleName_ADVBT.push_back(name);
    assetBundleNameList.push_back(name);
    assetBundleDic[name] = ArchiveFiles::Open(GetAssetBundlePath(name + addStrBT));
}

void MyAssetBundleManager::LoadInitialAssetBundle() {
    LoadInitialArchives();
    BG_AssetBundleManifestLoad();
    CG_AssetBundleManifestLoad();
    BANNER_AssetBundleManifestLoad();
}

void MyAssetBundleManager::LoadInitialArchives() {
    // Has to come first: the suffixes start out empty, and the built-in names below are formed
    // with them.
    AddSTRInit();

    // CacheClear empties the category list, so the name is added on each call. The archive itself
    // is not put on assetBundleNameList and stays open through CacheClear, hence the test before
    // opening.
    bundleName_BGM.push_back("bgm00");
    if (!ArchiveFiles::Registered("bgm00"))
        assetBundleDic["bgm00"] = ArchiveFiles::Open(GetAssetBundlePath("bgm00" + addStrBGM));

    // Gives "bt_c01" to "bt_c10": six characters and the terminator take 7 of the 8 bytes.
    // snprintf would cut a longer name short without an error.
    for (int i = 1; i <= 10; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "bt_c%02d", i);
        LoadInitialADVBT(name);
    }

    AssetBundleListLoad();

    if (VELQMainSystem::assetBundleList) {
        for (const auto& entry : VELQMainSystem::assetBundleList->list) {
            std::vector<std::string>* list = nullptr;
            const std::string* suffix = nullptr;
            // Only these three categories are opened here; entries of other categories wait for
            // RegisterAssetBundleList.
            if (entry.category == "bg")
                list = &bundleName_BG, suffix = &addStrBG;
            else if (entry.category == "banner")
                list = &bundleName_BANNER, suffix = &addStrBANNER;
            else if (entry.category == "cg")
                list = &bundleName_CG, suffix = &addStrCG;
            if (!list || !ArchiveFiles::AcceptName(entry.fileName, "LoadInitialAssetBundle")) continue;
            BundlePtr bundle = ArchiveFiles::Open(GetAssetBundlePath(entry.fileName + *suffix));
            // The name joins its category only once the archive is open, so a failed open leaves
            // no trace in either registry.
            if (!bundle) continue;
            list->push_back(entry.fileName);
            Register(entry.fileName, bundle);
        }
    }
}

void MyAssetBundleManager::AssetBundleListLoad() {
    std::string name = kListArchive;
    bool builtIn = false;
    // From here on name is the key for registering, so an enciphered download is entered under its
    // enciphered name.
    if (auto found = ArchiveFiles::InCache(name)) {
        name = found->name;
    } else {
        Log::Info("AssetBundleListLoad : " + Encrypt_Decrypt::EncryptionString(name));
        builtIn = true;
    }
    Log::Info("AssetBundleListLoad : " + name);
    // An archive already open under the name (a second initial load without a
    // clear) is read again rather than refused as a second open.
    BundlePtr bundle = ArchiveFiles::Registered(name);
    if (!bundle)
        bundle = ArchiveFiles::Open(builtIn ? GetAssetBundlePath(name + addStrLIST) : fileManager()->FilePath(name));
    // Registered even if the open failed: Registered and CacheClear both pass over the empty
    // value, and ReadList logs the failure.
    Register(name, bundle);
    if (ReadList(bundle, name)) return;

    // A damaged download falls back on the built-in list.
    if (!builtIn) {
        Log::Error("AssetBundleListLoad : falling back on the built-in list");
        // A download under the plain name holds that name: open the copy itself.
        BundlePtr builtInBundle = name == kListArchive ? nullptr : ArchiveFiles::Registered(kListArchive);
        if (!builtInBundle)
            builtInBundle = ArchiveFiles::Open(GetAssetBundlePath(std::string(kListArchive) + addStrLIST));
        if (builtInBundle) Register(kListArchive, builtInBundle);
        if (ReadList(builtInBundle, kListArchive)) return;
    }
    // The loading scene expects a list: an empty one registers nothing.
    Log::Error("AssetBundleListLoad : no archive list could be read; no archive is registered");
    VELQMainSystem::assetBundleList = std::make_shared<VELQMainSystem::AssetBundleList>();
}

// Reads the download cache only and tries no built-in copy. With no cached list it ends without a
// value, and the caller has to test assetBundleList itself.
engine::Routine MyAssetBundleManager::AssetBundleListLoadAsync() {
    auto found = ArchiveFiles::InCache(kListArchive);
    if (!found) {
        Log::Info("AssetBundleListLoadAsync : " + Encrypt_Decrypt::EncryptionString(kListArchive));
        co_return;
    }
    Log::Info("AssetBundleListLoadAsync : " + found->name);
    auto bytes = engine::Files::ReadBytes(found->path);
    BundlePtr bundle;
    if (bytes) {
        auto request = engine::AssetBundle::LoadFromMemoryAsync(std::move(*bytes));
        co_await request;
        // If the file could not be read, bundle stays null and still goes through Register and
        // ReadList, which logs the error.
        bundle = request->assetBundle;
    }
    Register(found->name, bundle);
    ReadList(bundle, found->name);
    co_await engine::NextFrame{};
    co_yield VELQMainSystem::assetBundleList != nullptr;
}

// Opens one archive from the download cache, under its plain or enciphered name, and registers it
// under BundleName, the key the lookups use. With no cache copy nothing is registered and the
// routine yields false. The strings are taken by value because the routine outlives the loop that
// starts it.
engine::Routine MyAssetBundleManager::Load(std::string BundleName, std::string category) {
    (void)category;  // passed by the registration, not consulted
    Log::Info(BundleName);
    ++count;
    isDone = false;
    bool opened = false;
    if (auto found = ArchiveFiles::InCache(BundleName)) {
        auto request = engine::AssetBundle::LoadFromFileAsync(found->path);
        co_await request;
        BundlePtr bundle = request->assetBundle;
        // A name listed twice: the second open is refused, and the archive
        // that is already open must not be replaced by that empty result.
        if (!bundle && ArchiveFiles::Registered(BundleName)) bundle = ArchiveFiles::Registered(BundleName);
        Register(BundleName, bundle);
        Log::Info(BundleName);
        opened = IsOpen(bundle);
        co_await engine::NextFrame{};
    }
    // Comes after the last wait, so count covers the whole load. With three loads in flight it
    // falls from 3 to 0, and only the last one sets isDone.
    if (--count == 0) isDone = true;
    co_yield opened;
}

engine::Routine MyAssetBundleManager::RegisterAssetBundleList() {
    if (!VELQMainSystem::assetBundleList) co_await AssetBundleListLoadAsync();
    // Ends without yielding a value when no list could be read; true is yielded only after the
    // whole list has been walked.
    if (!VELQMainSystem::assetBundleList) co_return;
    auto list = VELQMainSystem::assetBundleList;  // held while the loop runs
    for (const auto& entry : list->list) {
        if (!ArchiveFiles::AcceptName(entry.fileName, "RegisterAssetBundleList")) continue;
        const std::string& c = entry.category;
        std::vector<std::string>* picture = c == "bg"       ? &bundleName_BG
                                            : c == "cg"     ? &bundleName_CG
                                            : c == "banner" ? &bundleName_BANNER
                                            : c == "ui"     ? &bundleName_UI
                                            : c == "adv_bt" ? &bundleName_ADVBT
                                                            : nullptr;
        // Picture archives are only named here and opened by their first lookup, so Load is not
        // started for them.
        if (picture) {
            picture->push_back(entry.fileName);
            continue;
        }
        std::vector<std::string>* sound = c == "bgm"     ? &bundleName_BGM
                                          : c == "se"    ? &bundleName_SE
                                          : c == "sysse" ? &bundleName_SYSSE
                                          : c == "voice" ? &bundleName_VOICE
                                                         : nullptr;
        // The name is listed before its archive is open; LookUpSound passes over it until Load has
        // registered it. An entry of unknown category joins no list but is still opened.
        if (sound) sound->push_back(entry.fileName);
        engine::RoutineScheduler::Start(Load(entry.fileName, entry.category), nullptr);
    }
    co_yield true;
}

// Unloads the listed archives, empties the category lists and runs the initial load again.
// Unloading has to come first, because a second open of an archive that is still open is refused.
// Manifest tables and sprite caches are left alone; cached sprites of an archive unloaded with its
// objects stop counting as live.
void MyAssetBundleManager::CacheClear() {
    for (const std::string& name : assetBundleNameList) {
        Log::Info(name);
        auto it = assetBundleDic.find(name);
        // A name listed twice is no longer found the second time, and an empty value from a failed
        // open has nothing to unload.
        if (it == assetBundleDic.end() || !it->second) continue;
        if (it->second->isLoaded()) {
            Log::Info(name + " : アンロード");
            it->second->Unload(true);
        }
        // Erasing is possible inside the loop because the loop walks the name list, not the
        // dictionary.
        assetBundleDic.erase(it);
    }
    assetBundleNameList.clear();
    for (auto* list : {&bundleName_CG, &bundleName_BG, &bundleName_BGM, &bundleName_VOICE, &bundleName_SE,
                       &bundleName_SYSSE, &bundleName_BANNER, &bundleName_ADVBT, &bundleName_UI})
        list->clear();
    LoadInitialArchives();
}

// The archives stay open: their entries in assetBundleDic are not touched, so the next lookup can
// decode from them again.
void MyAssetBundleManager::LoadedDataCacheClear() {
    for (auto* cache : {&assetBundleLoadedDataDic_BG, &assetBundleLoadedDataDic_CG, &assetBundleLoadedDataDic_BANNER,
                        &assetBundleLoadedDataDic_ADVBT, &assetBundleLoadedDataDic_UI})
        cache->clear();
    // Decoded pictures are shared pointers: dropping the cache frees those
    // that nothing else holds.
}

// The world reset between tests puts these back to their start-up values.
namespace {
// A static member added to the class has to be named here too, or its value carries over from one
// test to the next.
[[maybe_unused]] const bool kMyAssetBundleManagerStatics = engine::World::KeepStatics(
    "MyAssetBundleManager", MyAssetBundleManager::assetBundleDic, MyAssetBundleManager::assetBundleNameList,
    MyAssetBundleManager::bundleName_BG, MyAssetBundleManager::bundleName_CG, MyAssetBundleManager::bundleName_BANNER,
    MyAssetBundleManager::bundleName_UI, MyAssetBundleManager::bundleName_ADVBT, MyAssetBundleManager::bundleName_BGM,
    MyAssetBundleManager::bundleName_SE, MyAssetBundleManager::bundleName_SYSSE, MyAssetBundleManager::bundleName_VOICE,
    MyAssetBundleManager::assetBundleManifestDic_BG, MyAssetBundleManager::assetBundleManifestDic_CG,
    MyAssetBundleManager::assetBundleManifestDic_BANNER, MyAssetBundleManager::assetBundleManifestDic_UI,
    MyAssetBundleManager::assetBundleManifestDic_BGM, MyAssetBundleManager::assetBundleManifestDic_ADVBT,
    MyAssetBundleManager::assetBundleLoadedDataDic_BG, MyAssetBundleManager::assetBundleLoadedDataDic_CG,
    MyAssetBundleManager::assetBundleLoadedDataDic_BANNER, MyAssetBundleManager::assetBundleLoadedDataDic_UI,
    MyAssetBundleManager::assetBundleLoadedDataDic_ADVBT, MyAssetBundleManager::count, MyAssetBundleManager::isDone,
    MyAssetBundleManager::addStrBGM, MyAssetBundleManager::addStrBT, MyAssetBundleManager::addStrBG,
    MyAssetBundleManager::addStrCG, MyAssetBundleManager::addStrBANNER, MyAssetBundleManager::addStrLIST,
    MyAssetBundleManager::addStrUI, MyAssetBundleManager::addStrUISPRITEATLAS, MyAssetBundleManager::addStrADVBT);
}  // namespace
