/*
 * Runs the dialog panels as routines that end once the player has answered and the panel has faded
 * out. Most Show calls pick a panel and hand it to RunPanel, which fills it, waits until
 * DecideYESNO sets decide, fades it out and clears decide; the answer stays in retFlag for the
 * caller. The panels share this one set of flags, so a dialog has to finish before the next is
 * asked. The notify panel and the interstitial take no answer and use just the fade helpers and
 * showDialog.
 */
#include "game/core/MyDialog.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/core/MyDialogPaths.h"

namespace {

engine::Ref<MyDialog>& TheInstance() {
    static engine::Ref<MyDialog> instance;
    return instance;
}

constexpr float kInterstitialSeconds = 3.0f;

// The answer a key or pad player gets first: YES, OK or CLOSE.
engine::GameObject* FirstAnswer(engine::GameObject* panel) {
    // The first button that is active and selectable wins, so a panel without a usable YES or OK
    // falls through to CLOSE.
    for (const char* path : {dialog_paths::kYesButton, dialog_paths::kOkButton, dialog_paths::kCloseButton})
        if (engine::RectTransform* t = panel->transform()->Find(path))
            if (t->gameObject()->activeInHierarchy() && t->gameObject()->GetComponent<engine::Selectable>())
                return t->gameObject();
    return nullptr;
}

// Held as a Ref because the selected object may be destroyed while the dialog is open;
// RestoreSelection then finds it null and leaves the selection alone.
engine::Ref<engine::GameObject> CurrentSelection() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    return engine::Ref<engine::GameObject>(es ? es->currentSelectedGameObject() : nullptr);
}

// Return and "Circle" answer the dialog through the selection; what was
// selected before comes back when it closes.
void SelectAnswer(engine::GameObject* panel) {
    engine::EventSystem* es = engine::EventSystem::current.get();
    if (engine::GameObject* answer = es && panel ? FirstAnswer(panel) : nullptr) es->SetSelectedGameObject(answer);
}

void RestoreSelection(const engine::Ref<engine::GameObject>& before) {
    engine::EventSystem* es = engine::EventSystem::current.get();
    if (!es) return;
    // Remembered once the panel had taken the selection: the panel's layer has given it back already.
    if (!before || !before->activeInHierarchy()) return;
    es->SetSelectedGameObject(before.get());
}

// The message takes the hidden title bar's room, so no empty band stays above it.
void PlaceMessageBox(const MyDialog::DialogClass& panel, bool titleShown) {
    engine::Text* text = panel.text.get();
    if (!text) return;
    // In a scrolling panel the text's parent is what gets placed, since the text itself moves and
    // grows inside it; otherwise the text's own rectangle is placed.
    engine::RectTransform* box = panel.scrollRect ? text->transform()->parent() : text->rectTransform();
    engine::RectTransform* window = box ? box->parent() : nullptr;
    if (!window) return;
    const dialog_paths::Band band = dialog_paths::MessageBand(window->sizeDelta.y, titleShown);
    box->anchoredPosition.y = band.centerY;
    box->sizeDelta.y = band.height;
    box->MarkChanged();
}

}  // namespace

MyDialog* MyDialog::Instance() { return TheInstance().get(); }

void MyDialog::Awake() { TheInstance() = this; }

void MyDialog::OnDestroy() {
    // When a newer dialog has already registered itself in Awake, destroying the older one must
    // not clear the newer entry.
    if (TheInstance().get() != this) return;
    TheInstance() = nullptr;
}

// Only records the answer. RunPanel polls decide once a frame and does the closing, so a button
// handler needs nothing more than this call.
void MyDialog::DecideYESNO(bool flag) {
    decide = true;
    retFlag = flag;
}

// Sizes other than SS and LL get the middle panel.
MyDialog::DialogClass& MyDialog::YesNoPanel(POPSIZE popsize) {
    if (popsize == SS) return yesno_SS;
    if (popsize == LL) return yesno_LL;
    return yesno;
}

