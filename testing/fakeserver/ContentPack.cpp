/*
 * Checks a content folder against its index, loads its scripts into the model and picks one
 * language out of JSON values. UseContentPack verifies the listed files, swaps scenario file names
 * for script text and, once all checks have passed, gives the model the asset list, timestamp and
 * folder. Texts in other languages sit beside the default ones under the kLanguageVersions key;
 * ApplyLanguage merges the wanted language over the defaults and removes that key.
 * DropLanguageVersions and CarryLanguageVersions keep these versions in step when a field is
 * replaced or copied to another record.
 */
#include "testing/fakeserver/ContentPack.h"

#include "testing/fakeserver/PasswordHash.h"

#include <cctype>
#include <filesystem>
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
    // getline gives no empty part after a final slash, so "a/" would pass the loop and has to be
    // caught here; "a//b" fails in the loop on its empty middle part.
    if (name.empty() || name[0] == '/' || name.back() == '/') return false;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// The same script in the other languages of the pack (scripts/<code>/), as language versions.
void AddLanguageScripts(const std::string& folder, const std::string& name, json& scenario) {
    std::error_code ec;
    // With an error code, a pack without a scripts folder gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/scripts", ec)) {
        const std::string lang = entry.path().filename().string();
        std::string script;
        if (entry.is_directory(ec) && IsLanguageCode(lang) && ReadWhole(entry.path().string() + "/" + name, script))
            scenario[kLanguageVersions][lang]["route1ScenarioData"] = script;
    }
}

void ApplyVersion(json& value, const std::string& lang) {
    if (value.is_array()) {
        for (auto& item : value) ApplyVersion(item, lang);
        return;
    }
    if (!value.is_object()) return;
    if (auto versions = value.find(kLanguageVersions); versions != value.end()) {
        // Copied out first, because the erase destroys the versions. If the default title is "A"
        // and the "en" version has title "B", "en" gives "B" and a language with no version keeps
        // "A"; the versions are removed either way.
        const json chosen = versions->is_object() && versions->contains(lang) ? (*versions)[lang] : json();
        value.erase(versions);
        if (chosen.is_object())
            for (const auto& [key, member] : chosen.items()) value[key] = member;
    }
    // Runs after the merge, so values brought in by the chosen version are searched for nested
    // versions too.
    for (auto& [key, member] : value.items()) ApplyVersion(member, lang);
}

}  // namespace

bool IsLanguageCode(const std::string& code) {
    return code.size() == 2 && std::islower(static_cast<unsigned char>(code[0])) &&
           std::islower(static_cast<unsigned char>(code[1]));
}

void ApplyLanguage(json& value, const std::string& lang) { ApplyVersion(value, lang); }

// For a field whose default text is being replaced: its old translations would otherwise be merged
// over the new text by ApplyLanguage.
void DropLanguageVersions(json& record, const std::string& key) {
    auto versions = record.find(kLanguageVersions);
    if (versions == record.end() || !versions->is_object()) return;
    for (auto& [lang, version] : versions->items())
        if (version.is_object()) version.erase(key);
}

// Each pair is the key in `from` and the key it gets in `to`. A language whose version lacks the
// key adds nothing.
void CarryLanguageVersions(const json& from, json& to,
                           std::initializer_list<std::pair<const char*, const char*>> keys) {
    const auto versions = from.find(kLanguageVersions);
    if (versions == from.end() || !versions->is_object() || !to.is_object()) return;
    for (const auto& [lang, version] : versions->items()) {
        if (!version.is_object()) continue;
        for (const auto& [key, as] : keys)
            if (auto text = version.find(key); text != version.end()) to[kLanguageVersions][lang][as] = *text;
    }
}

void ApplyLanguage(Reply& reply, const std::string& lang) {
    // The plain text search spares replies without versions the parse, and leaves their bytes as
    // they are instead of having dump write them anew.
    if (reply.contentType != "application/json" || reply.body.find(kLanguageVersions) == std::string::npos) return;
    json value = json::parse(reply.body, nullptr, false);
    if (value.is_discarded()) return;
    ApplyLanguage(value, lang);
    reply.body = value.dump();
}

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
        // Each member's presence and type are tested before it is used, since get throws on a
        // wrong type and indexing a const value needs the key to exist.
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
        // The size is compared first, so a file of the wrong length is refused without being
        // hashed.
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
            // A copy, because the member is erased on the next line while the name is still needed
            // for the script path and the error text.
            const json name = scenario["route1ScenarioFile"];
            scenario.erase("route1ScenarioFile");
            std::string script;
            const bool named = name.is_string() && SafeName(name.get<std::string>());
            if (named && ReadWhole(folder + "/scripts/" + name.get<std::string>(), script)) {
                scenario["route1ScenarioData"] = script;
                // The old translations belong to the text just replaced. They have to go before
                // AddLanguageScripts, or the drop would remove the versions it adds.
                DropLanguageVersions(scenario, "route1ScenarioData");
                AddLanguageScripts(folder, name.get<std::string>(), scenario);
            } else if (!named || !scenario.contains("route1ScenarioData")) {
                // A bad name ends up here even when the scenario has its own text; a good name
                // without a readable file does so only when there is no text to fall back on.
                error = "content: scenario " + id + " names no readable script: " + name.dump();
                return false;
            }
        }
    // Set only now, so a refused pack leaves the model's asset list and timestamp as they were.
    model.data["assets"] = std::move(assets);
    model.data["timestamp"] = index["timestamp"];
    model.ServeFolder(folder);
    return true;
}

}  // namespace velq::testing
