// Picture and sound lookups by category over the registered archives.
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteLoader.h"
#include "game/assets/ArchiveFiles.h"
#include "game/assets/FileManager.h"
#include "game/assets/MyAssetBundleManager.h"

using engine::Log;
using M = MyAssetBundleManager;

namespace {

// A closed archive or an unknown name gives nullptr before a load is tried. GetAssetBundleADVBT
// relies on this when OpenStoryButtons hands it nullptr.
engine::SpritePtr SpriteFrom(const M::BundlePtr& bundle, const std::string& name) {
    if (!M::IsOpen(bundle) || !bundle->Contains(name)) return nullptr;
    return engine::LoadSprite(*bundle, name);  // a damaged picture is logged and gives nullptr
}

engine::AudioClipPtr ClipFrom(const M::BundlePtr& bundle, const std::string& name) {
    if (!M::IsOpen(bundle) || !bundle->Contains(name)) return nullptr;
    auto bytes = bundle->LoadBytes(name);
    if (!bytes) return nullptr;
    return engine::AudioClip::LoadFromMemory(*bytes, name);
}

// Holds what sets one picture category apart in LookUpPicture and OpenArchiveOf. The pointers lead
// to the static tables of MyAssetBundleManager, so names registered later are seen and cache
// writes are shared. The kinds are filled by position: a field added or moved here has to be
// matched in each initializer list.
struct PictureKind {
    std::vector<std::string>* list;
    M::ManifestTable* manifest;
    M::SpriteCache* cache;
    const std::string* suffix;
    bool languageFilter;
    bool onClearingList;  // "bg" and "cg" archives are unloaded by CacheClear
    bool probe;  // archives without a manifest entry are searched directly
    bool iosFallback;  // "ui": a second built-in name
    bool trace;  // "bg" writes a trace line per step
};

void Trace(const PictureKind& kind, const char* line) {
    if (kind.trace) Log::Info(line);
}

// An entry with a null sprite, or one whose archive was unloaded with its objects, counts as a
// miss, so the lookup runs again.
engine::SpritePtr Cached(const M::SpriteCache& cache, const std::string& name) {
    auto it = cache.find(name);
    return it != cache.end() && it->second.IsLive() ? it->second.sprite : nullptr;
}

// Answers from the category's cache, else walks the archives in list order. The first archive
// whose manifest entry lists the name settles the answer, even if that is nullptr; an entry
// without the name rules its archive out unopened. An archive with no entry is searched only if
// the kind probes, and a miss there moves on. Say "bg" has a with a manifest listing x, and b with
// none: a lookup of y skips a and probes b.
engine::SpritePtr LookUpPicture(const PictureKind& kind, const std::string& filename) {
    Log::Info("filename = " + filename);
    if (auto sprite = Cached(*kind.cache, filename)) {
        Trace(kind, "sprite != null");
        return sprite;
    }
    for (const std::string& archive : *kind.list) {
        if (kind.languageFilter && M::IsOtherLanguage(archive)) continue;
        auto entry = kind.manifest->find(archive);
        if (entry != kind.manifest->end()) {
            const auto& names = entry->second;
            if (std::find(names.begin(), names.end(), filename) == names.end()) continue;
            if (auto open = ArchiveFiles::Registered(archive)) {
                Trace(kind, "ab != null");
                return SpriteFrom(open, filename);  // the cache is not written on this path
            }
            Trace(kind, "myLoadedAssetBundle == null");
            M::BundlePtr bundle;
            if (auto found = ArchiveFiles::InCache(archive))
                bundle = ArchiveFiles::Open(found->path);
            else
                bundle = ArchiveFiles::Open(M::GetAssetBundlePath(archive + *kind.suffix));
            // For archive "menu" this tries "menu_ios_com". The step also runs when a cache copy
            // was found but did not open.
            if (!bundle && kind.iosFallback) bundle = ArchiveFiles::Open(M::GetAssetBundlePath(archive + "_ios_com"));
            if (!bundle) {
                Log::Warning("MyAssetBundleManager: archive " + archive + " listing " + filename + " cannot be opened");
                return nullptr;
            }
            engine::SpritePtr sprite = SpriteFrom(bundle, filename);
            // An archive opened here for a kind without this flag is not listed, so CacheClear
            // leaves it open and the next lookup gets it from Registered.
            if (kind.onClearingList) M::assetBundleNameList.push_back(archive);
            // Registered even if the picture failed to load, so that the next lookup finds the
            // archive open instead of opening it a second time. A null sprite in the cache does no
            // harm, as Cached treats it as a miss.
            M::assetBundleDic[archive] = bundle;
            (*kind.cache)[filename] = {sprite, bundle};
            return sprite;
        }
        if (!kind.probe) continue;
        M::BundlePtr bundle = ArchiveFiles::Registered(archive);
        if (!bundle) {
            // Probing opens copies from the download cache only; no built-in path is tried for an
            // archive without a manifest entry.
            auto found = ArchiveFiles::InCache(archive);
            if (!found) continue;
            bundle = ArchiveFiles::Open(found->path);
            if (!bundle) continue;
            // The archive stays registered even if it lacks the picture, so later probes reuse it,
            // and the listed name lets CacheClear unload it.
            M::assetBundleNameList.push_back(archive);
            M::assetBundleDic[archive] = bundle;
        }
        if (auto sprite = SpriteFrom(bundle, filename)) {
            Trace(kind, "sprite != null");
            (*kind.cache)[filename] = {sprite, bundle};
            return sprite;
        }
    }
    Trace(kind, "sprite == null");
    return nullptr;
}

// The story-button walk: once an archive had no cache copy, every later
// archive that is not open comes from its built-in copy.
M::BundlePtr OpenStoryButtons(const std::string& archive, bool& builtInOnly) {
    if (auto open = ArchiveFiles::Registered(archive)) return open;
    M::BundlePtr bundle;
    std::optional<ArchiveFiles::Found> found;
    // Take a and c in the cache, b not, and none of them open: a comes from the cache, b sets the
    // flag, and c is then opened by its built-in name although a cache copy exists. From b on,
    // found stays empty for the rest of the caller's walk.
    if (!builtInOnly) found = ArchiveFiles::InCache(archive);
    if (!found) builtInOnly = true;
    bundle = ArchiveFiles::Open(found ? found->path : M::GetAssetBundlePath(archive + M::addStrADVBT));
    if (!bundle) return nullptr;
    M::assetBundleNameList.push_back(archive);
    M::assetBundleDic[archive] = bundle;
    return bundle;
}

// Searches only archives that are already open and opens none itself. The name is cut down by
// NameOf and Stem before the search. An archive that is not open, lacks the name or gives no clip
// is passed over, so the earliest one in the list with a usable clip wins.
engine::AudioClipPtr LookUpSound(const std::vector<std::string>& list, const std::string& filename, bool logNames) {
    std::string asset = engine::Files::Stem(FileManager::NameOf(filename));
    for (const std::string& archive : list) {
        if (logNames) Log::Info(archive);
        if (auto clip = ClipFrom(ArchiveFiles::Registered(archive), asset)) return clip;
    }
    return nullptr;
}

// The archive already open that the lookup would take the picture from;
// null when it would open one first (a decode ahead opens nothing).
M::BundlePtr OpenArchiveOf(const PictureKind& kind, const std::string& filename) {
    // Keep the order and the language and manifest tests in step with LookUpPicture, or the decode
    // may start in another archive than the lookup reads.
    for (const std::string& archive : *kind.list) {
        if (kind.languageFilter && M::IsOtherLanguage(archive)) continue;
        M::BundlePtr open = ArchiveFiles::Registered(archive);
        if (!M::IsOpen(open)) open = nullptr;
        auto entry = kind.manifest->find(archive);
        if (entry != kind.manifest->end()) {
            const auto& names = entry->second;
            // Returns even when open is null: the lookup stops at this archive too, so a later
            // open one must not stand in for it.
            if (std::find(names.begin(), names.end(), filename) != names.end()) return open;
            continue;
        }
        if (kind.probe && open && open->Contains(filename)) return open;
    }
    return nullptr;
}

bool DecodeAheadOf(const PictureKind& kind, const std::string& filename) {
    if (Cached(*kind.cache, filename)) return true;
    M::BundlePtr bundle = OpenArchiveOf(kind, filename);
    return bundle && engine::DecodeAhead(*bundle, filename);
}

PictureKind KindCG() {
    return {&M::bundleName_CG,
            &M::assetBundleManifestDic_CG,
            &M::assetBundleLoadedDataDic_CG,
            &M::addStrCG,
            true,
            true,
            true,
            false,
            false};
}

// No language filter here, unlike "cg": a background archive ending in "_en" is searched in every
// language.
PictureKind KindBG() {
    return {&M::bundleName_BG,
            &M::assetBundleManifestDic_BG,
            &M::assetBundleLoadedDataDic_BG,
            &M::addStrBG,
            false,
            true,
            true,
            false,
            true};
}

}  // namespace

