/*
 * Decides what the resource sync fetches and under which local names, without touching a file
 * itself. ChangedResources parses the reply's dates and the stored ones as JSON and compares them
 * name by name through DateText, where a missing date counts as a change. LocalResourceName cuts a
 * server name down to its file part, and IsSafeResourceName then judges that bare name, not the
 * full server path.
 */
#include "game/tools/ResourceSyncNames.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "game/tools/DevServerProtocol.h"

namespace tools {

namespace {

constexpr size_t kMaxNameBytes = 200;

// A date's text form; nullopt when the object has no such name.
std::optional<std::string> DateText(const nlohmann::json& dates, const std::string& name) {
    if (!dates.is_object()) return std::nullopt;
    auto it = dates.find(name);
    if (it == dates.end() || it->is_null()) return std::nullopt;
    // A date that is not a string is compared by its JSON text, so the number 5 and the string "5"
    // count as the same date.
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

std::string SyncFolderPath() { return engine::Files::Join(engine::Paths::PersistentDataPath(), kSyncFolder); }

std::string LocalResourceName(const std::string& resourceName) { return FileNamePart(resourceName); }

bool IsSafeResourceName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and fail the
    // control-byte test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    return name != kCreateTimeFile && name != kDatesFile;
}

std::optional<std::vector<std::string>> ChangedResources(const std::vector<std::string>& names,
                                                         const std::string& replyDates,
                                                         const std::optional<std::string>& storedDates) {
    const auto reply = nlohmann::json::parse(replyDates, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
    if (!storedDates) return names;
    // Text that does not parse gives a discarded value, which DateText treats as having no names,
    // so every name is fetched.
    const auto stored = nlohmann::json::parse(*storedDates, nullptr, false);
    std::vector<std::string> out;
    for (const std::string& name : names) {
        const auto now = DateText(reply, name);
        const auto before = DateText(stored, name);
        if (!now || !before || *now != *before) out.push_back(name);
    }
    return out;
}

}  // namespace tools
