/*
 * Drives the title's transfer panel. ShowTransferCanvas fills and opens it, and DecideTransfer
 * starts the coroutine that compares the code, makes sure the needed records are loaded, posts
 * "transfer/do" and refreshes the status. A refusal can arrive as a failed post or as a successful
 * one with an hour in apiError, so both are tested. Each way out of that coroutine turns input
 * back on, and does so before a dialog is awaited.
 */
#include "game/flow/TakeOver.h"

#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ServerCall.h"
#include "game/flow/SupportMail.h"

using engine::Routine;

namespace {

const SystemTextManager::SystemTextItem_ETC& Etc() { return SystemTextManager::systemTextJson.etc; }
std::string T(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

// An unassigned field reads as empty text.
std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

// The text is owned by the coroutine until it is moved into the dialog. Without a dialog instance
// the routine ends at once and the caller simply goes on.
Routine ShowOK(std::string text) {
    if (MyDialog* dialog = MyDialog::Instance()) co_await dialog->ShowDialogOK(std::move(text));
}

Routine ShowClose(std::string text) {
    if (MyDialog* dialog = MyDialog::Instance()) co_await dialog->ShowDialogCLOSE(std::move(text), "", MyDialog::M);
}

// The time-limit refusal with its hours (no initializer list in a routine's frame).
std::string HoursText(int hours) {
    return SystemTextManager::CountReplace(T(Etc().youCanTakeOverAgainAfterHoursSinceTheLastTakeover), "[num]", hours);
}

}  // namespace

void TopManager::Start() { MyWebRequest::SetInputActive(true); }

// The texts are looked up at each opening, so they follow the current language. The fields are
// emptied so that an earlier code or password does not stay on screen, and without notifying, so
// that their change handlers do not run.
void TopManager::ShowTransferCanvas() {
    if (notes) notes->text = T(Etc().notes);
    if (ReadText)
        ReadText->text = T(Etc().ifYouTakeoverBetweenDifferentOSs) + "\n\n" + T(Etc().whenTrasrferOfTheAbovePattern) +
                         "\n\n" + T(Etc().enterYourDataTransferIDAndPassword) + "\n\n" +
                         T(Etc().currentPlayDataWillBeDeleted);
    if (inputField_id) inputField_id->SetTextWithoutNotify("");
    if (inputField_password) inputField_password->SetTextWithoutNotify("");
    if (DataTransferCanvas) DataTransferCanvas->SetActive(true);
}

void TopManager::HideTransferCanvas() {
    if (DataTransferCanvas) DataTransferCanvas->SetActive(false);
}

void TopManager::DecideTransfer() { StartCoroutine(DecideTransferCoroutine()); }

void TopManager::ContactButton() { MailerRequest::OpenMailer(); }

engine::WWWForm TopManager::TransferForm(const std::string& code, const std::string& password) {
    engine::WWWForm form;
    form.AddField("transferCode", code);
    form.AddField("password", password);
    form.AddField("platform", engine::Application::platformName());
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

Routine TopManager::PrepareRecords() {
    // Records that are already loaded are not fetched again. Stories are requested before
    // characters, and if the story call fails the routine ends without yielding true.
    if (!VELQMainSystem::characterGet) {
        Routine stories = flow::Call("user/story/get", MyWebRequest::OK_RETRY);
        if (!co_await std::move(stories)) co_return;
        Routine characters = flow::Call("character/get", MyWebRequest::OK_RETRY);
        co_await std::move(characters);
    }
    if (!VELQMainSystem::userStatus) {
        Routine status = flow::Call("user/status", MyWebRequest::OK_RETRY);
        co_await std::move(status);
    }
    // The caller takes this value as permission to post; an end without it stops the take-over.
    co_yield true;
}

Routine TopManager::DecideTransferCoroutine() {
    const std::string code = FieldText(inputField_id);
    // This device's own code cannot move its account onto itself.
    if (code == engine::PlayerPrefs::GetString("velq_transfer_code", "")) {
        MyWebRequest::SetInputActive(true);
        co_await ShowOK(T(Etc().pleaseUseThisCodeOnADifferentTerminal));
        co_return;
    }
    // Built before the next await, so the values sent are those present when the button was
    // pressed, even if the fields change meanwhile.
    engine::WWWForm form = TransferForm(code, FieldText(inputField_password));
    // Has to come before the post, because the reply decoder works with these records.
    if (!co_await PrepareRecords()) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // The text for a wrong ID or password is handed to Post, so the failure branch below adds no
    // message of its own.
    Routine post = MyWebRequest::Post("transfer/do", MyWebRequest::OK, form, true, T(Etc().iDAndPASSAreWrong));
    const bool moved = co_await std::move(post);
    if (!moved) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // A completed post can still be a refusal. With an hour of 5, the panel closes and the dialog
    // shows the time-limit text for 5 hours.
    if (VELQMainSystem::apiError && VELQMainSystem::apiError->hour) {
        // Refused: the account was taken over too recently.
        MyWebRequest::SetInputActive(true);
        HideTransferCanvas();
        co_await ShowOK(HoursText(*VELQMainSystem::apiError->hour));
        co_return;
    }
    // Unlike in PrepareRecords, the status is fetched even if one is loaded, since that one may
    // belong to the account just replaced.
    Routine status = flow::Call("user/status", MyWebRequest::OK_RETRY);
    co_await std::move(status);
    Routine current = flow::Call("user/status/current/get", MyWebRequest::OK_RETRY);
    co_await std::move(current);
    MyWebRequest::SetInputActive(true);
    const std::string success = "Success";
    co_await ShowClose(success);
    HideTransferCanvas();
    // Only a completed take-over reaches this value; the earlier exits return without one.
    co_yield true;
}
