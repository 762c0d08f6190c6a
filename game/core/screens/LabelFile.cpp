/*
 * Looks up a caption by group and key in the system-text table and picks the current language's
 * text.
 */
#include "game/core/screens/LabelFile.h"

#include "engine/core/Log.h"
#include "game/core/SystemTextManager.h"

namespace screens {

namespace {

const SystemTextManager::SystemLanguage* Find(const std::string& group, const std::string& key) {
    // Without this a caption asked for before start-up has loaded the table would be reported as
    // lacking.
    if (SystemTextManager::systemTextJson.labels.empty()) SystemTextManager::InitSystemText();
    return SystemTextManager::Label(group, key);
}

}  // namespace

std::string LabelFrom(const std::string& group, const std::string& key) {
    if (const auto* entry = Find(group, key)) return SystemTextManager::GetSystemTextAutoLanguageSelect(*entry);
    engine::Log::Error("no caption for \"" + key + "\" in the labels " + group);
    return key;
}

}  // namespace screens
