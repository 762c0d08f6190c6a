/*
 * Runs one pass that brings listed assets into the cache folder. Start prepares the folder;
 * APIAccess requests the list, drops refused and already stored rows and asks about the size;
 * StartGetObjectCoroutine then starts one GetAssetsAsync per remaining row, at most MaxDownloadNum
 * at a time. The transfers report through downloaded_bytes and endCount, which Update reads to
 * show progress and to call FinishPass once the files are stored and synced. The list timestamp is
 * saved only in FinishPass, so a pass left half way asks with the old one again, and the stored
 * records spare finished files a second fetch.
 */
#include "game/assets/DownloadAssrts.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/assets/Encrypt_Decrypt.h"
#include "game/core/ApplicationManager.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace {

constexpr const char* kLoadingScene = "Loading";
constexpr const char* kSelectCharacterScene = "SelectCharacter";
constexpr const char* kTitleScene = "Title";
constexpr const char* kPlatform = "android";
constexpr const char* kAndroidSuffix = "_android";

std::string EtcText(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

const auto& Etc() { return SystemTextManager::systemTextJson.etc; }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// What each cache entry was stored from, so a pass of the same list that
// was left half way does not fetch it again.
constexpr const char* kStoredRecordsKey = "velq_download_stored";

// The default size of -1 marks a record that was not filled in; AlreadyStored rejects it and the
// file is fetched.
struct StoredFile {
    std::string url;
    long long size = -1;
    std::string list;  // the timestamp of the list it was stored for
    std::string validator;
};
VELQ_JSON_FIELDS(StoredFile, url, size, list, validator)

using StoredFiles = std::map<std::string, StoredFile>;  // by cache name

// Records that do not parse or do not fit the type count as none. That costs a repeated download,
// but does not let a file be skipped by mistake.
StoredFiles ReadStoredFiles() {
    StoredFiles out;
    auto json = engine::ParseJson(engine::PlayerPrefs::GetString(kStoredRecordsKey, "{}"), "download records");
    if (!json || !engine::Json::Read(*json, out)) return {};
    return out;
}

// Whether the cache entry holds what a pass of this same list stored from
// this address: its size matches the listed one or, for a row listed
// without a size, the store gave a validator for it.
bool AlreadyStored(const StoredFiles& records, const std::string& cacheName, const std::string& url, uint64_t listed,
                   const std::string& listTimestamp) {
    const auto it = records.find(cacheName);
    if (it == records.end() || it->second.size < 0) return false;
    const StoredFile& record = it->second;
    // The file on disk is measured as well, since a record in the preferences can outlive the file
    // it describes.
    const auto size = engine::Files::Size(FileManager::Instance()->CacheFolderPath() + "/" + cacheName);
    const auto recorded = static_cast<uint64_t>(record.size);
    // Bound to this very list: a new version of the same size is fetched.
    if (!size || *size != recorded || record.url != url || record.list != listTimestamp) return false;
    // Without a listed size only the store's validator vouches for the copy.
    return listed > 0 ? listed == recorded : !record.validator.empty();
}

void LoadScene(const char* name) {
    if (!engine::SceneManager::LoadSceneAsync(name))
        engine::Log::Error(std::string("DownloadAssrts: no scene ") + name);
}

}  // namespace

// --- settings keys and the list request -----------------------------------------

std::string DownloadAssrts::TimestampKey() {
    // An empty suffix gives an empty key, which the users of this method take as "no timestamp":
    // AssetGetForm sends none and FinishPass saves none.
    const std::string suffix = Config::GetLanguage();
    return suffix.empty() ? "" : "velq_timestamp" + suffix;
}

std::vector<std::string> DownloadAssrts::TimestampKeys() {
    std::vector<std::string> keys;
    // The loop includes Config::Italian, which therefore has to stay the highest language value,
    // or the timestamps of later languages would survive DeleteDownloadAssets.
    for (int type = 0; type <= Config::Italian; ++type)
        keys.push_back("velq_timestamp" + Config::GetLanguageSuffix(type));
    return keys;
}

bool DownloadAssrts::IsSelected2ndSeason() {
    return engine::PlayerPrefs::GetInt("velq_selected_second_season", 0) != 0;
}

// FinishPass sets this flag after a pass for the second season alone whose files were synced.
// Until then AssetGetForm keeps asking for that season by itself.
bool DownloadAssrts::IsDownloaded2ndAssets() {
    return engine::PlayerPrefs::GetInt("velq_downloaded_second_assets", 0) != 0;
}

