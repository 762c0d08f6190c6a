#pragma once
// The registry of the game's asset archives: which archives exist (the list
// archive), their categories, which are open, the manifests that say which
// pictures an archive holds, and the lookups that turn a picture or sound
// name into a sprite or clip. Static members only; main thread only.
//
// Archives come from the download cache (plain name, then enciphered name)
// or as built-in copies (name + the category's suffix, see
// GetAssetBundlePath). Sound archives open at registration; picture archives
// open at their first lookup and stay open until CacheClear.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/data/AssetBundle.h"
#include "engine/gfx/Sprite.h"

class FileManager;

class MyAssetBundleManager {
public:
    using BundlePtr = std::shared_ptr<engine::AssetBundle>;
    // A cached sprite with the archive it came from: once that archive is
    // unloaded with its objects, the entry no longer counts as a sprite.
    struct LoadedSprite {
        engine::SpritePtr sprite;
        BundlePtr bundle;
        bool IsLive() const;
    };
    using SpriteCache = std::map<std::string, LoadedSprite>;
    using ManifestTable = std::map<std::string, std::vector<std::string>>;

    static constexpr const char* kListArchive = "assetbundlelist";
    static constexpr const char* kListAsset = "AssetBundleList";

    MyAssetBundleManager() = delete;

    // --- registry state ---------------------------------------------------
    static inline std::map<std::string, BundlePtr> assetBundleDic;  // a value may be empty (failed open)
    static inline std::vector<std::string> assetBundleNameList;  // what CacheClear unloads
    static inline std::vector<std::string> bundleName_BG, bundleName_CG, bundleName_BANNER, bundleName_UI,
        bundleName_ADVBT, bundleName_BGM, bundleName_SE, bundleName_SYSSE, bundleName_VOICE;
    static inline ManifestTable assetBundleManifestDic_BG, assetBundleManifestDic_CG, assetBundleManifestDic_BANNER,
        assetBundleManifestDic_UI, assetBundleManifestDic_BGM, assetBundleManifestDic_ADVBT;
    static inline SpriteCache assetBundleLoadedDataDic_BG, assetBundleLoadedDataDic_CG, assetBundleLoadedDataDic_BANNER,
        assetBundleLoadedDataDic_UI, assetBundleLoadedDataDic_ADVBT;
    static inline int count = 0;  // Load routines in flight
    static inline bool isDone = true;  // false while count > 0
    static inline std::string addStrBGM, addStrBT, addStrBG, addStrCG, addStrBANNER, addStrLIST, addStrUI,
        addStrUISPRITEATLAS, addStrADVBT;

    static FileManager* fileManager();

    // --- archives -----------------------------------------------------------
    static void LoadInitialAssetBundle();
    // The initial load without its manifest reads (steps 1 to 5).
    static void LoadInitialArchives();
    static void AddSTRInit();
    static void LoadInitialADVBT(const std::string& name);
    static void AssetBundleListLoad();
    static engine::Routine AssetBundleListLoadAsync();
    static engine::Routine Load(std::string BundleName, std::string category);
    // data folder + "/AssetBundles/" + name when that file exists, else the
    // built-in archive folder + "/" + name. "" for a name that would leave it.
    static std::string GetAssetBundlePath(const std::string& fileName);
    static std::string BuiltInArchiveFolder();
    // The loading scene's registration of the list: picture names into their
    // category lists, sound (and unknown) archives opened by Load, all started
    // in this frame. Reads the list from the cache first when none is held.
    static engine::Routine RegisterAssetBundleList();
    // Repeats the initial load but leaves the manifests to the caller, the
    // loading pass, which reads every manifest right after: once per pass.
    static void CacheClear();
    static void LoadedDataCacheClear();

    // --- manifests ----------------------------------------------------------
    static void BG_AssetBundleManifestLoad();
    static void CG_AssetBundleManifestLoad();
    static void BANNER_AssetBundleManifestLoad();
    static void UI_AssetBundleManifestLoad();
    static engine::Routine BG_AssetBundleManifestLoadAsync();
    static engine::Routine CG_AssetBundleManifestLoadAsync();
    static engine::Routine BANNER_AssetBundleManifestLoadAsync();
    static engine::Routine UI_AssetBundleManifestLoadAsync();
    static engine::Routine BGM_AssetBundleManifestLoadAsync();
    static engine::Routine ADVBT_AssetBundleManifestLoadAsync();
    // Bare asset names of one manifest text, in line order.
    static std::vector<std::string> ParseManifestText(const std::string& text, bool removeQuotes);

    // --- lookups (bare names, exact case) -------------------------------------
    static engine::SpritePtr GetAssetBundleBG(const std::string& filename);
    // Starts decoding what GetAssetBundleBG / GetAssetBundleCG would return,
    // off the frame, when an open archive holds it; true when one does (or
    // it is cached already).
    static bool DecodeAheadBG(const std::string& filename);
    static bool DecodeAheadCG(const std::string& filename);
    static engine::SpritePtr GetAssetBundleCG(const std::string& filename);
    static engine::SpritePtr GetAssetBundleBANNER(const std::string& filename);
    static engine::SpritePtr GetAssetBundleUI(const std::string& filename);
    static engine::SpritePtr GetAssetBundleADVBT(const std::string& filename);
    // Routines: the answer is written to *answer; the last value is whether one was found.
    static engine::Routine GetAssetBundleADVBTAsync(std::string filename, std::shared_ptr<engine::SpritePtr> answer);
    static engine::Routine GetAssetBundleBGMAsync(std::string filename, std::shared_ptr<engine::AudioClipPtr> answer);
    static engine::Routine GetAssetBundleSEAsync(std::string filename, std::shared_ptr<engine::AudioClipPtr> answer);
    static engine::Routine GetAssetBundleSysSEAsync(std::string filename, std::shared_ptr<engine::AudioClipPtr> answer);
    static engine::Routine GetAssetBundleVOICEAsync(std::string filename, std::shared_ptr<engine::AudioClipPtr> answer);
    static engine::AudioClipPtr GetAssetBundleBGM(const std::string& filename);
    static engine::AudioClipPtr GetAssetBundleSE(const std::string& filename);
    static engine::AudioClipPtr GetAssetBundleSysSE(const std::string& filename);
    static engine::AudioClipPtr GetAssetBundleVOICE(const std::string& filename);

    // True when the archive name ends in a language suffix ("_en") other than
    // the current language's.
    static bool IsOtherLanguage(const std::string& bundleName);
    static bool IsOpen(const BundlePtr& bundle) { return bundle && bundle->isLoaded(); }
};
