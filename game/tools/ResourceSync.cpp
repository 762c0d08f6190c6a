/*
 * Brings the local resource folder up to date from the development server and uploads files to it,
 * showing the progress in up to three texts. Sync asks for the create time first and stops if it
 * is the stored one; otherwise the name list and the dates decide what Download fetches, one file
 * at a time. Uploads come in singly or as a batch, and both end in Upload. The flag isProcessing
 * is shared by these paths: it turns new pushes away, makes queued transfers wait and ends the
 * display loops.
 */
#include "game/tools/ResourceSync.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Settings.h"
#include "game/tools/DevServerProtocol.h"
#include "game/tools/ResourceSyncNames.h"

namespace tools {

namespace {

using engine::Log;
using engine::WebRequest;

constexpr const char* kCreateTimeScript = "GetResourcesCreateTime.php";
constexpr const char* kNamesScript = "GetResourcesFileName.php";
constexpr const char* kDatesScript = "GetResourcesDate.php";
constexpr const char* kDownloadScript = "DownloadResources.php";
constexpr const char* kUploadScript = "UpLoadFile.php";
constexpr const char* kTimeoutSetting = "dev_server_timeout_seconds";
constexpr int kDefaultTimeoutSeconds = 30;

// The requests here go through this function, and the setting is read for each one, so a changed
// timeout applies from the next request on.
std::shared_ptr<WebRequest> Prepared(std::shared_ptr<WebRequest> request) {
    request->timeout = engine::Settings::GetInt(kTimeoutSetting, kDefaultTimeoutSeconds);
    return request;
}

std::string Script(const char* name) { return DevServerBaseUrl() + name; }
std::string LocalPath(const std::string& name) { return engine::Files::Join(SyncFolderPath(), name); }

// A reply that may be kept: no network error and no HTTP error status.
bool Good(const WebRequest& request, const char* what) {
    if (request.isNetworkError() || request.isHttpError()) {
        Log::Warning(std::string("resource sync: ") + what + " failed: " + request.url() + ": " +
                     (request.isHttpError() ? "HTTP " + std::to_string(request.responseCode()) : request.error()));
        return false;
    }
    return true;
}

// The texts are optional; without them a transfer runs on with no display.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// A default plan means "do nothing". PlanFrom sets proceed last, so the other fields count only
// when it is true.
struct ResourcesUpLoad::Plan {
    bool proceed = false;
    std::vector<uint8_t> createTime;
    std::vector<uint8_t> dates;
    bool datesStored = false;
    std::vector<std::string> take;
};

engine::TexturePtr ResourcesUpLoad::Texture2DFromFile(const std::string& path) {
    return engine::Files::Exists(path) ? engine::Texture::FromFile(path) : nullptr;
}

// Passes a null texture on as a null sprite, so SpriteFromFile gives null for a file that does not
// exist.
engine::SpritePtr ResourcesUpLoad::SpriteFromTexture2D(const engine::TexturePtr& texture) {
    if (!texture) return nullptr;
    return engine::Sprite::Create(
        texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        {0, 0});
}

engine::SpritePtr ResourcesUpLoad::SpriteFromFile(const std::string& path) {
    return SpriteFromTexture2D(Texture2DFromFile(path));
}

// Rounds down, so 0.999 shows "99%" and "100%" appears only at the very end. Values outside 0 to 1
// are clamped first.
std::string ResourcesUpLoad::PercentText(float progress01) {
    return std::to_string(static_cast<int>(std::floor(std::clamp(progress01, 0.0f, 1.0f) * 100.0f))) + "%";
}

// Without withNum the counter text is left as it is, neither shown nor hidden.
void ResourcesUpLoad::ShowTexts(bool withNum, bool shown) {
    for (engine::Text* t : {filenametext, progress, withNum ? num : nullptr})
        if (t) t->gameObject()->SetActive(shown);
}

engine::Coroutine ResourcesUpLoad::Test() { return StartCoroutine(Sync()); }

namespace {

using Bytes = std::vector<uint8_t>;

// One state reply's bytes, when it came back good.
engine::RoutineOf<std::optional<Bytes>> FetchState(const char* script, const char* what) {
    auto request = Prepared(WebRequest::Get(Script(script)));
    co_await request->SendWebRequest();
    std::optional<Bytes> bytes;
    if (Good(*request, what)) bytes = std::move(request->downloadHandler.data);
    // The yielded value is what the awaiting caller receives; a failed request arrives as an empty
    // optional.
    co_yield bytes;
}

// Compares the reply with the stored file byte for byte. A missing file counts as not seen, so a
// first run goes on.
bool AlreadySeen(const Bytes& createTime) {
    auto seen = engine::Files::ReadText(LocalPath(kCreateTimeFile));
    if (!seen || *seen != std::string(createTime.begin(), createTime.end())) return false;
    Log::Info("あああああ");
    return true;
}

}  // namespace

// Each early return hands back a plan with proceed still false, so a reply that cannot be read
// ends the run before anything is fetched or written.
ResourcesUpLoad::Plan ResourcesUpLoad::PlanFrom(Bytes createTime, const Bytes& namesReply, Bytes dates) {
    Plan plan;
    const auto names = DecodePathList(std::string(namesReply.begin(), namesReply.end()));
    if (!names) {
        Log::Warning("resource sync: the name list is not a JSON array of names");
        return plan;
    }
    const std::string datesText(dates.begin(), dates.end());
    Log::Info(datesText);
    std::optional<std::string> stored;
    if (engine::Files::Exists(LocalPath(kDatesFile))) {
        Log::Info("いいいいい");
        // A dates file that exists but cannot be read is passed on as empty text, which is
        // distinct from having no file at all.
        stored = engine::Files::ReadText(LocalPath(kDatesFile)).value_or("");
        plan.datesStored = true;
    }
    auto take = ChangedResources(*names, datesText, stored);
    if (!take) {
        Log::Warning("resource sync: the dates are not a JSON object");
        return plan;
    }
    plan.createTime = std::move(createTime);
    plan.dates = std::move(dates);
    plan.take = std::move(*take);
    plan.proceed = true;
    return plan;
}

// Create time, names and dates: what this run has to fetch.
engine::RoutineOf<ResourcesUpLoad::Plan> ResourcesUpLoad::FetchPlan() {
    // Each request depends on the one before: no names without a new create time, no dates without
    // names. An unchanged server therefore costs a single request.
    std::optional<Bytes> names, dates;
    engine::RoutineOf<std::optional<Bytes>> first = FetchState(kCreateTimeScript, "create time");
    const std::optional<Bytes> createTime = co_await std::move(first);
    if (createTime && !AlreadySeen(*createTime)) {
        engine::RoutineOf<std::optional<Bytes>> second = FetchState(kNamesScript, "name list");
        names = co_await std::move(second);
    }
    if (names) {
        engine::RoutineOf<std::optional<Bytes>> third = FetchState(kDatesScript, "dates");
        dates = co_await std::move(third);
    }
    // Dates exist only if the names and the create time do, so both can be dereferenced here.
    Plan plan = dates ? PlanFrom(*createTime, *names, std::move(*dates)) : Plan{};
    co_yield plan;
}

// Yields true when the file was stored or its name was skipped, and false when the request or the
// write failed. Both exits lower isProcessing; otherwise the next Download would wait for it
// forever.
engine::Routine ResourcesUpLoad::Download(std::string name, size_t index, size_t count) {
    while (isProcessing) co_await engine::NextFrame{};
    isProcessing = true;
    Log::Info(name);
    // The server is asked for the name as listed, while the file is stored under the local form of
    // it, and it is the local form that is checked.
    const std::string local = LocalResourceName(name);
    if (!IsSafeResourceName(local)) {
        // Not a fault of the transfer: the name can never be stored, so it
        // does not hold back the run.
        Log::Warning("resource sync: \"" + name + "\" has no safe local name; not fetched");
        isProcessing = false;
        co_yield true;
        co_return;
    }
    engine::WWWForm form;
    form.AddField("filename", name);
    auto request = Prepared(WebRequest::Post(Script(kDownloadScript), form));
    SetText(num, std::to_string(index + 1) + " / " + std::to_string(count));
    // Started before the request is awaited, so the display runs alongside the transfer.
    StartCoroutine(DownloadDisplay(name, request));
    co_await request->SendWebRequest();
    bool stored = Good(*request, "download");
    if (stored) stored = engine::Files::WriteBytes(LocalPath(local), request->downloadHandler.data);
    if (!stored) Log::Warning("resource sync: \"" + name + "\" not stored; the run ends unrecorded");
    isProcessing = false;
    co_yield stored;
}

// Yields true only after a complete run; the other exits yield nothing.
engine::Routine ResourcesUpLoad::Sync() {
    // Held up while the plan is fetched, so that a push made in the meantime is turned away.
    isProcessing = true;
    engine::RoutineOf<Plan> fetch = FetchPlan();
    Plan plan = co_await std::move(fetch);
    if (!plan.proceed) {
        isProcessing = false;
        co_return;
    }
    SetText(filenametext, "");
    SetText(progress, "");
    SetText(num, "");
    ShowTexts(true, true);
    // Has to be down before the loop: Download waits for the flag to fall and then raises it
    // itself, so leaving it up would stall the first file.
    isProcessing = false;

    bool complete = true;
    // The first failure ends the loop. With nothing to take, complete stays true and the run is
    // still recorded.
    for (size_t i = 0; i < plan.take.size() && complete; ++i) {
        engine::Routine one = Download(plan.take[i], i, plan.take.size());
        complete = co_await std::move(one);
    }
    ShowTexts(true, false);
    isProcessing = false;
    if (!complete) co_return;
    // Recorded only now: a run cut short is repeated in full.
    if (!plan.datesStored) engine::Files::WriteBytes(LocalPath(kDatesFile), plan.dates);
    // AlreadySeen compares against this file, so once it is written, later runs stop at the first
    // request until the server's create time changes.
    engine::Files::WriteBytes(LocalPath(kCreateTimeFile), plan.createTime);
    co_yield true;
}

// A push during another transfer is dropped, not queued, and the caller is not told.
void ResourcesUpLoad::PushDataProcessing(std::string filename, std::vector<uint8_t> data) {
    if (isProcessing) return;
    isProcessing = true;
    SetText(filenametext, "");
    SetText(progress, "");
    ShowTexts(false, true);
    StartCoroutine(UploadOne(std::move(filename), std::move(data)));
}

engine::Routine ResourcesUpLoad::UploadOne(std::string filename, std::vector<uint8_t> data) {
    engine::Routine send = Upload(std::move(filename), std::move(data));
    co_await std::move(send);
    // Upload itself does not touch the flag; lowering it is left to its callers, here and in
    // UploadBatch.
    isProcessing = false;
    ShowTexts(false, false);
}

// Does not raise isProcessing itself; UploadBatch does that for each file.
void ResourcesUpLoad::PushMultiDataProcessing(std::vector<std::string> filenames,
                                              std::vector<std::vector<uint8_t>> dataList) {
    if (isProcessing) return;
    SetText(filenametext, "");
    SetText(progress, "");
    SetText(num, "");
    ShowTexts(true, true);
    StartCoroutine(UploadBatch(std::move(filenames), std::move(dataList)));
}

engine::Routine ResourcesUpLoad::UploadBatch(std::vector<std::string> filenames,
                                             std::vector<std::vector<uint8_t>> dataList) {
    if (filenames.size() < dataList.size())
        Log::Warning("resource sync: fewer names than files; the files without a name are not sent");
    // Names and files are paired by index, so the shorter list sets how many are sent.
    const size_t count = std::min(filenames.size(), dataList.size());
    for (size_t i = 0; i < count; ++i) {
        while (isProcessing) co_await engine::NextFrame{};
        isProcessing = true;
        SetText(num, std::to_string(i + 1) + " / " + std::to_string(dataList.size()));
        engine::Routine send = Upload(filenames[i], std::move(dataList[i]));
        co_await std::move(send);
        // Lowered after each file because the next pass waits for it to fall before it begins.
        isProcessing = false;
    }
    ShowTexts(true, false);
}

// A failure is only logged and not passed back, so a batch carries on with its next file.
engine::Routine ResourcesUpLoad::Upload(std::string filename, std::vector<uint8_t> data) {
    Log::Info(filename);
    // Read before the data is moved into the form; afterwards the vector no longer tells the size.
    const size_t bytes = data.size();
    engine::WWWForm form;
    form.AddBinaryData("file", std::move(data), filename, "file");
    form.AddField("filename", filename);
    auto request = Prepared(WebRequest::Post(Script(kUploadScript), form));
    StartCoroutine(UploadDisplay(filename, request, bytes));
    co_await request->SendWebRequest();
    if (request->isHttpError() || request->isNetworkError()) {
        Log::Warning("resource sync: upload of " + filename + ": " + request->error());
    } else {
        Log::Info(std::to_string(request->responseCode()));
        Log::Info(request->downloadHandler.text());
    }
}

engine::Routine ResourcesUpLoad::UploadDisplay(std::string name, std::shared_ptr<WebRequest> request, size_t bytes) {
    // Shown once more after the transfer ends, so the last state is its end.
    while (true) {
        // The client counts sent bytes, not a share; the body's own size stands in.
        const float sent = bytes ? static_cast<float>(request->uploadedBytes()) / static_cast<float>(bytes) : 0.0f;
        // Held at 0.99 until the request is done, even if the count passes the body's size: 1050
        // bytes counted for a body of 1000 still shows "99%". An empty body stays at 0 until then.
        const float share = request->isDone() ? 1.0f : std::min(0.99f, sent);
        Log::Info(name + " : " + std::to_string(share));
        SetText(filenametext, name);
        SetText(progress, PercentText(share));
        if (share >= 1.0f || !isProcessing) co_return;
        co_await engine::NextFrame{};
    }
}

// Shows the highest progress so far, so the text never runs backwards: 0.5 followed by 0.25 still
// reads "50%". The shared pointer keeps the request alive for this loop even after Download has
// finished. A transfer that fails short of 1 ends the loop through isProcessing.
engine::Routine ResourcesUpLoad::DownloadDisplay(std::string name, std::shared_ptr<WebRequest> request) {
    float best = 0;
    while (true) {
        best = std::max(best, request->downloadProgress());
        SetText(filenametext, name);
        SetText(progress, PercentText(best));
        if (best >= 1.0f || !isProcessing) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace tools
