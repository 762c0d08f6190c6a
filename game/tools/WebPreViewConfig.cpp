/*
 * Reads two small text files and writes what they say straight into the static settings of
 * WebPreViewScript. LoadConfigFile takes the mode file first and the address file second, and
 * passes their text to the two line readers. Both readers share SplitLines and Skipped, and match
 * names and keys exactly, so a value that no line sets stays as it was.
 */
#include "game/tools/WebPreViewConfig.h"

#include <cctype>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/assets/FileManager.h"
#include "game/assets/WebPreViewScript.h"
#include "game/core/TextLines.h"

namespace tools {

namespace {

struct ModeEntry {
    const char* name;
    int mode;
};
// Read in both directions: ReadModeLines goes from name to number, ModeName from number to name.
constexpr ModeEntry kModes[] = {{"AllServer", WebPreViewScript::AllServer},
                                {"ServerAndLocalAndBuildIn", WebPreViewScript::ServerAndLocalAndBuildIn},
                                {"LocalAndBuildIn", WebPreViewScript::LocalAndBuildIn},
                                {"BuildIn", WebPreViewScript::BuildIn}};

// The address file's keys in the order they are tested.
struct AddressKey {
    const char* key;
    const char* name;  // of the static, for the log
    std::string* value;
};
// Each entry points at the static it fills, so a new key needs only a new row here. The table is
// built on the first call.
const std::vector<AddressKey>& AddressKeys() {
    static const std::vector<AddressKey> kKeys = {
        {"ServerURL", "preViewFileURL", &WebPreViewScript::preViewFileURL},
        {"Chara", "preViewFileDir_CharaImage", &WebPreViewScript::preViewFileDir_CharaImage},
        {"CharaCSV", "preViewFileDir_CharaCSV", &WebPreViewScript::preViewFileDir_CharaCSV},
        {"BG", "preViewFileDir_BG", &WebPreViewScript::preViewFileDir_BG},
        {"CG", "preViewFileDir_CG", &WebPreViewScript::preViewFileDir_CG},
        {"BGM", "preViewFileDir_BGM", &WebPreViewScript::preViewFileDir_BGM},
        {"SE", "preViewFileDir_SE", &WebPreViewScript::preViewFileDir_SE},
        {"VOICE", "preViewFileDir_VOICE", &WebPreViewScript::preViewFileDir_VOICE},
        {"FaceCSV", "preViewFileDir_FaceCSV", &WebPreViewScript::preViewFileDir_FaceCSV},
    };
    return kKeys;
}

// Blank after its leading white space, or a ";" comment.
bool Skipped(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // The first test also covers an empty line, so line[0] is read only when there is a character.
    // A ";" marks a comment only in the first column.
    return i == line.size() || line[0] == ';';
}

}  // namespace

std::string WebPreViewConfig::ConfigFolder() { return FileManager::DevelopmentTreePath() + "/config/"; }

// A number that is not in the table is reported as "BuildIn".
std::string WebPreViewConfig::ModeName(int mode) {
    for (const ModeEntry& m : kModes)
        if (m.mode == mode) return m.name;
    return "BuildIn";
}

void WebPreViewConfig::ReadModeLines(const std::string& text) {
    for (const std::string& line : SplitLines(text)) {
        if (Skipped(line)) continue;
        for (const ModeEntry& m : kModes)
            if (line == m.name) WebPreViewScript::preViewMode = m.mode;
    }
}

void WebPreViewConfig::ReadAddressLines(const std::string& text) {
    for (const std::string& line : SplitLines(text)) {
        if (Skipped(line)) continue;
        // The key is all that stands before the first "=", spaces included, so "BG =" does not
        // match "BG". Without an "=" the whole line is the key.
        const std::string key = line.substr(0, line.find('='));
        for (const AddressKey& k : AddressKeys()) {
            if (key != k.key) continue;
            const size_t open = line.find('"');
            // A key without a quoted value ends the reading here.
            if (open == std::string::npos) return;
            // In BG="a/b" the quotes are at 3 and 7, so 7 - 3 - 1 = 3 characters are taken. If the
            // closing quote is missing, the value runs to the end of the line.
            const size_t close = line.find('"', open + 1);
            *k.value = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
            engine::Log::Info(std::string(k.name) + " = " + *k.value);
            // The keys differ from one another, so no later row could match this line.
            break;
        }
    }
}

void WebPreViewConfig::LoadConfigFile() {
    FileManager::Instance();
    const std::string folder = ConfigFolder();
    if (auto mode = engine::Files::ReadText(folder + kModeFile)) {
        ReadModeLines(*mode);
        // Logs the mode now in force, which is the earlier one when no line named a mode.
        engine::Log::Info(ModeName(WebPreViewScript::preViewMode));
    }
    // Read whether or not the mode file was found; the two files do not depend on each other.
    auto address = engine::Files::ReadText(folder + kAddressFile);
    if (!address) return;
    ReadAddressLines(*address);
}

}  // namespace tools