// There are three cases. If the second season is not selected, the saved timestamp goes out
// without a season. If it is selected but not yet downloaded, season "2" goes out without a
// timestamp, because the saved one comes from a pass that did not cover it. If it is selected and
// downloaded, season "all" goes out with the timestamp. Only the middle case sets download2ndOnly,
// which may be null.
engine::WWWForm DownloadAssrts::AssetGetForm(bool* download2ndOnly) {
    if (download2ndOnly) *download2ndOnly = false;
    const std::string key = TimestampKey();
    std::string timestamp = key.empty() ? "" : engine::PlayerPrefs::GetString(key, "");
    if (IsSelected2ndSeason() && !IsDownloaded2ndAssets()) timestamp.clear();

    engine::WWWForm form;
    if (!timestamp.empty()) form.AddField("timestamp", timestamp);
    form.AddField("platform", kPlatform);
    form.AddField("lang", Config::GetLanguageCode());
    if (IsSelected2ndSeason()) {
        if (IsDownloaded2ndAssets()) {
            form.AddField("season", "all");
        } else {
            form.AddField("season", "2");
            if (download2ndOnly) *download2ndOnly = true;
        }
    }
    return form;
}

// Files, timestamps and stored records have to go together: a timestamp left behind would tell the
// server about a list whose files are gone. The preferences are not saved here; Start does that
// right after the call.
void DownloadAssrts::DeleteDownloadAssets() {
    FileManager* files = FileManager::Instance();
    files->DeleteCache();
    // The folder itself stays; only what it held goes.
    engine::Files::CreateDirectories(files->CacheFolderPath());
    engine::Files::RestrictToOwner(files->CacheFolderPath());
    files->RefreshFileIndex();
    for (const auto& key : TimestampKeys()) engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::DeleteKey(kStoredRecordsKey);
}

// Reads, changes and writes back the whole map without suspending, so transfers that finish one
// after another on the frame loop do not lose each other's entries. An older record of the same
// cache name is replaced. The write to disk is left to FinishPass.
void DownloadAssrts::RecordStored(const std::string& cacheName, const std::string& url, uint64_t size,
                                  const std::string& listTimestamp, const std::string& validator) {
    StoredFiles records = ReadStoredFiles();
    records[cacheName] = {url, static_cast<long long>(size), listTimestamp, validator};
    engine::PlayerPrefs::SetString(kStoredRecordsKey, engine::Json::Write(records).dump());
}

// --- names ---------------------------------------------------------------------

std::string DownloadAssrts::SaveFileName(const std::string& assetID) {
    // "bgm01_android" becomes "bgm01", and an ID without the suffix stays as it is. The size limit
    // admits the 8 characters of "_android" alone, which become an empty name; StoredName then
    // takes the name from the address.
    const std::string suffix = kAndroidSuffix;
    if (assetID.size() > 7 && EndsWith(assetID, suffix)) return assetID.substr(0, assetID.size() - suffix.size());
    return assetID;
}

DownloadAssrts::FileAddress DownloadAssrts::SplitFileURL(const std::string& url) {
    std::string rest;
    const std::string marker = engine::Settings::GetString(kStorageHostKey, kDefaultStorageHost);
    // An empty marker must skip the search: find would match it at position 0, and "https:" would
    // end up as the bucket.
    if (auto at = marker.empty() ? std::string::npos : url.find(marker); at != std::string::npos) {
        rest = url.substr(at + marker.size());
    } else if (auto scheme = url.find("://"); scheme != std::string::npos) {
        // Starting 3 characters on steps over "://", so the slash found is the one that ends the
        // host.
        auto slash = url.find('/', scheme + 3);
        rest = slash == std::string::npos ? "" : url.substr(slash + 1);
    } else {
        rest = url;
    }
    rest = rest.substr(0, rest.find_first_of("?#"));
    FileAddress out;
    if (auto slash = rest.find('/'); slash != std::string::npos) {
        out.bucketName = rest.substr(0, slash);
        out.fileName = rest.substr(slash + 1);
    } else {
        out.fileName = rest;
    }
    return out;
}

