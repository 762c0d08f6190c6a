/*
 * Shows the finished check held in VELQMainSystem::checkFinish, then its dialogs one after
 * another, and posts the player's memo under that check's id. Start fills the text before it
 * launches PopupRoutine; SendMemoText copies the field into memoText, from which MemoRoutine
 * builds its request.
 */
#include "game/events/StressCheckResult.h"

#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/events/StressCheckResultText.h"

namespace {

void FitHeight(engine::Text* t) {
    if (t) t->gameObject()->transform()->sizeDelta.y = t->preferredHeight();
}

}  // namespace

void StressCheckResult::Start() {
    const auto& finish = VELQMainSystem::checkFinish;
    if (resultText) resultText->text = finish ? events::StressCheckResultText(*finish) : "";
    FitHeight(resultText.get());
    StartCoroutine(PopupRoutine());
}

// Each dialog is awaited before the next opens. The list is built once and lives in the coroutine
// for the whole loop.
engine::Routine StressCheckResult::PopupRoutine() {
    const auto& finish = VELQMainSystem::checkFinish;
    if (!finish) co_return;
    for (const events::StressCheckPopup& popup : events::StressCheckResultPopups(*finish)) {
        // Input has to be on for the player to close the dialog.
        MyWebRequest::SetInputActive(true);
        MyDialog* dialog = MyDialog::Instance();
        if (!dialog) co_return;
        engine::Routine shown = dialog->ShowDialogCLOSE(popup.text, "", popup.size);
        co_await std::move(shown);
    }
}

void StressCheckResult::SetMemoText(engine::InputField* field) {
    if (!field || !memoText) return;
    memoText->text = field->text();
    FitHeight(memoText.get());
}

void StressCheckResult::SendMemoText(engine::InputField* field) {
    SetMemoText(field);
    StartCoroutine(MemoRoutine());
}

engine::Routine StressCheckResult::MemoRoutine() {
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("memo", memoText ? memoText->text : "");
    const auto& finish = VELQMainSystem::checkFinish;
    // A missing record or a missing id is sent as 0.
    form.AddField("id", finish ? finish->id.value_or(0) : 0);
    engine::Routine post = MyWebRequest::Post("user/check/memo/add", MyWebRequest::OK_RETRY, form);
    co_await std::move(post);
    MyWebRequest::SetInputActive(true);
}
