/*
 * Answers the staff tools' record and picture scripts from files below one folder.
 * InstallDevServer walks a table of record families and routes every script named there to the
 * handler for its operation, which receives the family's row and the one shared DevStore. A
 * handler first works out the folder and checks the names it was sent, and only then touches the
 * disk. Refused input gets 400, a missing file 404 and a failed write or delete 500. The store
 * keeps no records in memory, only the last number issued for each folder.
 */
#include "testing/fakeserver/DevServer.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"

namespace velq::testing {

namespace {

// One record family: its scripts (empty: none), the file-name prefix of its
// records, its store folder and the form fields that name subfolders.
struct DevFamily {
    const char* folder;
    const char* list;
    const char* record;
    const char* remove;
    const char* newNumber;
    const char* upload;
    const char* prefix;
    // The order is the nesting order: dirname1 "a" and dirname2 "b" lead to
    // event_route_scenario/a/b.
    std::vector<const char*> folderFields;
};

// The routes hold references to these rows, so the table must outlive the server's handlers and
// must not be changed once built.
const std::vector<DevFamily>& Families() {
    static const std::vector<DevFamily> kFamilies = {
        {"story",
         "GetScenarioList.php",
         "GetScenarioData.php",
         "DeleteScenarioData.php",
         "NewScenarioDataRegistrationCount.php",
         "upload.php",
         "ScenarioDataRegistration_",
         {}},
        {"event",
         "GetEventRegistrationList.php",
         "GetEventRegistrationData.php",
         "DeleteEventRegistrationData.php",
         "NewEventRegistrationCount.php",
         "UpLoadEventRegistration.php",
         "EventRegistration_",
         {}},
        {"event_route",
         "GetEventRoute_RegistrationList.php",
         "GetEventRoute_RegistrationData.php",
         "DeleteEventRoute_RegistrationData.php",
         "NewEventRoute_RegistrationCount.php",
         "UpLoadEventRoute_Registration.php",
         "EventRoute_Registration_",
         {"dirname"}},
        {"event_route_scenario",
         "GetEventRoute_Scenario_RegistrationList.php",
         "GetEventRoute_Scenario_RegistrationData.php",
         "DeleteEventRoute_Scenario_RegistrationData.php",
         "NewEventRoute_Scenario_RegistrationCount.php",
         "UpLoadEventRoute_Scenario_Registration.php",
         "EventRoute_Scenario_Registration_",
         {"dirname1", "dirname2"}},
        {"shop",
         "GetShopRegistrationList.php",
         "GetShopRegistrationData.php",
         "DeleteShopRegistrationData.php",
         "NewShopRegistrationCount.php",
         "UpLoadShopRegistration.php",
         "ShopRegistration_",
         {}},
        {"item",
         "GetItemRegistrationList.php",
         "GetItemRegistrationData.php",
         "DeleteItemRegistrationData.php",
         "NewItemRegistrationCount.php",
         "UpLoadItemRegistration.php",
         "ItemRegistration_",
         {}},
        {"still", "", "GetStillRegistrationData.php", "", "", "UpLoadStillRegistration.php", "StillRegistration_", {}},
    };
    return kFamilies;
}

// 1 << 20 is 1048576 bytes and 8 << 20 is 8388608. Content of exactly the limit is still accepted.
constexpr size_t kMaxRecordBytes = 1 << 20;
constexpr size_t kMaxImageBytes = 8 << 20;
// None of the signature's bytes is zero, so it can be kept and compared as a C string.
constexpr const char* kPngSignature = "\x89PNG\r\n\x1a\n";

Reply Text(std::string text, int status = 200) { return Reply{status, std::move(text), "text/plain"}; }
Reply Refused(const std::string& why) { return Text("refused: " + why, 400); }

// A form field of the post, or of the query for a GET.
std::optional<std::string> FieldOf(const Call& call, const std::string& name) {
    // A field in both places takes the form's value, and of repeated fields the first one counts.
    // A field sent empty is returned as an empty string, which is not the same as nullopt.
    for (const auto& [key, value] : call.form)
        if (key == name) return value;
    for (const auto& [key, value] : call.query)
        if (key == name) return value;
    return std::nullopt;
}

// The id of a record file name ("Prefix_12.json" -> 12), when it is a number.
std::optional<long long> IdOf(const std::string& name, const std::string& prefix) {
    const std::string suffix = ".json";
    // The length test asks for at least one character between prefix and suffix, so
    // "ItemRegistration_.json" is refused. It also keeps the two from overlapping in the pointers
    // below.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0) return std::nullopt;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    const char* b = name.data() + prefix.size();
    const char* e = name.data() + name.size() - suffix.size();
    long long id = 0;
    auto [end, ec] = std::from_chars(b, e, id);
    // from_chars stops at the first non-digit, so "12a" fails on end, and a number too big for
    // long long fails on ec. It does accept a minus sign, hence the test for negatives. Leading
    // zeros pass: "07" and "7" both give 7.
    if (ec != std::errc() || end != e || id < 0) return std::nullopt;
    return id;
}

// Maps families and calls to folders and record files below root_. All routes share one instance,
// so the numbers issued through one call are known to the next.
class DevStore {
public:
    explicit DevStore(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }

