/*
 * Takes the player from a chosen category through consent to the questionnaire scene, and shows
 * past results with an editable memo. SetCategory stores the choice that CheckStart hands to
 * StartRoutine, while CheckHistory fetches the results and lets HistoryDisplay fill the pop-up.
 * HistoryDisplay also sets the id that MemoRoutine sends, so a result has to be displayed before
 * its memo is posted. The start and history routines share busy_ so that they never overlap, and
 * input is switched off around the requests.
 */
#include "game/events/StressCheckManager.h"

#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/events/MiniGameLabels.h"
#include "game/events/StressCheckHistory.h"
#include "game/flow/ChangeSceneAsync.h"

using VMS = VELQMainSystem;

namespace {

// Indexed by category number, so the range check in SetCategory has to match its length.
// NoImplement lists its play counts in the same order.
constexpr const char* kCategories[] = {"A", "B", "C", "all"};
// The screen's own texts: the system texts' labels group "StressCheck".
std::string Label(const std::string& key) { return screens::LabelFrom("StressCheck", key); }

// Measures the text as it is now, so call it after assigning new text.
void FitHeight(const engine::Ref<engine::Text>& t) {
    if (t) t->gameObject()->transform()->sizeDelta.y = t->preferredHeight();
}

}  // namespace

std::string StressCheckManager::ConsentTitle() { return Label("ConsentTitle"); }
std::string StressCheckManager::ConsentText() { return Label("ConsentText"); }

// There is no category to send yet; SetCategory enables the button.
void StressCheckManager::Start() {
    if (startButton) startButton->set_interactable(false);
}

// A number outside 0 to 3 leaves the earlier choice in place. SetCategory(2) stores "C" and lights
// buttonImages[2] alone.
void StressCheckManager::SetCategory(int no) {
    if (no < 0 || no > 3) return;
    selectCategory = kCategories[no];
    for (size_t i = 0; i < buttonImages.size(); ++i)
        if (buttonImages[i]) buttonImages[i]->SetActive(static_cast<int>(i) == no);
    if (startButton) startButton->set_interactable(true);
}

// The category is passed by value, so the coroutine keeps its own copy while it is suspended, even
// if another button is pressed meanwhile.
void StressCheckManager::CheckStart() {
    if (busy_ || !selectCategory) return;
    StartCoroutine(StartRoutine(*selectCategory));
}

engine::Routine StressCheckManager::StartRoutine(std::string category) {
    busy_ = true;
    // A key that was never written reads as 0 and brings up the dialog. Answering no stores
    // nothing, so the next start asks again.
    if (engine::PlayerPrefs::GetInt(kConsentKey, 0) == 0) {
        MyDialog* dialog = MyDialog::Instance();
        bool yes = false;
        if (dialog) {
            engine::Routine asked =
                dialog->ShowDialogYESNO(ConsentText(), ConsentTitle(), MyDialog::LL, 26, 1.0f, 36, 1.0f);
            co_await std::move(asked);
            // The instance is looked up again because the dialog may have gone while the routine
            // was suspended. Without a dialog the answer counts as no.
            dialog = MyDialog::Instance();
            yes = dialog && dialog->GetReturnYESNO();
        }
        if (!yes) {
            busy_ = false;
            co_return;
        }
        // Saved before the request is sent, so a failed post does not ask for consent a second
        // time.
        engine::PlayerPrefs::SetInt(kConsentKey, 1);
        engine::PlayerPrefs::Save();
    }
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("category", category);
    form.AddField("lang", Config::GetLanguageCode());
    engine::Routine post = MyWebRequest::Post("user/check/start", MyWebRequest::YESNO, form);
    const bool ok = co_await std::move(post);
    busy_ = false;
    // On success input stays off while the next scene loads; otherwise it comes back so the player
    // can try again.
    if (ok && changeSceneAsync)
        changeSceneAsync->LoadSceneAsync("StressCheckMain");
    else
        MyWebRequest::SetInputActive(true);
}

// Toggles the filter using the state from before the flip. With counts A=2, B=0, C=1, all=0,
// switching it on leaves buttons 1 and 3 visible, and the next press shows all four again.
void StressCheckManager::NoImplement() {
    const bool wasOn = isNoImplement;
    isNoImplement = !isNoImplement;
    const auto& incentive = VMS::checkIncentive;
    const auto counts = incentive && incentive->playCount ? *incentive->playCount
                                                          : ServerRecords::CheckIncentivePlayCount{};
    const int played[] = {counts.A, counts.B, counts.C, counts.all};
    for (size_t i = 0; i < categoryButtons.size() && i < 4; ++i)
        if (categoryButtons[i]) categoryButtons[i]->gameObject()->SetActive(wasOn || played[i] <= 0);
}

