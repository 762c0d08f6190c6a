/*
 * Talks to the development server over HTTP on behalf of the authoring screens. A family value
 * supplies the script names and file naming, so the same calls can serve several kinds of record.
 * Every request passes through one sender, which sets the timeout, logs failures and returns a
 * reply even when the call failed; judging it is left to the caller. Two longer routines build on
 * these calls: one loads a list and then each record in turn, the other obtains an id if needed
 * and uploads a record under it.
 */
#include "game/tools/DevServerProtocol.h"

#include <charconv>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Encoding.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Settings.h"
#include "game/assets/FileManager.h"

namespace tools {

// The upload name is the prefix, the id and ".json", so id 12 is sent as
// ScenarioDataRegistration_12.json. The entries are matched by position, so their order must
// follow the struct.
const DevFamily kStoryFamily = {"GetScenarioList.php",
                                "GetScenarioData.php",
                                "DeleteScenarioData.php",
                                "NewScenarioDataRegistrationCount.php",
                                "upload.php",
                                "ScenarioDataRegistration_",
                                "scenario/json",
                                false,
                                "StoryList"};

namespace {

using engine::Log;
using engine::WebRequest;

constexpr const char* kBaseUrlSetting = "dev_server_url";
// Without a setting the tools look for the server on the same machine.
constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8642/dev/";
// A dead server ends a wait after this long instead of holding the screen.
constexpr const char* kTimeoutSetting = "dev_server_timeout_seconds";
constexpr int kDefaultTimeoutSeconds = 30;

engine::WWWForm FormOf(const FolderFields& folders) {
    engine::WWWForm form;
    for (const auto& [name, value] : folders) form.AddField(name, value);
    return form;
}

// The coroutine owns a share of the request, which keeps it alive during the wait. The timeout has
// to be set before sending.
engine::RoutineOf<DevReply> Send(std::shared_ptr<WebRequest> request) {
    request->timeout = engine::Settings::GetInt(kTimeoutSetting, kDefaultTimeoutSeconds);
    co_await request->SendWebRequest();
    DevReply reply;
    reply.networkError = request->isNetworkError();
    reply.httpError = request->isHttpError();
    reply.responseCode = request->responseCode();
    reply.error = request->error();
    // The body is moved, not copied, so the request no longer holds it afterwards.
    reply.bytes = std::move(request->downloadHandler.data);
    // A network failure is tested first, as there may be no meaningful status code to log in that
    // case.
    if (reply.networkError)
        Log::Warning("development server: " + request->url() + ": " + reply.error);
    else if (reply.httpError)
        Log::Warning("development server: " + request->url() + ": HTTP " + std::to_string(reply.responseCode));
    co_yield reply;
}

std::string Script(const char* name) { return DevServerBaseUrl() + name; }

}  // namespace

std::string DevServerBaseUrl() {
    std::string url = engine::Settings::GetString(kBaseUrlSetting, kDefaultBaseUrl);
    // Script names are appended directly, so a setting that ends in "dev" must become "dev/"
    // first.
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

// Cuts at the last slash of either kind: "a/b\c.json" gives "c.json". A path without a slash comes
// back whole, and one ending in a slash gives an empty name.
std::string FileNamePart(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Parses without exceptions. A single element that is not a string rejects the whole list, while
// an empty array is a valid list with no records.
std::optional<std::vector<std::string>> DecodePathList(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : j) {
        if (!item.is_string()) return std::nullopt;
        out.push_back(item.get<std::string>());
    }
    return out;
}

// The 512 counts characters of the body read as text, not bytes.
bool IsImageReply(const DevReply& reply) {
    const std::string_view text(reinterpret_cast<const char*>(reply.bytes.data()), reply.bytes.size());
    return !text.empty() && engine::Encoding::CountCodePoints(text) != 512;
}

// In a PNG the width starts at byte 16 and the height at byte 20, both big-endian, hence the
// minimum of 24 bytes. The bytes 00 00 02 80 give 2 * 256 + 128 = 640. The signature is not
// compared, so this reads a size from any data that is long enough.
std::optional<std::pair<uint32_t, uint32_t>> PngHeaderSize(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 24) return std::nullopt;
    auto read = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
               uint32_t{bytes[at + 3]};
    };
    return std::make_pair(read(16), read(20));
}

// The whole text must be a number that fits an int: "12" gives 12 and "-3" gives -3, while "12a",
// " 12", an empty text and an overflow all give 0. A result of 0 therefore does not tell a typed
// zero from a bad entry.
int ParseWholeNumber(const std::string& text) {
    int value = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [end, ec] = std::from_chars(b, e, value);
    return ec == std::errc() && end == e && !text.empty() ? value : 0;
}

engine::RoutineOf<DevReply> ListCall(const DevFamily& family, FolderFields folders) {
    // The folder fields travel only with a post; a family listed by GET sends none.
    auto request = family.listIsPost ? WebRequest::Post(Script(family.list), FormOf(folders))
                                     : WebRequest::Get(Script(family.list));
    engine::RoutineOf<DevReply> send = Send(request);
    DevReply reply = co_await std::move(send);
    co_yield reply;
}

namespace {
// A post of the folder fields and one record's file name.
engine::RoutineOf<DevReply> NamedRecordCall(const char* script, FolderFields folders, std::string path) {
    engine::WWWForm form = FormOf(folders);
    // Only the last part of the listed path is sent, so callers can pass the entries of the path
    // list unchanged.
    form.AddField("filename", FileNamePart(path));
    engine::RoutineOf<DevReply> send = Send(WebRequest::Post(Script(script), form));
    DevReply reply = co_await std::move(send);
    co_yield reply;
}
}  // namespace

