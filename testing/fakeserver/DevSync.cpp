/*
 * Keeps resource files with a date for each and answers the sync scripts from them. The bytes go
 * below "resources", while resource_dates.json maps each name to its date; the name list, the
 * dates and the version text come from that index and not from a folder scan. Put writes both. The
 * routes and PutDevResource take one lock around their whole work, and the helpers they call
 * expect it to be held.
 */
#include "testing/fakeserver/DevSync.h"

#include <ctime>
#include <memory>
#include <mutex>

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "testing/fakeserver/DevServer.h"

namespace velq::testing {

namespace {

// 16 << 20 is 16777216 bytes; it limits uploads only, not PutDevResource.
constexpr size_t kMaxResourceBytes = 16 << 20;

Reply Text(std::string text, int status = 200) { return Reply{status, std::move(text), "text/plain"}; }
Reply Refused(const std::string& why) { return Text("refused: " + why, 400); }

std::string ResourcePath(const std::string& folder, const std::string& name) {
    return engine::Files::Join(engine::Files::Join(folder, "resources"), name);
}
std::string DatesPath(const std::string& folder) { return engine::Files::Join(folder, "resource_dates.json"); }

nlohmann::json ReadDates(const std::string& folder) {
    auto text = engine::Files::ReadText(DatesPath(folder));
    // A missing file, broken JSON or JSON that is not an object all end as an empty object, so
    // callers can index the result without checking.
    auto dates = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json::object();
    return dates.is_object() ? dates : nlohmann::json::object();
}

std::string Sha1Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // A failed digest gives an empty string; otherwise SHA-1's 20 bytes become 40 characters.
    if (EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha1(), nullptr) != 1) return "";
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: the byte 0xa7 adds "a" and then "7".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

std::string NowText() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // UTC, so dates do not depend on the machine's time zone, and their fixed layout sorts as text
    // in time order.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// One lock for the store: tests write it while the server thread reads.
std::mutex& StoreLock() {
    // One mutex for all folders. It is not recursive, so code already holding it must call Put and
    // not PutDevResource.
    static std::mutex m;
    return m;
}

bool Put(const std::string& folder, const std::string& name, const std::string& bytes, const std::string& date) {
    // The file is written before the index, so a failed write never leaves a newly listed name
    // without its bytes.
    if (!IsDevResourceName(name) || !engine::Files::WriteText(ResourcePath(folder, name), bytes)) return false;
    nlohmann::json dates = ReadDates(folder);
    dates[name] = date;
    return engine::Files::WriteText(DatesPath(folder), dates.dump());
}

// JSON object keys are kept sorted, so the same names and dates give the same hash in whatever
// order they were stored. The files' bytes do not enter it; storing one under a new date is what
// changes it.
Reply CreateTime(const std::string& folder) { return Text(Sha1Hex(ReadDates(folder).dump())); }

Reply Names(const std::string& folder) {
    const nlohmann::json dates = ReadDates(folder);
    nlohmann::json names = nlohmann::json::array();
    for (auto it = dates.begin(); it != dates.end(); ++it) names.push_back(it.key());
    return Reply::Json(names);
}

Reply Dates(const std::string& folder) { return Reply::Json(ReadDates(folder)); }

Reply Download(const std::string& folder, const Call& call) {
    const std::string name = call.Field("filename");
    if (!IsDevResourceName(name)) return Refused("\"filename\" is not a resource name");
    auto bytes = engine::Files::ReadBytes(ResourcePath(folder, name));
    if (!bytes) return Text("no such resource", 404);
    return Reply{200, std::string(bytes->begin(), bytes->end()), "application/octet-stream"};
}

Reply Upload(const std::string& folder, const Call& call) {
    const std::string name = call.Field("filename");
    bool hasFile = false;
    for (const auto& part : call.parts) hasFile = hasFile || part.name == "file";
    if (!hasFile) return Refused("no file part \"file\"");
    // Stricter than Download, which also takes names with folders such as "android/bg"; those can
    // only be stored through PutDevResource.
    if (!IsDevStoreName(name)) return Refused("\"filename\" is not a bare name");
    const std::string content = call.Field("file");
    if (content.size() > kMaxResourceBytes) return Refused("file too large");
    if (!Put(folder, name, content, NowText())) return Text("could not store", 500);
    return Text("uploaded " + name);
}

}  // namespace

bool IsDevResourceName(const std::string& name) {
    if (name.empty() || name.size() > 400) return false;
    size_t start = 0;
    while (true) {
        const size_t cut = name.find('/', start);
        // Checks one piece at a time: "android/bg" tests "android", then "bg". A leading, trailing
        // or doubled slash makes an empty piece, which is refused. At the last piece cut is npos
        // and substr runs to the end.
        if (!IsDevStoreName(name.substr(start, cut - start))) return false;
        if (cut == std::string::npos) return true;
        start = cut + 1;
    }
}

bool PutDevResource(const std::string& folder, const std::string& name, const std::string& bytes,
                    const std::string& date) {
    std::lock_guard lock(StoreLock());
    return Put(folder, name, bytes, date);
}

bool InstallDevSync(FakeGameServer& server, const std::string& folder) {
    if (!engine::Files::CreateDirectories(engine::Files::Join(folder, "resources"))) return false;
    auto route = [&server, folder](const char* script, Reply (*handler)(const std::string&, const Call&)) {
        // The handler runs long after this function returns, so it copies folder. The lock is held
        // until the reply is built, so no answer mixes two states of the store.
        server.Route(std::string(kDevPrefix) + script, [folder, handler](const Call& call, Model&) {
            std::lock_guard lock(StoreLock());
            return handler(folder, call);
        });
    };
    route("GetResourcesCreateTime.php", [](const std::string& f, const Call&) { return CreateTime(f); });
    route("GetResourcesFileName.php", [](const std::string& f, const Call&) { return Names(f); });
    route("GetResourcesDate.php", [](const std::string& f, const Call&) { return Dates(f); });
    route("DownloadResources.php", Download);
    route("UpLoadFile.php", Upload);
    return true;
}

}  // namespace velq::testing