// Gives the plain cache name, or "" for a row to refuse. A name from the asset ID takes
// precedence, and if it is unusable there is no fallback to the address; only an empty one leads
// to the last segment of fileName. APIAccess and GetAssetsAsync call this with the same values, so
// the name checked there is the name stored here.
std::string DownloadAssrts::StoredName(const std::string& url, const std::string& fileName,
                                       const std::string& saveFileName) {
    if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://")) return "";
    if (!saveFileName.empty()) return FileManager::IsSafeFileName(saveFileName) ? saveFileName : "";
    if (fileName.find('\\') != std::string::npos) return "";
    const std::string bare = FileManager::NameOf(fileName);
    return FileManager::IsSafeFileName(bare) ? bare : "";
}

// Expects the encrypted name, since that is what reaches the disk. A name can fit by itself and
// still be too long with the staging suffixes added, and such a row would fail again at each
// attempt.
bool DownloadAssrts::CacheNameFits(const std::string& cacheName) {
    // The longest name the transfer writes: the staging name and the
    // transfer's own temporary suffix (".part<pid>_<n>").
    constexpr size_t kTransferSuffix = 32;
    return !cacheName.empty() &&
           cacheName.size() + std::string_view(kStagingSuffix).size() + kTransferSuffix <= kMaxFileNameBytes;
}

// Takes the larger of listed times factor and the floor. With a factor of 2 and a floor of 1000, a
// listed size of 300 gives 1000 and one of 800 gives 1600; a row listed with 0 bytes still gets
// the floor. The clamps keep a negative setting from turning into a huge unsigned number.
uint64_t DownloadAssrts::SizeCeiling(uint64_t listed) {
    using Net = engine::Settings::Net;
    const auto factor = static_cast<uint64_t>(
        std::max(1, engine::Settings::GetInt(Net::kDownloadSizeFactor, Net::kDownloadSizeFactorDefault)));
    const auto floor = static_cast<uint64_t>(
        std::max(0, engine::Settings::GetInt(Net::kDownloadSizeFloor, Net::kDownloadSizeFloorDefault)));
    return std::max(listed * factor, floor);
}

bool DownloadAssrts::HasDotSegment(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return false;
    const std::string path = url.substr(start, url.find_first_of("?#", start) - start);
    size_t at = 0;
    while (at < path.size()) {
        // At the top of each turn at rests on a slash, so the segment starts at at + 1. The min
        // turns npos into the end of the path for the last segment.
        const size_t end = std::min(path.find('/', at + 1), path.size());
        // "%2e" is a dot to the server as well.
        std::string segment;
        for (size_t i = at + 1; i < end; ++i) {
            // The test i + 2 < end keeps all three characters of the escape inside this segment.
            const bool escapedDot = path[i] == '%' && i + 2 < end && path[i + 1] == '2' &&
                                    std::tolower(static_cast<unsigned char>(path[i + 2])) == 'e';
            segment += escapedDot ? '.' : path[i];
            if (escapedDot) i += 2;
        }
        if (segment == "." || segment == "..") return true;
        at = end;
    }
    return false;
}

void DownloadAssrts::RestrictCacheToOwner(const std::string& cacheFolder) {
    engine::Files::RestrictToOwner(cacheFolder);
    // Files left by earlier runs are covered too, not just the folder that holds them.
    for (const auto& name : engine::Files::List(cacheFolder))
        engine::Files::RestrictToOwner(engine::Files::Join(cacheFolder, name));
}

// Deletes what unfinished transfers left in the cache folder and returns how many files went. With
// Sweep::KeepResumable a part stays if its tag is there too and neither file is empty; Start uses
// this mode so that a later request can continue the part.
int DownloadAssrts::SweepStagingFiles(const std::string& cacheFolder, Sweep sweep) {
    // Cache names are Base64 text and never hold a ".", so these are ours.
    const std::string staging = kStagingSuffix;
    const std::string partial = staging + engine::WebRequest::kPartialSuffix;
    const std::string tag = staging + engine::WebRequest::kPartialTagSuffix;
    const auto names = engine::Files::List(cacheFolder);
    // Leads either file of a pair back to their common stem, so both get the same answer and
    // neither is left without the other. A plain staging file gives an empty stem and is not kept.
    const auto resumable = [&](const std::string& name) {
        if (sweep != Sweep::KeepResumable) return false;
        const std::string stem = EndsWith(name, partial) ? name.substr(0, name.size() - partial.size())
                                 : EndsWith(name, tag)   ? name.substr(0, name.size() - tag.size())
                                                         : std::string();
        if (stem.empty()) return false;
        const std::string folder = cacheFolder + "/";
        return engine::Files::Size(folder + stem + partial).value_or(0) > 0 &&
               engine::Files::Size(folder + stem + tag).value_or(0) > 0;
    };
    int removed = 0;
    for (const auto& name : names) {
        // Finished files carry no staging suffix, so they fall out here and are left alone.
        if (!EndsWith(name, staging) && name.find(staging + ".part") == std::string::npos) continue;
        if (resumable(name)) continue;
        if (engine::Files::Remove(engine::Files::Join(cacheFolder, name))) ++removed;
    }
    if (removed > 0) engine::Log::Info("removed " + std::to_string(removed) + " unfinished downloads");
    return removed;
}

