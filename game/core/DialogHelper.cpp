/*
 * Shows hint dialogs, with a PlayerPrefs flag per hint deciding whether it was already shown.
 * ShowTutorialDialog claims the flag and then goes through ShowDialog, which can also be called
 * directly to show a text regardless of flags.
 */
#include "game/core/DialogHelper.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "game/core/MyDialog.h"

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
    // The flag is set before the dialog is asked for, so a second call while the hint is still
    // open shows nothing.
    if (!IsFirstCheck(key, false)) return {};
    return ShowDialog(entry, popsize);
}

engine::Coroutine DialogHelper::ShowDialog(const SystemTextManager::SystemLanguage& entry, int popsize) {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        engine::Log::Warning("DialogHelper: no dialog to show the hint");
        return {};
    }
    return dialog->ShowDialogCloseStart(SystemTextManager::GetSystemTextAutoLanguageSelect(entry),
                                        SystemTextManager::GetSystemTitleAutoLanguageSelect(entry),
                                        static_cast<MyDialog::POPSIZE>(popsize));
}

void DialogHelper::ResetTutorialFlag() {
    PlayerPrefs::Transaction tx;
    // Writing 0 equals removing the key, since IsFirstCheck reads a missing flag as 0.
    for (const char* key : kTutorialKeys) PlayerPrefs::SetInt(key, 0);
    tx.Commit();
    PlayerPrefs::Save();
}
