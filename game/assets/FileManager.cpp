/*
 * Resolves asset addresses to local paths, writes and deletes cache files, and holds the shared
 * dialog, sprites and templates. Both kinds of lookup cut the address to a bare name and refuse
 * one that could leave its folder. Downloaded files are then sought through one index over the
 * data folder, development files through one index per kind folder. Cache writes and deletions go
 * through the same data index, so later lookups see them. A returned path need not exist;
 * FileExists() does the disk check.
 */
#include "game/assets/FileManager.h"

#include "engine/app/World.h"
#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Assert.h"

#if __has_include("game/core/MyDialog.h")
#include "game/core/MyDialog.h"
// Without this macro Start() still builds the dialog object but leaves myDialog alone.
#define VELQ_HAS_MY_DIALOG 1
#endif

#include "game/assets/FolderIndex.h"

namespace {

engine::Ref<FileManager>& TheInstance() {
    static engine::Ref<FileManager> instance;
    return instance;
}

// The root is set on each call: the same path leaves the index as it is, a changed data path makes
// the next lookup list the new tree.
FolderIndex& DataIndex() {
    static FolderIndex index;
    index.SetRoot(engine::Paths::PersistentDataPath());
    // Only this store and the download write the download cache; the data
    // folder itself also holds the settings database, which its library writes.
    engine::FolderListings::IndexTree(index.root() + "/" + FileManager::kCacheFolder);
    return index;
}

// Each folder gets its own index on first use. Map entries stay in place when others are added, so
// the returned reference remains valid.
FolderIndex& DevelopmentIndex(const std::string& folder) {
    static std::map<std::string, FolderIndex> indexes;
    auto it = indexes.find(folder);
    if (it == indexes.end()) it = indexes.emplace(folder, FolderIndex(folder)).first;
    return it->second;
}

// The name of a lookup, or "" (logged) when it would leave its folder.
std::string CheckedName(const std::string& url, const char* what) {
    // Only the last part is judged: "a/../b.png" passes as "b.png", while "a/.." and "a/" are
    // refused.
    std::string name = FileManager::NameOf(url);
    if (!FileManager::IsSafeFileName(name)) {
        engine::Log::Warning(std::string("FileManager.") + what + ": refused file name \"" + url + "\"");
        return "";
    }
    return name;
}

}  // namespace

FileManager* FileManager::Existing() { return TheInstance().get(); }

FileManager* FileManager::Instance() {
    auto& instance = TheInstance();
    if (!instance) {
        engine::GameObject* obj = engine::GameObject::Create("FileManager");
        instance = obj->AddComponent<FileManager>();
        engine::DontDestroyOnLoad(obj);
    }
    Assert::NonNull(instance.get());
    return instance.get();
}

// Tries in turn the dialog already held, an existing MyDialog, and a new object from the template.
// When the template is missing or builds nothing, dialog stays null and the store works on without
// it.
void FileManager::Start() {
    if (dialog) return;
#ifdef VELQ_HAS_MY_DIALOG
    // A store made again later keeps the one common dialog rather than building a second.
    if (MyDialog* existing = myDialog ? myDialog.get() : MyDialog::Instance()) {
        dialog = existing->gameObject();
        myDialog = existing;
        return;
    }
#endif
    const engine::Template* templ = engine::Resources::LoadTemplate(kDialogTemplate);
    if (!templ) {
        engine::Log::Warning(std::string("FileManager: no object template ") + kDialogTemplate +
                             "; the common dialog is not available");
        return;
    }
    engine::GameObject* obj = engine::Instantiate(*templ);
    if (!obj) {
        engine::Log::Warning(std::string("FileManager: the template ") + kDialogTemplate + " built nothing");
        return;
    }
    obj->name = "Dialog";
    obj->transform()->anchoredPosition = {0, 0};
    obj->transform()->localPosition = {0, 0, 0};
    engine::DontDestroyOnLoad(obj);
    dialog = obj;
#ifdef VELQ_HAS_MY_DIALOG
    myDialog = obj->GetComponent<MyDialog>();
#endif
}

// Latches the gate that PreLoadData() waits on; clearing skip later does not close it again.
void FileManager::Update() {
    if (ADVManagerStatics::skip) preload = true;
}

// Null sprites are passed over, and a later sprite of the same name replaces the earlier one.
void FileManager::AddSpriteDic(const std::vector<engine::SpritePtr>& sprites) {
    for (const auto& sprite : sprites)
        if (sprite) spriteDic[sprite->name] = sprite;
}

void FileManager::InitSpriteDic() { spriteDic.clear(); }

// path is taken by value because the routine runs on over later frames, when the caller's string
// may be gone.
engine::Routine FileManager::PreLoadData(std::string path) {
    while (!preload) co_await engine::NextFrame{};
    resReq = engine::Resources::LoadAsync(path);
    // A second routine may overwrite resReq during the wait; the local copy keeps this one on its
    // own request.
    auto request = resReq;
    while (!request->isDone) co_await engine::NextFrame{};
    objlist.push_back(request->templ);
}