// --- sizes -----------------------------------------------------------------------

DownloadAssrts::ByteType DownloadAssrts::UnitOf(uint64_t totalBytes) {
    const double bytes = static_cast<double>(totalBytes);
    if (bytes / 1024.0 / 1024.0 != 0.0) return MB;
    if (bytes / 1024.0 != 0.0) return KB;
    return Byte;
}

const char* DownloadAssrts::UnitName(ByteType type) {
    switch (type) {
        case MB: return "MB";
        case KB: return "KB";
        case Byte: return "Byte";
    }
    return "Byte";
}

// Whole bytes are printed as they are, the larger units with two decimals: 1572864 bytes as MB
// give "1.50".
std::string DownloadAssrts::FormatAmount(uint64_t bytes, ByteType type) {
    if (type == Byte) return std::to_string(bytes);
    const double scale = type == MB ? 1024.0 * 1024.0 : 1024.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(bytes) / scale);
    return buffer;
}

// The received sum can pass the total, because a file may turn out larger than listed; the bar
// then stays at 1. A total of 0 gives 0 instead of a division by zero.
float DownloadAssrts::Fraction(uint64_t received, uint64_t total) {
    if (total == 0) return 0.0f;
    if (received >= total) return 1.0f;
    return static_cast<float>(static_cast<double>(received) / static_cast<double>(total));
}

// Both amounts use the one unit passed in, so they can be compared: 1572864 of 3145728 bytes in MB
// gives "50% 1.50 MB / 3.00 MB".
std::string DownloadAssrts::ProgressText(uint64_t received, uint64_t total, ByteType type) {
    uint64_t percent = 0;
    if (total > 0) {
        // Exact, and cut towards zero: a double would round 49.99... up.
        __extension__ using Wide = unsigned __int128;
        // The product is formed in 128 bits, as received * 100 could overflow 64. At 999 of 1000
        // bytes this gives 99, so 100 appears only when received has reached the total.
        percent = received >= total ? 100 : static_cast<uint64_t>(static_cast<Wide>(received) * 100 / total);
    }
    const std::string unit = UnitName(type);
    return std::to_string(percent) + "% " + FormatAmount(received, type) + " " + unit + " / " +
           FormatAmount(total, type) + " " + unit;
}

// --- the component -------------------------------------------------------------------

void DownloadAssrts::Awake() {
    // The layer stays hidden until APIAccess has files to fetch, so a start with nothing to do
    // does not show it.
    if (downloadLayer) downloadLayer->SetActive(false);
}

// A player without a selected character is sent to the selection before the cache is touched.
// Otherwise the folder is created, swept, restricted and perhaps cleared, all before APIAccess
// starts, so that none of these steps can take files away from a running transfer.
void DownloadAssrts::Start() {
    filemanager = FileManager::Instance();
    if (engine::PlayerPrefs::GetInt("velq_chara_selected", 0) == 0) {
        StartCoroutine(SwitchSelectCharacter());
        return;
    }
    const std::string cache = filemanager->CacheFolderPath();
    if (!engine::Files::IsDirectory(cache) && !engine::Files::CreateDirectories(cache))
        engine::Log::Error("DownloadAssrts: cannot create " + cache);
    SweepStagingFiles(cache, Sweep::KeepResumable);
    RestrictCacheToOwner(cache);
    // The flag is saved at once, so the clearing does not repeat at the next start. As it also
    // removes the timestamps, the list request that follows goes out without one.
    if (engine::PlayerPrefs::GetInt("velq_force_cache_clear_107", 0) == 0) {
        DeleteDownloadAssets();
        engine::PlayerPrefs::SetInt("velq_force_cache_clear_107", 1);
        engine::PlayerPrefs::Save();
    }
    StartCoroutine(APIAccess());
}