    // The family's folder for this call; nullopt when a folder field is
    // missing or not a bare name.
    std::optional<std::string> FolderFor(const DevFamily& f, const Call& call, std::string& why) const {
        std::string folder = engine::Files::Join(root_, f.folder);
        for (const char* field : f.folderFields) {
            auto value = FieldOf(call, field);
            // Each value is checked before it is joined, so a folder field cannot climb out of the
            // family's folder. A missing field is refused like a bad one, and why is set only
            // then.
            if (!value || !IsDevStoreName(*value)) {
                why = std::string("folder field \"") + field + "\" is not a bare name";
                return std::nullopt;
            }
            folder = engine::Files::Join(folder, *value);
        }
        return folder;
    }

    std::vector<std::string> Records(const DevFamily& f, const std::string& folder) const {
        std::vector<std::pair<long long, std::string>> found;
        for (const auto& name : engine::Files::List(folder))
            if (auto id = IdOf(name, f.prefix)) found.emplace_back(*id, name);
        // Sorting the pairs puts record 9 before record 10, which sorting by file name would not.
        // Equal numbers fall back to the name.
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& entry : found) out.push_back(std::move(entry.second));
        return out;
    }

    // A number no record of the folder has had in this run or on disk.
    long long NextNumber(const DevFamily& f, const std::string& folder) {
        // A folder not seen before starts from 0, so its first number is 1. If 3 was the last
        // issued and record 7 is on disk, the result is 8, and asking again gives 9 even when
        // nothing was uploaded.
        long long next = issued_[folder] + 1;
        for (const auto& name : engine::Files::List(folder))
            if (auto id = IdOf(name, f.prefix)) next = std::max(next, *id + 1);
        // Remembering the number keeps it from being issued again after its record is deleted. The
        // memory ends with the store; a new run starts from the files alone.
        issued_[folder] = next;
        return next;
    }

private:
    std::string root_;
    std::map<std::string, long long> issued_;
};

using Store = std::shared_ptr<DevStore>;
using FamilyHandler = Reply (*)(const DevFamily&, DevStore&, const Call&);

std::string RelativePath(const DevStore& store, const std::string& path) {
    // Cuts by length only, so path must begin with the root. With root "/tmp/devstore",
    // "/tmp/devstore/item/ItemRegistration_2.json" becomes "store/item/ItemRegistration_2.json".
    return path.size() > store.root().size() ? "store" + path.substr(store.root().size()) : path;
}

Reply ListRecords(const DevFamily& f, DevStore& store, const Call& call) {
    std::string why;
    auto folder = store.FolderFor(f, call, why);
    if (!folder) return Refused(why);
    // Made an array from the start so that a folder without records answers [] and not null.
    nlohmann::json paths = nlohmann::json::array();
    for (const auto& name : store.Records(f, *folder))
        paths.push_back(RelativePath(store, engine::Files::Join(*folder, name)));
    return Reply::Json(paths);
}

// The record file a call names, or a refusal.
std::optional<std::string> NamedRecord(const DevFamily& f, DevStore& store, const Call& call, Reply& refusal) {
    std::string why;
    auto folder = store.FolderFor(f, call, why);
    if (!folder) {
        refusal = Refused(why);
        return std::nullopt;
    }
    auto name = FieldOf(call, "filename");
    // The prefix check keeps a script to its own family: the item scripts accept no
    // "ShopRegistration_3.json". Refusal is filled in exactly when nullopt is returned.
    if (!name || !IsDevStoreName(*name) || !IdOf(*name, f.prefix)) {
        refusal = Refused("\"filename\" is not a record file name of this family");
        return std::nullopt;
    }
    return engine::Files::Join(*folder, *name);
}

Reply ReadRecord(const DevFamily& f, DevStore& store, const Call& call) {
    Reply refusal;
    auto path = NamedRecord(f, store, call, refusal);
    if (!path) return refusal;
    auto text = engine::Files::ReadText(*path);
    if (!text) return Text("no such record", 404);
    // The stored text goes out as it is, without being parsed again.
    return Reply{200, std::move(*text), "application/json"};
}

Reply DeleteRecord(const DevFamily& f, DevStore& store, const Call& call) {
    Reply refusal;
    auto path = NamedRecord(f, store, call, refusal);
    if (!path) return refusal;
    // Asked first so that a record that is not there gets 404, and 500 is left for a delete that
    // failed.
    if (!engine::Files::Exists(*path)) return Text("no such record", 404);
    if (!engine::Files::Remove(*path)) return Text("could not delete", 500);
    return Text("deleted " + engine::Files::FileName(*path));
}

Reply NewNumber(const DevFamily& f, DevStore& store, const Call& call) {
    std::string why;
    auto folder = store.FolderFor(f, call, why);
    if (!folder) return Refused(why);
    // Reserves the number without creating a file; the record appears only when it is uploaded.
    return Text(std::to_string(store.NextNumber(f, *folder)));
}

// The uploaded part named "file": its file name and its bytes.
std::optional<std::pair<std::string, std::string>> FilePart(const Call& call) {
    for (size_t i = 0; i < call.parts.size(); ++i)
        if (call.parts[i].name == "file") return std::make_pair(call.parts[i].fileName, call.Field("file"));
    return std::nullopt;
}

Reply UploadRecord(const DevFamily& f, DevStore& store, const Call& call) {
    std::string why;
    auto folder = store.FolderFor(f, call, why);
    if (!folder) return Refused(why);
    auto part = FilePart(call);
    if (!part) return Refused("no file part \"file\"");
    const auto& [name, content] = *part;
    if (!IsDevStoreName(name) || !IdOf(name, f.prefix)) return Refused("not a record file name of this family");
    if (content.size() > kMaxRecordBytes) return Refused("record too large");
    // With exceptions turned off, bad JSON comes back as a discarded value. The parse is only a
    // check: the bytes received are what is stored, so the sender's layout and key order survive.
    auto parsed = nlohmann::json::parse(content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return Refused("the record is not a JSON object");
    if (!engine::Files::WriteText(engine::Files::Join(*folder, name), content)) return Text("could not store", 500);
    return Text("uploaded " + name);
}

Reply ImageFetch(const DevStore& store, const Call& call) {
    auto name = FieldOf(call, "filename");
    if (!name || !IsDevStoreName(*name)) return Refused("\"filename\" is not a bare name");
    // Pictures of all families share one "images" folder, so their names must differ across
    // families.
    auto bytes = engine::Files::ReadBytes(engine::Files::Join(engine::Files::Join(store.root(), "images"), *name));
    if (!bytes) return Text("", 404);
    return Reply{200, std::string(bytes->begin(), bytes->end()), "image/png"};
}

Reply ImageUpload(const DevStore& store, const Call& call) {
    auto part = FilePart(call);
    if (!part) return Refused("no file part \"file\"");
    const auto& [name, content] = *part;
    if (!IsDevStoreName(name)) return Refused("not a bare file name");
    // rfind from position 0 is a starts-with test. Only the signature is checked, not the picture
    // after it.
    if (content.size() > kMaxImageBytes || content.rfind(kPngSignature, 0) != 0) return Refused("not a PNG picture");
    const std::string path = engine::Files::Join(engine::Files::Join(store.root(), "images"), name);
    if (!engine::Files::WriteText(path, content)) return Text("could not store", 500);
    return Text("uploaded " + name);
}

void RouteFamily(FakeGameServer& server, const Store& store, const DevFamily& f, const char* script,
                 FamilyHandler handler) {
    // The still family has no list, delete or number script; without this test each of them would
    // be routed at the bare prefix.
    if (*script == '\0') return;
    // The copied shared_ptr keeps the store alive as long as the route exists, while the family is
    // held by reference to the static table.
    server.Route(std::string(kDevPrefix) + script,
                 [store, &f, handler](const Call& call, Model&) { return handler(f, *store, call); });
}

}  // namespace

bool IsDevStoreName(const std::string& name) {
    // The limit is 200 bytes, not characters, so names in UTF-8 reach it sooner.
    if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would fall
    // below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == 0x7f) return false;
    // Names with a leading dot are refused as well, so no upload can create a hidden file.
    return name.front() != '.';
}

bool InstallDevServer(FakeGameServer& server, const std::string& folder) {
    // Done before any route is added, so a false return leaves the server as it was.
    if (!engine::Files::CreateDirectories(folder)) return false;
    auto store = std::make_shared<DevStore>(folder);
    for (const DevFamily& f : Families()) {
        RouteFamily(server, store, f, f.list, ListRecords);
        RouteFamily(server, store, f, f.record, ReadRecord);
        RouteFamily(server, store, f, f.remove, DeleteRecord);
        RouteFamily(server, store, f, f.newNumber, NewNumber);
        RouteFamily(server, store, f, f.upload, UploadRecord);
    }
    server.Route(std::string(kDevPrefix) + "GetImageData.php",
                 [store](const Call& call, Model&) { return ImageFetch(*store, call); });
    server.Route(std::string(kDevPrefix) + "UpLoadPNG.php",
                 [store](const Call& call, Model&) { return ImageUpload(*store, call); });
    return true;
}

}  // namespace velq::testing
