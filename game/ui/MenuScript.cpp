/*
 * Carries out the menu's own entries; only the cache clear takes more than one call. It runs as a
 * coroutine because it has to wait for the player's answer, and nothing is deleted before a yes.
 */
#include "game/ui/MenuScript.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/flow/SupportMail.h"

void MenuScript::Inquire() { MailerRequest::OpenMailer(); }

void MenuScript::ClearCache() { StartCoroutine(ClearCacheCoroutine()); }

void MenuScript::Delete(const std::string& targetDirectoryPath, bool isRootDelete) {
    flow::DeleteFolder(targetDirectoryPath, isRootDelete);
}

engine::Routine MenuScript::ClearCacheCoroutine() {
    MyDialog* dialog = MyDialog::Instance();
    // With no dialog to ask through, the cache stays as it is.
    if (!dialog) co_return;
    engine::Ref<MyDialog> ref(dialog);
    const std::string question =
        SystemTextManager::GetSystemTextAutoLanguageSelect(SystemTextManager::systemTextJson.etc.deletingTheCachedData);
    co_await dialog->ShowDialogYESNO(question, "", MyDialog::M, 26, 1.0f, 36, 1.0f);
    // The dialog can be destroyed during the wait, so it is reached through the Ref from here on.
    if (!ref || !ref->GetReturnYESNO()) co_return;
    flow::ClearDownloadCache();
    co_await engine::NextFrame{};
    engine::SceneManager::LoadSceneAsync("DownloadAssets");
    co_yield true;
}

void WebPage::StartWebView() {
    engine::Application::OpenURL(engine::Settings::GetString(kAddressSetting, kAddressDefault));
}