// The requests run one after the other, and their results decide nothing: the selection scene is
// loaded in either case.
engine::Routine DownloadAssrts::SwitchSelectCharacter() {
    bool ok = co_await MyWebRequest::Post("user/story/get", MyWebRequest::OK_RETRY);
    ok = co_await MyWebRequest::Post("character/get", MyWebRequest::OK_RETRY);
    (void)ok;
    MyWebRequest::SetInputActive(true);
    LoadScene(kSelectCharacterScene);
}

// Leads from the version check to the first transfer and has several early ends: a newer version
// opens the store page, an empty list goes on to the loading scene, a list with nothing left to
// fetch finishes the pass, and a no to the size question quits. A failed request just ends the
// routine.
engine::Routine DownloadAssrts::APIAccess() {
    ApplicationManager* app = ApplicationManager::Instance();
    // A check already under way is stopped first, so it does not run beside the one awaited below.
    if (app->timeCheckCoroutine) app->StopCoroutine(app->timeCheckCoroutine);
    {
        engine::Routine check = ApplicationManager::TimeCheckCoroutine();
        co_await std::move(check);
    }
    co_await engine::NextFrame{};

    bool ok = co_await MyWebRequest::Post("app/version/get", MyWebRequest::OK_RETRY);
    // Input is switched on before the result is tested, so a failed request does not leave the
    // player locked out.
    MyWebRequest::SetInputActive(true);
    if (!ok) co_return;
    co_await engine::NextFrame{};

    if (VELQMainSystem::isUpdate) {
        if (MyDialog* dialog = MyDialog::Instance()) {
            engine::Routine notice = dialog->ShowDialogOK(EtcText(Etc().theAppHasANewVersion));
            co_await std::move(notice);
        } else {
            engine::Log::Error("DownloadAssrts: no dialog for the version notice");
        }
        engine::Application::OpenURL(engine::Application::storePageUrl());
        // Loading this scene again makes a player who returns without the update meet the version
        // check once more.
        LoadScene(kSceneName);
        co_return;
    }

    bool download2ndOnly = false;
    engine::WWWForm form = AssetGetForm(&download2ndOnly);
    // FinishPass needs this later to choose between setting the second-season flag and saving the
    // timestamp.
    isDownload2ndOnly = download2ndOnly;
    ok = co_await MyWebRequest::Post("asset/get", MyWebRequest::OK_RETRY, form);
    MyWebRequest::SetInputActive(true);
    if (!ok) co_return;

    std::shared_ptr<VELQMainSystem::AssetGet> list = VELQMainSystem::assetGet;
    if (!list || list->assets.empty()) {
        LoadScene(kLoadingScene);
        co_return;
    }
    // Kept for the whole pass: it marks each stored record and is the value FinishPass saves.
    listTimestamp_ = list->timestamp;

    struct Entry {
        std::string url, fileName, saveFileName;
        uint64_t size;
    };
    std::vector<Entry> entries;
    const StoredFiles stored = ReadStoredFiles();
    for (const auto& asset : list->assets) {
        const FileAddress address = SplitFileURL(asset.fileURL);
        const std::string save = SaveFileName(asset.assetID);
        const std::string plain = StoredName(asset.fileURL, address.fileName, save);
        if (HasDotSegment(asset.fileURL)) {
            // The client would fetch another address than the one listed.
            ++refusedCount;
            engine::Log::Error("DownloadAssrts: refused listed file \"" + asset.assetID + "\": dot segments in \"" +
                               asset.fileURL + "\"");
            continue;
        }
        // Rows that could not be stored are refused before the size question. A negative size has
        // to go here, because the cast below would turn it into an enormous one.
        if (plain.empty() || asset.fileSize < 0 || !CacheNameFits(Encrypt_Decrypt::EncryptionString(plain))) {
            ++refusedCount;
            engine::Log::Error("DownloadAssrts: refused listed file \"" + asset.assetID + "\" at \"" + asset.fileURL +
                               "\" (size " + std::to_string(asset.fileSize) + ")");
            continue;
        }
        const auto listed = static_cast<uint64_t>(asset.fileSize);
        if (AlreadyStored(stored, Encrypt_Decrypt::EncryptionString(plain), asset.fileURL, listed, listTimestamp_)) {
            engine::Log::Info("DownloadAssrts: " + plain + " is already stored");
            continue;
        }
        entries.push_back({asset.fileURL, address.fileName, save, listed});
        engine::Log::Info("fileName : " + address.fileName);
        engine::Log::Info("BucketName : " + address.bucketName);
        engine::Log::Info("savefileName : " + save);
    }
    // With no rows queued assetCount stays 0 and Update would not end the pass, so it is ended
    // directly. A list whose rows were all refused comes here too.
    if (entries.empty()) {
        // Every accepted row is in the cache already.
        FinishPass();
        co_return;
    }

    fileSize_total = 0;
    // Only queued rows count, so the question and the bar show what is still to be fetched, not
    // the size of the whole list.
    for (const auto& e : entries) fileSize_total += e.size;
    if (downloadLayer) downloadLayer->SetActive(true);
    byteType = UnitOf(fileSize_total);
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        engine::Log::Error("DownloadAssrts: no dialog for the size question");
        engine::Application::Quit();
        co_return;
    }
    {
        engine::Ref<MyDialog> ref(dialog);
        const std::string question =
            EtcText(Etc().Downloadsize) + "：" + FormatAmount(fileSize_total, byteType) + " " + UnitName(byteType);
        engine::Routine asked =
            dialog->ShowDialogYESNO(question, EtcText(Etc().Downloadfile), MyDialog::SS, 34, 1.0f, 36, 1.0f);
        co_await std::move(asked);
        // The dialog can disappear during the wait, so ref is tested before the answer is read; a
        // vanished dialog counts as a no.
        if (!ref || !ref->GetReturnYESNO()) {
            engine::Application::Quit();
            co_return;
        }
    }

    std::vector<engine::Routine> routines;
    listed_bytes_.clear();
    // Each routine gets the index of its row, which serves as its slot in listed_bytes_ and
    // downloaded_bytes. Counting from 0, three rows get the slots 0, 1 and 2.
    for (const auto& e : entries) {
        ++assetCount;
        listed_bytes_.push_back(e.size);
        routines.push_back(GetAssetsAsync(e.url, e.fileName, e.saveFileName, assetCount - 1));
    }
    if (loadingLayer) loadingLayer->SetActive(true);
    downloaded_bytes.assign(entries.size(), 0);
    StartCoroutine(StartGetObjectCoroutine(std::move(routines)));
}