MyDialog::DialogClass& MyDialog::ClosePanel(POPSIZE popsize) {
    if (popsize == SS) return close_SS;
    if (popsize == LL) return close_LL;
    return close;
}

// The height is set before scrolling because the scroll position is relative to the content's
// height; 1 is the top, so a long text opens at its first line.
void MyDialog::FitLongText(const DialogClass& panel) {
    if (engine::Text* text = panel.text.get()) {
        engine::RectTransform* rt = text->rectTransform();
        rt->sizeDelta.y = text->preferredHeight();
        rt->MarkChanged();
    }
    if (panel.scrollRect) panel.scrollRect->SetVerticalNormalizedPosition(1.0f);
    if (panel.contentSizeFitter) panel.contentSizeFitter->SetLayoutVertical();
}

// The arguments are taken by value because the routine lives on over many frames, long after the
// caller's own strings may be gone.
engine::Routine MyDialog::RunPanel(DialogClass panel, std::string text, std::string titleText, bool hasTitle,
                                   bool fitLong, Style style) {
    // The component can be destroyed during a wait, so self is tested after each one before a
    // member is touched again.
    engine::Ref<MyDialog> self(this);
    showDialog = true;
    // With no panel nobody could ever answer, so the routine ends at once and lowers showDialog
    // instead of waiting forever.
    if (!panel.obj) {
        engine::Log::Error("MyDialog: the panel to show is missing from the template");
        showDialog = false;
        co_return;
    }
    panel.obj->SetActive(true);
    StartFade(panel.obj.get(), AlphaMotion::SHOW);
    const engine::Ref<engine::GameObject> selectedBefore = CurrentSelection();

    if (engine::Text* t = panel.text.get()) {
        t->text = text;
        if (style.setFonts) {
            t->fontSize = style.fontSize;
            t->lineSpacing = style.lineSpacing;
        }
    }
    if (fitLong) FitLongText(panel);
    if (hasTitle) {
        if (engine::Text* t = panel.titleText.get()) {
            t->text = titleText;
            // A dialog asked without a title shows no empty bar where it would be.
            if (engine::RectTransform* bar = t->transform()->parent()) bar->gameObject()->SetActive(!titleText.empty());
            PlaceMessageBox(panel, !titleText.empty());
            if (style.setFonts) {
                t->fontSize = style.titleFontSize;
                t->lineSpacing = style.titleLineSpacing;
            }
        }
    }

    // A press during the fade-in counts; the fade-out starts from there. The
    // answer takes the selection a frame on, so the press that asked is not
    // taken for the answer.
    bool answerSelected = false;
    while (!decide) {
        co_await engine::NextFrame{};
        if (!self) co_return;
        if (!answerSelected && !decide) SelectAnswer(panel.obj.get());
        answerSelected = true;
    }
    StartFade(panel.obj.get(), AlphaMotion::HIDE);
    engine::Routine hidden = WaitFade(panel.obj);
    co_await std::move(hidden);
    if (!self) co_return;
    if (panel.obj) panel.obj->SetActive(false);
    // Cleared after the fade-out, so a second press while the panel fades is swallowed too; left
    // set, it would close the next dialog as soon as it opened.
    decide = false;
    showDialog = false;
    RestoreSelection(selectedBefore);
}

// A plain function that returns RunPanel's routine, so showDialog is already up when the call
// returns, whenever the routine is first run.
engine::Routine MyDialog::ShowDialogYESNO(std::string text, std::string titleText, POPSIZE popsize, int fontSize,
                                          float lineSpacing, int titleFontSize, float titleLineSpacing) {
    showDialog = true;
    Style style{true, fontSize, lineSpacing, titleFontSize, titleLineSpacing};
    return RunPanel(YesNoPanel(popsize), std::move(text), std::move(titleText), true, popsize == LL, style);
}

// The size argument is ignored: there is a single panel for this question.
engine::Routine MyDialog::ShowDialogSURENO(std::string text, std::string titleText, POPSIZE, int fontSize,
                                           float lineSpacing, int titleFontSize, float titleLineSpacing) {
    showDialog = true;
    Style style{true, fontSize, lineSpacing, titleFontSize, titleLineSpacing};
    return RunPanel(sureno_SS, std::move(text), std::move(titleText), true, false, style);
}

