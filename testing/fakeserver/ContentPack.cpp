#include "testing/fakeserver/ContentPack.h"

#include "testing/fakeserver/PasswordHash.h"

#include <fstream>
#include <sstream>

namespace velq::testing {

namespace {

using nlohmann::json;

bool ReadWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A listed name stays inside the folder: relative, no "..", no empty parts.
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.back() == '/') return false;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

}  // namespace

bool UseContentPack(const std::string& folder, Model& model, std::string& error) {
    const std::string indexPath = folder + "/content.json";
    std::string text;
    if (!ReadWhole(indexPath, text)) {
        error = "content: no index " + indexPath;
        return false;
    }
    const json index = json::parse(text, nullptr, false);
    if (!index.is_object() || !index.contains("timestamp") || !index["timestamp"].is_string() ||
        !index.contains("assets") || !index["assets"].is_array()) {
        error = "content: unreadable index " + indexPath;
        return false;
    }
    json assets = json::array();
    for (const auto& a : index["assets"]) {
        const bool shaped = a.is_object() && a.contains("assetID") && a["assetID"].is_string() && a.contains("lang") &&
                            a["lang"].is_string() && a.contains("file") && a["file"].is_string() &&
                            a.contains("fileSize") && a["fileSize"].is_number_integer() && a.contains("sha256") &&
                            a["sha256"].is_string();
        const std::string file = shaped ? a["file"].get<std::string>() : "";
        if (!shaped || !SafeName(file)) {
            error = "content: bad entry in " + indexPath + ": " + a.dump();
            return false;
        }
        std::string bytes;
        if (!ReadWhole(folder + "/" + file, bytes)) {
            error = "content: listed file missing: " + file;
            return false;
        }
        if (static_cast<int64_t>(bytes.size()) != a["fileSize"].get<int64_t>() || Sha256Hex(bytes) != a["sha256"]) {
            error = "content: " + file + " does not match its size and hash in the index";
            return false;
        }
        assets.push_back({{"assetID", a["assetID"]}, {"lang", a["lang"]}, {"file", file}, {"fileSize", a["fileSize"]}});
    }
    // A world scenario may name its text as a file of the pack's "scripts/"; a pack without that file
    // leaves the scenario's own text, and a scenario with neither is refused.
    if (model.data.contains("scenarios") && model.data["scenarios"].is_object())
        for (auto& [id, scenario] : model.data["scenarios"].items()) {
            if (!scenario.is_object() || !scenario.contains("route1ScenarioFile")) continue;
            const json name = scenario["route1ScenarioFile"];
            scenario.erase("route1ScenarioFile");
            std::string script;
            const bool named = name.is_string() && SafeName(name.get<std::string>());
            if (named && ReadWhole(folder + "/scripts/" + name.get<std::string>(), script)) {
                scenario["route1ScenarioData"] = script;
            } else if (!named || !scenario.contains("route1ScenarioData")) {
                error = "content: scenario " + id + " names no readable script: " + name.dump();
                return false;
            }
        }
    model.data["assets"] = std::move(assets);
    model.data["timestamp"] = index["timestamp"];
    model.ServeFolder(folder);
    return true;
}

}  // namespace velq::testing