// Starts at most one transfer per frame and ends once the last one has been started; waiting for
// them to finish is left to Update. A transfer that is asking the player keeps its place, because
// endCount grows only when a file is stored.
engine::Routine DownloadAssrts::StartGetObjectCoroutine(std::vector<engine::Routine> list) {
    startTime = std::chrono::steady_clock::now();
    int seenEndCount = endCount;
    int running = 0;
    size_t next = 0;
    const int total = static_cast<int>(list.size());
    for (;;) {
        if (endCount >= total || next >= list.size()) break;
        if (running < MaxDownloadNum) {
            StartCoroutine(std::move(list[next]));
            ++running;
            ++next;
        }
        // One finished transfer is accounted for per frame. If two end in the same frame, their
        // places come free over two turns, so running is not lowered twice for one file.
        if (seenEndCount != endCount) {
            ++seenEndCount;
            --running;
        }
        co_await engine::NextFrame{};
    }
}

void DownloadAssrts::LogRestart(char type, const std::string& saveFileName, const std::string& fileName,
                                const std::string& url, const std::string& error, long responseCode) {
    engine::Log::Error(type == 'A' ? "コンティニュータイプA" : "コンティニュータイプB");
    engine::Log::Error(saveFileName);
    engine::Log::Error(fileName);
    engine::Log::Error(url);
    engine::Log::Error(error);
    engine::Log::Error(std::to_string(responseCode));
}

// Delivers the player's answer through co_yield: true only if the dialog still exists after the
// wait and was answered with yes.
engine::Routine DownloadAssrts::AskToContinue() {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        engine::Log::Error("DownloadAssrts: no dialog to ask whether to go on");
        co_return;
    }
    engine::Ref<MyDialog> ref(dialog);
    engine::Routine asked = dialog->ShowDialogYESNO(EtcText(Etc().couldNotConnectToTheNetworkDoYouWantToReconnect), "",
                                                    MyDialog::M, 26, 1.0f, 36, 1.0f);
    co_await std::move(asked);
    co_yield ref && ref->GetReturnYESNO();
}