engine::RoutineOf<DevReply> RecordCall(const DevFamily& family, FolderFields folders, std::string path) {
    return NamedRecordCall(family.record, std::move(folders), std::move(path));
}

engine::RoutineOf<DevReply> DeleteCall(const DevFamily& family, FolderFields folders, std::string path) {
    return NamedRecordCall(family.remove, std::move(folders), std::move(path));
}

engine::RoutineOf<DevReply> NewNumberCall(const DevFamily& family) {
    engine::RoutineOf<DevReply> send = Send(WebRequest::Get(Script(family.newNumber)));
    DevReply reply = co_await std::move(send);
    co_yield reply;
}

// Fields keep the order in which they are added, and the family decides whether the folders come
// before or after the file. Exactly one of the two places adds them, so they are not sent twice.
engine::WWWForm UploadForm(const DevFamily& family, const FolderFields& folders, const std::string& id,
                           const std::string& json) {
    engine::WWWForm form = FormOf(family.uploadFileFirst ? FolderFields{} : folders);
    form.AddBinaryData("file", std::vector<uint8_t>(json.begin(), json.end()),
                       std::string(family.filePrefix) + id + ".json", family.mimeType);
    if (family.uploadFileFirst)
        for (const auto& [name, value] : folders) form.AddField(name, value);
    return form;
}

engine::RoutineOf<DevReply> UploadCall(const DevFamily& family, FolderFields folders, std::string id,
                                       std::string json) {
    const engine::WWWForm form = UploadForm(family, folders, id, json);
    engine::RoutineOf<DevReply> send = Send(WebRequest::Post(Script(family.upload), form));
    DevReply reply = co_await std::move(send);
    co_yield reply;
}

engine::RoutineOf<DevReply> ImageFetch(std::string filename) {
    engine::WWWForm form;
    form.AddField("filename", filename);
    engine::RoutineOf<DevReply> send = Send(WebRequest::Post(Script("GetImageData.php"), form));
    DevReply reply = co_await std::move(send);
    co_yield reply;
}

engine::RoutineOf<DevReply> ImageUpload(std::vector<uint8_t> png) {
    engine::WWWForm form;
    form.AddBinaryData("file", std::move(png), "test.png", "image/png");
    engine::RoutineOf<DevReply> send = Send(WebRequest::Post(Script("UpLoadPNG.php"), form));
    DevReply reply = co_await std::move(send);
    co_yield reply;
}

// Fetches the records one after another, so add sees them in list order. The family is held by
// reference across the waits and must outlive the routine. On failure the result has complete
// false and no paths, but records already passed to add stay with the caller.
engine::RoutineOf<LoadedList> LoadList(const DevFamily& family, FolderFields folders,
                                       std::function<bool(const std::string& reply)> add) {
    LoadedList loaded;
    engine::RoutineOf<DevReply> list = ListCall(family, folders);
    DevReply listReply = co_await std::move(list);
    auto paths = DecodePathList(listReply.text());
    // A failed request usually ends up here as well, since its body is not a JSON array of
    // strings.
    if (!paths) {
        Log::Warning("development server: the list of " + std::string(family.list) + " is not a path list");
        co_yield loaded;
        co_return;
    }
    for (const auto& path : *paths) {
        engine::RoutineOf<DevReply> record = RecordCall(family, folders, path);
        DevReply recordReply = co_await std::move(record);
        const std::string text = recordReply.text();
        Log::Info(text);
        if (!add(text)) {
            Log::Warning("development server: the record " + FileNamePart(path) + " does not decode");
            co_yield loaded;
            co_return;
        }
    }
    loaded.complete = true;
    // Moved only after the loop, which was still iterating over this vector.
    loaded.paths = std::move(*paths);
    co_yield loaded;
}

// An id already shown is reused, so the record is uploaded under the same file name; an empty one
// is replaced by a number from the server. Yields false when the number request fails or the id is
// refused, and true once the upload call has returned, with an HTTP error there going to the log.
engine::Routine SaveChain(const DevFamily& family, FolderFields folders, std::string idShown,
                          std::function<std::string(const std::string& id)> record) {
    std::string id = idShown;
    if (id.empty()) {
        engine::RoutineOf<DevReply> number = NewNumberCall(family);
        DevReply numberReply = co_await std::move(number);
        if (numberReply.httpError) {
            Log::Warning("development server: new number: " + numberReply.error);
            co_yield false;
            co_return;
        }
        Log::Info(std::to_string(numberReply.responseCode) + " " + numberReply.text());
        // The reply body is taken as the id without trimming or parsing, so the name check below
        // applies to it too.
        id = numberReply.text();
    }
    // The id becomes part of a file name: one that could name another
    // folder is refused like a failed number.
    if (!FileManager::IsSafeFileName(std::string(family.filePrefix) + id + ".json")) {
        Log::Warning("development server: refused record id \"" + WebRequest::ShortText(id) + "\"");
        co_yield false;
        co_return;
    }
    // Built this late because the record contains its own id.
    std::string json = record(id);
    Log::Info(json);
    engine::RoutineOf<DevReply> upload = UploadCall(family, folders, id, std::move(json));
    DevReply uploadReply = co_await std::move(upload);
    if (uploadReply.httpError)
        Log::Warning("development server: upload: " + uploadReply.error);
    else
        Log::Info(std::to_string(uploadReply.responseCode) + " " + uploadReply.text());
    co_yield true;
}

}  // namespace tools
