#pragma once
// The staff tools' traffic with the development server: one small script per
// operation and record family under one base address. Apart from the game
// server's client: no token, no "lang", no input blocking, no dialogs, no
// retries; every reply and failure goes to the log only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"

namespace tools {

// One record family's scripts (empty: the family has none) and file naming.
struct DevFamily {
    const char* list;
    const char* record;
    const char* remove;
    const char* newNumber;
    const char* upload;
    const char* filePrefix;  // + id + ".json"
    const char* mimeType;  // of the uploaded file part
    bool listIsPost;  // the route families send their folder fields
    const char* sceneAfterUpload;  // "" when the form stays
    bool uploadFileFirst = false;  // the event-route upload sends the file before its folder
};

extern const DevFamily kStoryFamily;

// Form fields naming a server folder, in the order sent.
using FolderFields = std::vector<std::pair<std::string, std::string>>;

// The base address (setting "dev_server_url"), always ending in "/".
std::string DevServerBaseUrl();

// What came back from one script.
struct DevReply {
    bool networkError = false;
    bool httpError = false;
    long responseCode = 0;
    std::string error;
    std::vector<uint8_t> bytes;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The text after the last path separator of a server path.
std::string FileNamePart(const std::string& path);
// A path list reply: a JSON array of strings; nullopt otherwise.
std::optional<std::vector<std::string>> DecodePathList(const std::string& text);
// An image fetch's reply counts as a picture only with a body whose text is
// neither empty nor exactly 512 long.
bool IsImageReply(const DevReply& reply);
// Width and height from a PNG header (bytes 16 to 23, big-endian).
std::optional<std::pair<uint32_t, uint32_t>> PngHeaderSize(const std::vector<uint8_t>& bytes);
// A number field as staff type it: a decimal whole number, else 0.
int ParseWholeNumber(const std::string& text);

// --- operations; each waits frame by frame for its one request ----------
engine::RoutineOf<DevReply> ListCall(const DevFamily& family, FolderFields folders);
engine::RoutineOf<DevReply> RecordCall(const DevFamily& family, FolderFields folders, std::string path);
engine::RoutineOf<DevReply> DeleteCall(const DevFamily& family, FolderFields folders, std::string path);
engine::RoutineOf<DevReply> NewNumberCall(const DevFamily& family);
// The upload's form, its parts in the family's order (the event route sends
// the file before its folder, every other family the folders first).
engine::WWWForm UploadForm(const DevFamily& family, const FolderFields& folders, const std::string& id,
                           const std::string& json);
engine::RoutineOf<DevReply> UploadCall(const DevFamily& family, FolderFields folders, std::string id, std::string json);
engine::RoutineOf<DevReply> ImageFetch(std::string filename);
engine::RoutineOf<DevReply> ImageUpload(std::vector<uint8_t> png);

// A list screen's load: the path list, then one record call per path in
// order, each reply logged and handed to `add` (which returns false for a
// reply that does not decode). Yields the paths when every record went in;
// nothing when the list or a record did not decode.
struct LoadedList {
    bool complete = false;
    std::vector<std::string> paths;
};
engine::RoutineOf<LoadedList> LoadList(const DevFamily& family, FolderFields folders,
                                       std::function<bool(const std::string& reply)> add);

// A form's save after its busy check: the new number when idShown is
// empty (a failure ends it, yielding false), then the upload of the record
// that `record(id)` writes. Yields true once the upload has answered.
engine::Routine SaveChain(const DevFamily& family, FolderFields folders, std::string idShown,
                          std::function<std::string(const std::string& id)> record);

}  // namespace tools
