#include "game/core/DialogHelper.h"

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

using engine::PlayerPrefs;

bool DialogHelper::IsFirstCheck(const std::string& key, bool isCheckOnly) {
    if (PlayerPrefs::GetInt(key, 0) != 0) return false;
    if (!isCheckOnly) {
        PlayerPrefs::SetInt(key, 1);
        PlayerPrefs::Save();
    }
    return true;
}

engine::Coroutine DialogHelper::ShowTutorialDialog(const std::string& key,
                                                   const SystemTextManager::SystemLanguage& entry, int popsize) {
    if (!IsFirstCheck(key, false)) return {};
    return ShowDialog(entry, popsize);
}

engine::Coroutine DialogHelper::ShowDialog(const SystemTextManager::SystemLanguage& entry, int popsize) {
    if (!startCloseDialog) {
        engine::Log::Warning("DialogHelper: no dialog to show the hint");
        return {};
    }
    return startCloseDialog(SystemTextManager::GetSystemTextAutoLanguageSelect(entry),
                            SystemTextManager::GetSystemTitleAutoLanguageSelect(entry), popsize);
}

void DialogHelper::ResetTutorialFlag() {
    PlayerPrefs::Transaction tx;
    for (const char* key : kTutorialKeys) PlayerPrefs::SetInt(key, 0);
    tx.Commit();
    PlayerPrefs::Save();
}

// The world reset between tests puts these back to their start-up values.
namespace {
[[maybe_unused]] const bool kDialogHelperStatics = engine::World::KeepStatics(
    "DialogHelper", DialogHelper::startCloseDialog);
}  // namespace
