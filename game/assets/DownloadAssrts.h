#pragma once
// The scene "DownloadAssets": checks that this application version is still
// accepted, asks the server which content files are new for the current
// language since the last complete download, asks the player about the
// total size, fetches the files one at a time into the download cache under
// their enciphered names, stores the new timestamp and hands over to
// "Loading".
//
// A file is streamed to a staging name beside its cache entry and moved over
// the entry only once it is complete (its announced length), so a cut
// connection never leaves a truncated file under a name the readers use. The
// files reach the disk off the frame; the timestamp that vouches for them is
// stored only once all of them have, so after a crash the next pass fetches
// the same list again.
// A body larger than its listed size is kept with a warning; one that does
// not announce its length is bounded by a ceiling.
// A file that stops moving or fails is asked for again from where it stopped
// (an HTTP range, when the server allows it), and so is a file a quit or a
// crash left half way, at the next start; after kAutoRestarts restarts
// in a row without a new byte the player is asked whether to go on, and NO
// goes back to the title.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundSync.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"
#include "engine/ui/Text.h"
#include "game/assets/DownloadGauge.h"
#include "game/assets/FileManager.h"

class DownloadAssrts : public engine::MonoBehaviour {
public:
    enum ByteType : int { MB = 0, KB = 1, Byte = 2 };

    static constexpr const char* kSceneName = "DownloadAssets";
    static constexpr int MaxDownloadNum = 1;
    // Frame-time seconds without a new byte before a file starts again.
    static constexpr float kStallSeconds = 20.0f;
    // Restarts of one file in a row before the player is asked.
    static constexpr int kAutoRestarts = 5;
    // Frame-time pause before a restart, so a failing store is not hammered.
    static constexpr float kRestartDelaySeconds = 1.0f;
    // Suffix of the staging file beside a cache entry while it downloads.
    static constexpr const char* kStagingSuffix = ".download";
    // Setting: the cloud store's host followed by "/" (the bucket follows it).
    static constexpr const char* kStorageHostKey = "content_storage_host";
    static constexpr const char* kDefaultStorageHost = "storage.content.example.com/";

    // Set by the scene builder.
    engine::Ref<engine::Text> text;
    engine::Ref<DownloadGauge> gaugeMaskScript;
    engine::Ref<engine::GameObject> loadingLayer;
    engine::Ref<engine::GameObject> downloadLayer;

    engine::Ref<FileManager> filemanager;
    int endCount = 0;
    int assetCount = 0;
    bool isLoadScene = false;
    uint64_t fileSize_total = 0;
    uint64_t downloaded_total = 0;
    std::vector<uint64_t> downloaded_bytes;
    ByteType byteType = MB;
    bool isDownload2ndOnly = false;
    std::chrono::steady_clock::time_point startTime;
    // Listed entries left out because their names could not be stored
    // safely (logged once each; the timestamp still advances).
    int refusedCount = 0;

    // Empties the download cache (the folder stays) and forgets every
    // per-language timestamp.
    static void DeleteDownloadAssets();
    static bool IsSelected2ndSeason();
    static bool IsDownloaded2ndAssets();

    engine::Routine SwitchSelectCharacter();
    engine::Routine APIAccess();
    engine::Routine StartGetObjectCoroutine(std::vector<engine::Routine> list);
    engine::Routine GetAssetsAsync(std::string url, std::string fileName, std::string saveFileName, int no);

    // --- the pieces of a pass -----------------------------------------------
    // "velq_timestamp" + the language suffix; "" for an unknown language.
    static std::string TimestampKey();
    static std::vector<std::string> TimestampKeys();
    // The form of "asset/get"; download2ndOnly tells whether this pass
    // fetches the second season for the first time.
    static engine::WWWForm AssetGetForm(bool* download2ndOnly);
    // The asset ID less a trailing "_android" (when longer than 7 characters).
    static std::string SaveFileName(const std::string& assetID);
    struct FileAddress {
        std::string bucketName;
        std::string fileName;
    };
    // The bucket and file name of a content address: what follows the
    // storage host marker, else what follows the address's host.
    static FileAddress SplitFileURL(const std::string& url);
    // The plain name a listed file is stored under ("" when it cannot be
    // stored safely: not a bare file name, or an address that is not http(s)).
    static std::string StoredName(const std::string& url, const std::string& fileName, const std::string& saveFileName);
    // Whether the enciphered name, with the suffixes a transfer adds, fits
    // the file system's name limit.
    static constexpr size_t kMaxFileNameBytes = 255;
    static bool CacheNameFits(const std::string& cacheName);
    // The largest body kept for a file listed with this size, when the reply
    // does not announce its length.
    static uint64_t SizeCeiling(uint64_t listed);
    // Whether the address's path holds a "." or ".." segment (the HTTP
    // client would resolve it and fetch another file).
    static bool HasDotSegment(const std::string& url);
    // The cache folder and what it holds, owner-only.
    static void RestrictCacheToOwner(const std::string& cacheFolder);
    // Removes staging files an interrupted pass left in the cache folder;
    // KeepResumable spares the parts a later request can continue (those
    // kept with the server's validator of the file).
    enum class Sweep { All, KeepResumable };
    static int SweepStagingFiles(const std::string& cacheFolder, Sweep sweep = Sweep::All);

    // Notes what a cache entry was stored from, so that a later pass of the
    // same list does not fetch it again.
    static void RecordStored(const std::string& cacheName, const std::string& url, uint64_t size,
                             const std::string& listTimestamp, const std::string& validator);

    // --- sizes ------------------------------------------------------------------
    static ByteType UnitOf(uint64_t totalBytes);
    static const char* UnitName(ByteType type);
    // The amount in the unit: two decimals for MB and KB, whole bytes for Byte.
    static std::string FormatAmount(uint64_t bytes, ByteType type);
    // "<percent>% <received> MB / <total> MB"; 0 % for a total of 0.
    static std::string ProgressText(uint64_t received, uint64_t total, ByteType type);
    // received / total, within 0 to 1 (0 for a total of 0).
    static float Fraction(uint64_t received, uint64_t total);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Every accepted file is in: the timestamp (or the season mark), then "Loading".
    void FinishPass();
    // Yields true when the player chose to go on.
    engine::Routine AskToContinue();
    void LogRestart(char type, const std::string& saveFileName, const std::string& fileName, const std::string& url,
                    const std::string& error, long responseCode);

    std::vector<uint64_t> listed_bytes_;  // listed size of each scheduled file
    std::unique_ptr<engine::BackgroundSync> stored_;  // the files of this pass, on their way to the disk
    std::string listTimestamp_;  // the list's timestamp, stored when every file is in
};