// Downloads one file under a staging name and renames it when complete, so a half file does not
// appear under the final name. The loop goes on until the file is stored or the player gives up;
// each turn makes a new request that can continue the part kept from the turn before.
engine::Routine DownloadAssrts::GetAssetsAsync(std::string url, std::string fileName, std::string saveFileName,
                                               int no) {
    co_await engine::NextFrame{};
    const size_t slot = static_cast<size_t>(no);
    const uint64_t listed = slot < listed_bytes_.size() ? listed_bytes_[slot] : 0;
    const std::string plain = StoredName(url, fileName, saveFileName);
    const std::string cacheName = Encrypt_Decrypt::EncryptionString(plain);
    engine::Log::Info(cacheName);
    engine::Log::Info(Encrypt_Decrypt::DecryptionString(cacheName));
    const std::string folder = filemanager ? filemanager->CacheFolderPath()
                                           : FileManager::Instance()->CacheFolderPath();
    const std::string finalPath = folder + "/" + cacheName;
    const std::string stagingPath = finalPath + kStagingSuffix;

    const uint64_t ceiling = SizeCeiling(listed);
    int failuresInARow = 0;
    // Outlives the single request: what one reply gave is sent as ifRange by the next, so that a
    // file changed on the server is sent whole instead of being continued.
    std::string validator;
    const std::string partialPath = stagingPath + engine::WebRequest::kPartialSuffix;
    for (;;) {
        float stallTime = 0.0f;
        uint64_t previousBytes = 0;
        // Kept from the attempt before; shown until the reply says what it continues.
        const uint64_t kept = engine::Files::Size(partialPath).value_or(0);
        auto request = engine::WebRequest::Get(url);
        request->DownloadToFile(stagingPath);
        // A restart asks only for what is missing, unless the file changed.
        request->resumeDownload = true;
        // A half file damaged on disk would be continued into a splice.
        request->checkKeptPart = true;
        request->keepPartialOnRelease = true;
        // The disk is waited for once, off the frame, before the timestamp.
        request->syncBeforeStore = false;
        request->ifRange = validator;
        // The frame-time timer below decides; this only catches a paused frame loop.
        request->stallTimeout = static_cast<int>(kStallSeconds);
        // The file store's announced length stands (a stale or empty listed
        // size must not lock anyone out); a body without one is bounded so a
        // hostile server cannot fill the disk.
        request->maxBodyBytes = ceiling;
        request->boundUnannouncedOnly = true;
        request->SendWebRequest();
        bool stalled = false;
        while (!request->isDone()) {
            if (stallTime >= kStallSeconds) {
                stalled = true;
                break;
            }
            // Only a transfer that stops moving is restarted, however slow it is.
            const uint64_t received = request->resumedBytes() + request->downloadedBytes();
            const uint64_t bytes = received > 0 ? received : kept;
            // The clock is reset only by growth. With 500 bytes kept, the first frame sees 500
            // against 0 and resets it; further frames at 500 add their frame time until
            // kStallSeconds is reached. If the server starts over and the count drops, that frame
            // counts as idle, and growth from the lower value resets the clock again.
            if (bytes <= previousBytes)
                stallTime += engine::Time::deltaTime;
            else
                stallTime = 0.0f;
            if (slot < downloaded_bytes.size()) downloaded_bytes[slot] = bytes;
            previousBytes = bytes;
            co_await engine::NextFrame{};
        }

        char type = 'B';
        std::string error;
        if (stalled) {
            type = 'A';
            error = "no data for " + std::to_string(static_cast<int>(kStallSeconds)) + " s";
            request->Abort();
        } else if (request->isNetworkError() || request->isHttpError()) {
            error = request->error();
        } else {
            // The size comes from the disk, and it is this number, not the listed one, that goes
            // into the record and the progress slot.
            const auto size = engine::Files::Size(stagingPath);
            if (size && *size != listed)
                engine::Log::Warning("DownloadAssrts: " + saveFileName + " is " + std::to_string(*size) +
                                     " bytes, listed " + std::to_string(listed) + "; kept");
            if (!size) {
                error = "no file received";
            } else if (!engine::Files::Rename(stagingPath, finalPath)) {
                error = "cannot store " + finalPath;
                engine::Files::Remove(stagingPath);
            } else {
                // The file already has its final name here. endCount is raised last, because it
                // tells Update and the starter that this file is done; nothing suspends in
                // between, so Update cannot see the count without the sync entry.
                if (!stored_) stored_ = std::make_unique<engine::BackgroundSync>();
                stored_->Add(finalPath);
                RecordStored(cacheName, url, *size, listTimestamp_, request->validator());
                if (slot < downloaded_bytes.size()) downloaded_bytes[slot] = *size;
                ++endCount;
                engine::Log::Info("endCount = " + std::to_string(endCount));
                co_return;
            }
        }
        // A reply without a validator leaves the earlier one in force for the next attempt.
        if (!request->validator().empty()) validator = request->validator();

        // The response code must be read before the request is released in the next step.
        LogRestart(type, saveFileName, fileName, url, error, request->responseCode());
        request.reset();
        // What is kept on disk counts until the next reply says otherwise; an
        // attempt that added to it was no failure of the file.
        const uint64_t keptNow = engine::Files::Size(partialPath).value_or(0);
        if (slot < downloaded_bytes.size()) downloaded_bytes[slot] = keptNow;
        // With kAutoRestarts at 3, the third attempt in a row that adds nothing leads to the
        // question. An attempt that grows the part from 400 to 900 bytes clears the count, and the
        // increment below then makes it 1.
        if (keptNow > kept) failuresInARow = 0;
        if (++failuresInARow >= kAutoRestarts) {
            engine::Routine asked = AskToContinue();
            const bool goOn = co_await std::move(asked);
            if (!goOn) {
                // The files stored so far stay; the old timestamp makes the
                // next start ask for the same list again.
                MyWebRequest::SetInputActive(true);
                LoadScene(kTitleScene);
                // endCount stays below assetCount on this way out, so Update does not call
                // FinishPass for the abandoned pass.
                co_return;
            }
            // After a yes the next attempt starts at once with a new count, whereas automatic
            // restarts pause first so that a dead connection is not tried in a tight loop.
            failuresInARow = 0;
        } else {
            co_await engine::WaitForSeconds{kRestartDelaySeconds};
        }
    }
}