engine::SpritePtr MyAssetBundleManager::GetAssetBundleCG(const std::string& filename) {
    if (filename == "ev") return nullptr;  // the scripts' word for no picture
    return LookUpPicture(KindCG(), filename);
}

engine::SpritePtr MyAssetBundleManager::GetAssetBundleBG(const std::string& filename) {
    return LookUpPicture(KindBG(), filename);
}

bool MyAssetBundleManager::DecodeAheadCG(const std::string& filename) {
    return filename != "ev" && DecodeAheadOf(KindCG(), filename);
}

bool MyAssetBundleManager::DecodeAheadBG(const std::string& filename) { return DecodeAheadOf(KindBG(), filename); }

// Banners are not probed: an archive without an entry in the banner manifest table is passed over,
// so the manifests have to be loaded before the first lookup.
engine::SpritePtr MyAssetBundleManager::GetAssetBundleBANNER(const std::string& filename) {
    return LookUpPicture({&bundleName_BANNER, &assetBundleManifestDic_BANNER, &assetBundleLoadedDataDic_BANNER,
                          &addStrBANNER, true, false, false, false, false},
                         filename);
}

engine::SpritePtr MyAssetBundleManager::GetAssetBundleUI(const std::string& filename) {
    return LookUpPicture({&bundleName_UI, &assetBundleManifestDic_UI, &assetBundleLoadedDataDic_UI, &addStrUI, true,
                          false, false, true, false},
                         filename);
}