std::string FileManager::NameOf(const std::string& url) {
    auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

bool FileManager::IsSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the string
    // would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// With x.png in the cache folder, "a/x.png" gives "<data>/Cache/x.png"; with no hit below the root
// it gives "<data>/x.png", whether or not that file exists.
std::string FileManager::FilePath(const std::string& url) {
    std::string name = CheckedName(url, "FilePath");
    if (name.empty()) return "";
    FolderIndex& index = DataIndex();
    if (auto hit = index.FindBelow(name)) return *hit;
    return index.root() + "/" + name;
}

bool FileManager::FileExists(const std::string& url) {
    std::string path = FilePath(url);
    return !path.empty() && engine::Files::IsFile(path);
}

std::string FileManager::DevelopmentTreePath() {
    std::string base = installDataPath.empty() ? engine::Paths::InstallPath() : installDataPath;
    return base + "/../ExternalResources";
}

// Shared by the kinds other than bgm. Without a folder for the kind, the result is a plain path in
// the data folder, with no search there.
std::string FileManager::DevelopmentLookup(const std::string& kind, const std::string& url, bool chara, bool characsv) {
    std::string name = CheckedName(url, (kind + "FilePath").c_str());
    if (name.empty()) return "";
    std::string folder = DevelopmentTreePath() + "/" + kind;
    if (!engine::Files::IsDirectory(folder)) return engine::Paths::PersistentDataPath() + "/" + name;
    bool hasExtension = !engine::Files::Extension(name).empty();
    std::vector<std::string> trials{name};
    if (chara && !hasExtension) trials = {name + ".png", name + ".jpg", name + ".jpeg"};
    if (characsv && !hasExtension) trials = {name + ".csv"};
    // Folder order outranks extension order: for "hero", "a/hero.jpg" wins over "b/hero.png", and
    // .png comes first only within one folder.
    if (auto hit = DevelopmentIndex(folder).FindBelow(trials)) {
        if ((chara || characsv) && hasExtension) engine::Log::Info(*hit);
        return *hit;
    }
    // FindBelow() leaves out the kind folder itself, so a file lying directly in it is reached
    // here, by its exact name and with no extension added.
    return folder + "/" + name;
}

std::string FileManager::ScenarioFilePath(const std::string& url) {
    return DevelopmentLookup("scenario", url, false, false);
}
std::string FileManager::VoiceFilePath(const std::string& url) { return DevelopmentLookup("voice", url, false, false); }
std::string FileManager::BGFilePath(const std::string& url) { return DevelopmentLookup("bg", url, false, false); }
std::string FileManager::CGFilePath(const std::string& url) { return DevelopmentLookup("cg", url, false, false); }
std::string FileManager::CharaFilePath(const std::string& url) { return DevelopmentLookup("chara", url, true, false); }
std::string FileManager::CharaCSVFilePath(const std::string& url) {
    return DevelopmentLookup("characsv", url, false, true);
}
std::string FileManager::SeFilePath(const std::string& url) { return DevelopmentLookup("se", url, false, false); }

std::string FileManager::BGMFilePath(const std::string& url) {
    std::string name = CheckedName(url, "BGMFilePath");
    if (name.empty()) return "";
    std::string folder = DevelopmentTreePath() + "/bgm";
    if (engine::Files::IsDirectory(folder)) {
        FolderIndex& index = DevelopmentIndex(folder);
        if (auto hit = index.FindBelow(name)) return *hit;
        // The root is checked on disk here, unlike in DevelopmentLookup(), because an unproven
        // path would keep the downloaded copy from being tried.
        if (index.InRoot(name)) return folder + "/" + name;
    }
    return FilePath(url);  // music falls back to the downloaded copy
}

std::string FileManager::CacheFolderPath() const { return engine::Paths::PersistentDataPath() + "/" + kCacheFolder; }

bool FileManager::WriteCacheFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!IsSafeFileName(name)) {
        engine::Log::Warning("FileManager.WriteCacheFile: refused file name \"" + name + "\"");
        return false;
    }
    std::string path = CacheFolderPath() + "/" + name;
    if (!engine::Files::WriteBytes(path, bytes)) return false;
    // An indexed hit that still exists is returned without looking for changed folders, so an
    // unreported write could leave a copy in a later folder being found instead.
    DataIndex().Added(path);
    return true;
}

// False also means that there was nothing to delete; the index drops the name only once the file
// is gone.
bool FileManager::DeleteCacheFile(const std::string& name) {
    if (!IsSafeFileName(name)) {
        engine::Log::Warning("FileManager.DeleteCacheFile: refused file name \"" + name + "\"");
        return false;
    }
    std::string path = CacheFolderPath() + "/" + name;
    if (!engine::Files::Exists(path)) return false;
    bool removed = engine::Files::Remove(path);
    if (removed) DataIndex().Removed(path);
    return removed;
}

bool FileManager::DeleteCache() {
    bool removed = engine::Files::RemoveAll(CacheFolderPath());
    // Done even when removal fails, since part of the folder may already be deleted.
    DataIndex().Invalidate();
    return removed;
}

void FileManager::RefreshFileIndex() { DataIndex().Invalidate(); }

// The world reset between tests puts these back to their start-up values.
namespace {
// Static members have to be listed here to be reset; the function-local indexes are not covered.
[[maybe_unused]] const bool kFileManagerStatics = engine::World::KeepStatics(
    "FileManager", FileManager::myDialog, FileManager::spriteDic, FileManager::objlist, FileManager::installDataPath);
}  // namespace