// Shows the progress and ends the pass. While assetCount is 0 both parts rest, which covers the
// time before the question is answered and the case where APIAccess calls FinishPass itself.
void DownloadAssrts::Update() {
    if (VELQMainSystem::assetGet && assetCount != 0) {
        // Summed afresh each frame, since a slot can also go down when a transfer loses its part
        // and starts over.
        downloaded_total = std::accumulate(downloaded_bytes.begin(), downloaded_bytes.end(), uint64_t{0});
        if (gaugeMaskScript) gaugeMaskScript->value = Fraction(downloaded_total, fileSize_total);
        if (text) text->text = ProgressText(downloaded_total, fileSize_total, byteType);
    }
    if (assetCount != 0 && endCount == assetCount && !isLoadScene) {
        // Returns and looks again next frame while files are still being synced, because the
        // timestamp must not reach the disk ahead of the files it stands for.
        if (stored_ && stored_->Pending() > 0) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
        engine::Log::Info("download time:" + std::to_string(seconds));
        FinishPass();
    }
}

// Ends in one of three ways. Files that failed to sync leave both the flag and the timestamp
// unsaved; a pass for the second season alone sets only its flag, so the next request sends the
// older timestamp with season "all"; another pass saves the list's timestamp if the language has a
// key.
void DownloadAssrts::FinishPass() {
    // stored_ is created with the first stored file, so it is null, and counts as no failure, when
    // nothing had to be fetched.
    const int unsynced = stored_ ? stored_->failed() : 0;
    // A refused row never becomes storable by asking again; holding the
    // timestamp back for it would fetch everything at every start.
    if (refusedCount > 0)
        engine::Log::Warning("DownloadAssrts: " + std::to_string(refusedCount) + " listed files were refused");
    if (unsynced > 0) {
        engine::Log::Error("DownloadAssrts: " + std::to_string(unsynced) +
                           " stored files may not be on the disk; the timestamp stays");
    } else if (isDownload2ndOnly) {
        engine::PlayerPrefs::SetInt("velq_downloaded_second_assets", 1);
    } else if (const std::string key = TimestampKey(); !key.empty()) {
        engine::PlayerPrefs::SetString(key, listTimestamp_);
    }
    // Also writes out the records that RecordStored has set during the pass.
    engine::PlayerPrefs::Save();
    // Parts of files the list no longer names would stay for ever.
    if (filemanager) SweepStagingFiles(filemanager->CacheFolderPath());
    // Once for the whole pass: the files went in under the store's back.
    if (filemanager) filemanager->RefreshFileIndex();
    MyWebRequest::SetInputActive(true);
    LoadScene(kLoadingScene);
    // Keeps Update from finishing the pass a second time while the next scene is still loading.
    isLoadScene = true;
}