void StressCheckManager::CheckHistory() {
    if (!busy_) StartCoroutine(HistoryRoutine());
}

engine::Routine StressCheckManager::HistoryRoutine() {
    busy_ = true;
    MyWebRequest::SetInputActive(false);
    engine::Routine post = MyWebRequest::Post("user/check/get", MyWebRequest::YESNO);
    const bool ok = co_await std::move(post);
    if (!ok) {
        busy_ = false;
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // The newest request's data is laid out first and the pop-up is activated a frame later, so it
    // opens already filled. Input stays off until then.
    if (VMS::checkGet && !VMS::checkGet->history.empty()) {
        engine::Routine shown = HistoryDisplay(0);
        co_await std::move(shown);
        co_await engine::NextFrame{};
        if (historyPOP) historyPOP->SetActive(true);
        busy_ = false;
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Released before the dialog, which needs input to be closed.
    busy_ = false;
    MyWebRequest::SetInputActive(true);
    if (MyDialog* dialog = MyDialog::Instance()) {
        engine::Routine told =
            dialog->ShowDialogCLOSE(events::MiniGameCaption("StressCheckNoHistory"), "", MyDialog::M);
        co_await std::move(told);
    }
}

void StressCheckManager::SetHistory(int no) { StartCoroutine(HistoryDisplay(no)); }

// Shows result number no and refreshes the tabs. With two results, tabs 0 and 1 can be pressed
// while tab 2 is disabled and has an empty date. A number without a result leaves the texts and id
// unchanged.
engine::Routine StressCheckManager::HistoryDisplay(int no) {
    // Static, so the reference below stays valid across the waits and neither branch copies a
    // vector.
    static const std::vector<ServerRecords::CheckGetHistory> kNone;
    const auto& history = VMS::checkGet ? VMS::checkGet->history : kNone;
    const int count = static_cast<int>(history.size());
    for (int i = 0; i < static_cast<int>(TabBUttons.size()); ++i)
        if (TabBUttons[i]) TabBUttons[i]->set_interactable(i < count);
    if (no >= 0 && no < count) {
        const auto& result = history[static_cast<size_t>(no)];
        id = result.id.value_or(0);
        if (memoText) memoText->text = result.memo;
        // Set without notifying, so loading a memo does not run the editor's change listener.
        if (inputField) inputField->SetTextWithoutNotify(result.memo);
        if (historyText) historyText->text = events::StressCheckHistoryText(result);
        FitHeight(memoText);
        FitHeight(historyText);
    }
    for (int i = 0; i < events::kStressCheckHistoryTabs; ++i) {
        const auto tab = static_cast<size_t>(i);
        const bool exists = i < count;
        if (exists && tab < TabOnImages.size() && TabOnImages[tab]) TabOnImages[tab]->SetActive(i == no);
        if (tab < historyDateTexts.size() && historyDateTexts[tab])
            historyDateTexts[tab]->text = exists ? events::StressCheckDateLabel(history[tab].date) : "";
    }
    // The rebuild comes before the scroll position, because the position is relative to the
    // content's height; 1 is the top. Repeating it on a second frame catches sizes that settle
    // late.
    for (int frame = 0; frame < 2; ++frame) {
        co_await engine::NextFrame{};
        if (contentSizeFitter) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(contentSizeFitter->transform());
        if (scrollRect) scrollRect->set_verticalNormalizedPosition(1);
    }
}

void StressCheckManager::SetMemoText(engine::InputField* field) {
    if (!field || !memoText) return;
    memoText->text = field->text();
    FitHeight(memoText);
}

// MemoRoutine reads memoText and not the field, so the copy has to come first.
void StressCheckManager::SendMemoText(engine::InputField* field) {
    SetMemoText(field);
    StartCoroutine(MemoRoutine());
}

engine::Routine StressCheckManager::MemoRoutine() {
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("memo", memoText ? memoText->text : "");
    form.AddField("id", id);
    engine::Routine post = MyWebRequest::Post("user/check/memo/add", MyWebRequest::OK_RETRY, form);
    // HistoryDisplay reads memos from VMS::checkGet, so the history is fetched again after a save;
    // otherwise changing tabs would bring back the old memo.
    if (co_await std::move(post)) {
        engine::Routine again = MyWebRequest::Post("user/check/get", MyWebRequest::YESNO);
        co_await std::move(again);
    }
    MyWebRequest::SetInputActive(true);
}