// No manifest is consulted: archives are opened one after another until one holds the name, and
// those opened on the way stay registered. The name is searched as given, whereas
// GetAssetBundleADVBTAsync searches for its Stem.
engine::SpritePtr MyAssetBundleManager::GetAssetBundleADVBT(const std::string& filename) {
    Log::Info("filename = " + filename);
    if (auto sprite = Cached(assetBundleLoadedDataDic_ADVBT, filename)) return sprite;
    bool builtInOnly = false;
    for (const std::string& archive : bundleName_ADVBT) {
        BundlePtr bundle = OpenStoryButtons(archive, builtInOnly);
        if (auto sprite = SpriteFrom(bundle, filename)) {
            assetBundleLoadedDataDic_ADVBT[filename] = {sprite, bundle};
            return sprite;
        }
    }
    return nullptr;
}

// The walk of GetAssetBundleADVBT, with a wait of one frame for each open archive searched.
// Parameters are taken by value because the routine can outlive the caller's strings.
engine::Routine MyAssetBundleManager::GetAssetBundleADVBTAsync(std::string filename,
                                                               std::shared_ptr<engine::SpritePtr> answer) {
    Log::Info("filename = " + filename);
    engine::SpritePtr found = Cached(assetBundleLoadedDataDic_ADVBT, filename);
    if (!found) {
        std::string asset = engine::Files::Stem(filename);
        bool builtInOnly = false;
        std::vector<std::string> archives = bundleName_ADVBT;  // the list may change while this waits
        for (const std::string& archive : archives) {
            BundlePtr bundle = OpenStoryButtons(archive, builtInOnly);
            if (!IsOpen(bundle)) continue;
            co_await engine::NextFrame{};  // the asset load completes in the next frame
            // The archive may have been unloaded during the wait, so SpriteFrom tests again that
            // it is open. The cache key stays the full filename, as in the check at the top.
            if (auto sprite = SpriteFrom(bundle, asset)) {
                assetBundleLoadedDataDic_ADVBT[filename] = {sprite, bundle};
                found = sprite;
                break;
            }
        }
    }
    if (answer) *answer = found;
    co_yield found != nullptr;
}

namespace {
// The list comes as a pointer to a static member, which outlives the routine; a pointer to a local
// list would dangle. The search waits for nothing, so the answer is written before the first
// yield.
engine::Routine SoundRoutine(const std::vector<std::string>* list, std::string filename,
                             std::shared_ptr<engine::AudioClipPtr> answer, bool logNames) {
    engine::AudioClipPtr clip = LookUpSound(*list, filename, logNames);
    if (answer) *answer = clip;
    co_yield clip != nullptr;
}
}  // namespace

engine::Routine MyAssetBundleManager::GetAssetBundleBGMAsync(std::string filename,
                                                             std::shared_ptr<engine::AudioClipPtr> answer) {
    return SoundRoutine(&bundleName_BGM, std::move(filename), std::move(answer), true);
}
engine::Routine MyAssetBundleManager::GetAssetBundleSEAsync(std::string filename,
                                                            std::shared_ptr<engine::AudioClipPtr> answer) {
    return SoundRoutine(&bundleName_SE, std::move(filename), std::move(answer), false);
}
engine::Routine MyAssetBundleManager::GetAssetBundleSysSEAsync(std::string filename,
                                                               std::shared_ptr<engine::AudioClipPtr> answer) {
    return SoundRoutine(&bundleName_SYSSE, std::move(filename), std::move(answer), false);
}
engine::Routine MyAssetBundleManager::GetAssetBundleVOICEAsync(std::string filename,
                                                               std::shared_ptr<engine::AudioClipPtr> answer) {
    return SoundRoutine(&bundleName_VOICE, std::move(filename), std::move(answer), false);
}

// Answers at once from what is open now: while Load is still opening a sound archive, its clips
// are not found.
engine::AudioClipPtr MyAssetBundleManager::GetAssetBundleBGM(const std::string& filename) {
    return LookUpSound(bundleName_BGM, filename, false);
}
engine::AudioClipPtr MyAssetBundleManager::GetAssetBundleSE(const std::string& filename) {
    return LookUpSound(bundleName_SE, filename, false);
}
engine::AudioClipPtr MyAssetBundleManager::GetAssetBundleSysSE(const std::string& filename) {
    return LookUpSound(bundleName_SYSSE, filename, false);
}
engine::AudioClipPtr MyAssetBundleManager::GetAssetBundleVOICE(const std::string& filename) {
    return LookUpSound(bundleName_VOICE, filename, false);
}