engine::Routine MyDialog::ShowDialogOK(std::string text) {
    showDialog = true;
    // Drops the answer left over from an earlier dialog.
    retFlag = false;
    // The last three members stay null; with hasTitle and fitLong both false, RunPanel does not
    // use them.
    DialogClass panel{ok, okText, nullptr, nullptr, nullptr};
    return RunPanel(panel, std::move(text), "", false, false, Style{});
}

engine::Routine MyDialog::ShowDialogCLOSE(std::string text, std::string titleText, POPSIZE popsize) {
    showDialog = true;
    return RunPanel(ClosePanel(popsize), std::move(text), std::move(titleText), true, popsize == LL, Style{});
}

engine::Coroutine MyDialog::ShowDialogCloseStart(std::string text, std::string titleText, POPSIZE popsize) {
    return StartCoroutine(ShowDialogCLOSE(std::move(text), std::move(titleText), popsize));
}

// Sets a panel's fade going: 1 shows, 2 hides (from the alpha reached).
void MyDialog::StartFade(engine::GameObject* panel, uint8_t motion) {
    AlphaMotion* fade = panel ? panel->GetComponent<AlphaMotion>() : nullptr;
    if (!fade) return;
    // The end flag may still be set from the fade-in. Without clearing it WaitFade would return at
    // once and the panel would vanish without fading.
    if (motion == AlphaMotion::HIDE) fade->SetAnimationEnd(false);
    fade->motiontype = motion;
}

// Until the panel's fade has ended. A panel switched off from outside, or one
// without a fade, no longer fades: nothing to wait for then.
engine::Routine MyDialog::WaitFade(engine::Ref<engine::GameObject> panel) {
    engine::Ref<AlphaMotion> fade(panel ? panel->GetComponent<AlphaMotion>() : nullptr);
    while (fade && !fade->GetAnimationEnd() && panel && panel->activeInHierarchy()) co_await engine::NextFrame{};
}

// Ends when the panel is fully shown, leaving it up and showDialog set. The caller must run
// HideDialogNOTIFY to finish, even when the panel is missing.
engine::Routine MyDialog::ShowDialogNOTIFY(std::string text) {
    showDialog = true;
    if (!notify) co_return;
    notify->SetActive(true);
    StartFade(notify.get(), AlphaMotion::SHOW);
    if (notifyText) notifyText->text = text;
    engine::Routine shown = WaitFade(notify);
    co_await std::move(shown);
}

engine::Routine MyDialog::HideDialogNOTIFY() {
    engine::Ref<MyDialog> self(this);
    if (notify) {
        StartFade(notify.get(), AlphaMotion::HIDE);
        engine::Routine hidden = WaitFade(notify);
        co_await std::move(hidden);
        if (!self) co_return;
        if (notify) notify->SetActive(false);
    }
    // Reached without a panel as well, so the flag raised by ShowDialogNOTIFY is lowered either
    // way.
    showDialog = false;
}

engine::Routine MyDialog::ShowInterstitial() {
    engine::Ref<MyDialog> self(this);
    showDialog = true;
    // A local Ref lets the steps up to the first self test run without touching a member, even if
    // the component is destroyed meanwhile.
    if (engine::Ref<engine::GameObject> panel = showInterstitial) {
        panel->SetActive(true);
        StartFade(panel.get(), AlphaMotion::SHOW);
        engine::Routine shown = WaitFade(panel);
        co_await std::move(shown);
        // Counted from the end of the fade-in, so the panel is visible for three seconds plus both
        // fades.
        co_await engine::WaitForSecondsRealtime{kInterstitialSeconds};
        if (!self) co_return;
        StartFade(panel.get(), AlphaMotion::HIDE);
        engine::Routine hidden = WaitFade(panel);
        co_await std::move(hidden);
        if (!self) co_return;
        if (panel) panel->SetActive(false);
    }
    showDialog = false;
}
