/*
 * Drives the panels that create, check and show the account's transfer code and password. The
 * create path compares the two typed passwords, posts the password to the server and, on success,
 * stores its digest in PlayerPrefs; the confirm path checks a typed password against that stored
 * entry. Both then call ShowCode, which fills the panel that HideCreatedCode later hides and
 * clears of the password. Whether the stored entry is empty also decides which of the two page
 * buttons ChecktransferCode shows.
 */
#include "game/core/screens/DataTransferManager.h"

#include <cstring>

#include "engine/data/Crypto.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/gfx/Utf8.h"
#include "engine/net/WWWForm.h"
#include "engine/platform/Application.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"

using engine::PlayerPrefs;

namespace {

// Tells a stored digest from a plain value. It has to match the start of what HashPassword
// returns, or a new digest would be compared as plain text.
constexpr const char* kDigestTag = "pbkdf2-sha256$";

const SystemTextManager::SystemTextItem_ETC& Etc() { return SystemTextManager::systemTextJson.etc; }
std::string T(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// An unbound field reads as empty text, which then fails the length rule.
std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

void Clear(const engine::Ref<engine::InputField>& field) {
    if (field) field->SetTextWithoutNotify("");
}

// Ends at once when there is no dialog instance, so callers go on as if it had been closed. The
// text is a by-value parameter, so the coroutine owns it while the dialog is open.
engine::Routine ShowOK(std::string text) {
    if (MyDialog* dialog = MyDialog::Instance()) co_await dialog->ShowDialogOK(text);
}

}  // namespace

bool DataTransferManager::IsValidLength(const std::string& password) {
    // Counts code points, not bytes: eight kana take 24 bytes in UTF-8 but count as 8 and pass,
    // while 13 ASCII letters fail. Both limits are included.
    const size_t n = engine::Utf8::Decode(password).text.size();
    return n >= static_cast<size_t>(kMinLength) && n <= static_cast<size_t>(kMaxLength);
}

std::string DataTransferManager::Masked(const std::string& password) {
    return std::string(engine::Utf8::Decode(password).text.size(), '*');
}

bool DataTransferManager::MatchesStoredPassword(const std::string& typed) {
    const std::string stored = PlayerPrefs::GetString(kTransferPasswordKey, "");
    // With nothing stored no input matches, not even an empty one.
    if (stored.empty()) return false;
    // Searching from position 0 only tests the start of the string, so this is a prefix check.
    if (stored.rfind(kDigestTag, 0) == 0) return engine::Crypto::VerifyPassword(typed, stored);
    // Written in the clear by an older version: compare, then keep only the digest.
    if (!engine::Crypto::ConstantTimeEquals(engine::Crypto::BytesOf(typed), engine::Crypto::BytesOf(stored)))
        return false;
    // The typed text equals the stored one here, so its digest can take the entry's place; the
    // next call then takes the digest branch.
    PlayerPrefs::SetString(kTransferPasswordKey, engine::Crypto::HashPassword(typed));
    PlayerPrefs::Save();
    return true;
}

namespace {

// Two sentences in one line: a blank between them, except after a Japanese full stop.
std::string Sentences(const std::string& first, const std::string& second) {
    const std::string fullStop = "\u3002";
    const bool closed = first.size() >= fullStop.size() && first.ends_with(fullStop);
    // An empty first part adds no leading blank: "" and "B" give "B", while "A." and "B" give "A.
    // B".
    return first.empty() || closed ? first + second : first + " " + second;
}

}  // namespace

void DataTransferManager::Awake() {
    const auto& e = Etc();
    // The order is tied to the labels array in BuildDataTransfer: text i goes to the widget at
    // path i there. Index 3, for example, is the lead of the confirm panel.
    const std::array<std::string, 8> texts = {
        T(e.letsCreateTheNecessaryCodeForDateTakeover),
        T(e.ifYouTakeoverBetweenDifferentOSs) + "\n" + T(e.whenTrasrferOfTheAbovePattern) + "\n" +
            T(e.afterDownloadingTheGameOnTheDestinationTerminal),
        T(e.enterThePassword),
        Sentences(T(e.passwordSetAtCodeCreation), T(e.pleaseInputUsingHalfWidthEnglishNumbersAndLetters)),
        Sentences(T(e.pleaseInputPassword), T(e.afterInputTheCodeIsCreatedAutomatically)),
        T(e.retypePassword),
        T(e.pleaseInputUsingHalfWidthEnglishNumbersAndLetters),
        T(e.pleaseSaveCarefullyWithScreenshotsAndMemosEtc),
    };
    for (size_t i = 0; i < texts.size(); ++i)
        if (engine::Text* t = transferTexts[i].get()) t->text = texts[i];
    ChecktransferCode();
}

bool DataTransferManager::ChecktransferCode() {
    // A digest and a plain value both count as set; only an empty or absent entry brings up the
    // create button.
    const bool set = !PlayerPrefs::GetString(kTransferPasswordKey, "").empty();
    if (ConfirmCodeButton) ConfirmCodeButton->gameObject()->SetActive(set);
    if (CreateCodeButton) CreateCodeButton->gameObject()->SetActive(!set);
    return set;
}

void DataTransferManager::ShowCreateCodeCanvas() {
    // Emptied on opening, because the panel's close button hides it without touching the typed
    // text.
    Clear(CreateCodeInputField);
    Clear(CreateCodeInputFieldRetype);
    SetActive(CreateCodeCanvas, true);
}

void DataTransferManager::DecideCreateCode() { StartCoroutine(DecideCreateCodeCoroutine()); }

// The code is read from PlayerPrefs, but the password has to be passed in, since the stored digest
// cannot be turned back into it.
void DataTransferManager::ShowCode(const std::string& password) {
    if (CreatedCodeText) CreatedCodeText->text = PlayerPrefs::GetString(kTransferCodeKey, "");
    // In the clear, so the player can note it; it leaves the screen with the panel.
    if (CreatedCodePassWord) CreatedCodePassWord->text = password;
}

engine::Routine DataTransferManager::DecideCreateCodeCoroutine() {
    // Each way out of this coroutine calls SetInputActive(true) again, the two rejections before
    // their dialog. A new early return has to do the same.
    MyWebRequest::SetInputActive(false);
    const std::string password = FieldText(CreateCodeInputField);
    // Tested before the length, so two different texts that are also too short give only the
    // mismatch message.
    if (password != FieldText(CreateCodeInputFieldRetype)) {
        MyWebRequest::SetInputActive(true);
        co_await ShowOK(T(Etc().pleaseEnterTheSamePasswordInTheTwoFields));
        co_return;
    }
    if (!IsValidLength(password)) {
        MyWebRequest::SetInputActive(true);
        co_await ShowOK(T(Etc().pleaseInputUsingMoreThan8CharactersButLessThan12));
        co_return;
    }
    engine::WWWForm form = MyWebRequest::LangForm();
    form.AddField("password", password);
    const bool ok = co_await MyWebRequest::Post("transfer/password/save", MyWebRequest::YESNO, form);
    // When the request fails nothing is stored and the panel stays open with the typed text, ready
    // for another try.
    if (ok) {
        // Stored only after the server has accepted the password, so the local entry does not
        // announce one the server refused.
        PlayerPrefs::SetString(kTransferPasswordKey, engine::Crypto::HashPassword(password));
        PlayerPrefs::Save();
        ShowCode(password);
        // The typed text is not left behind in the hidden fields.
        Clear(CreateCodeInputField);
        Clear(CreateCodeInputFieldRetype);
        SetActive(CreateCodeCanvas, false);
        SetActive(CreatedCodeCanvas, true);
    }
    MyWebRequest::SetInputActive(true);
}

void DataTransferManager::ShowConfirmCodeCanvas() {
    Clear(ConfirmCodeInputField);
    SetActive(ConfirmCodeCanvas, true);
}

void DataTransferManager::DecideConfirmCode() { StartCoroutine(DecideConfirmCodeCoroutine()); }

engine::Routine DataTransferManager::DecideConfirmCodeCoroutine() {
    const std::string typed = FieldText(ConfirmCodeInputField);
    if (!IsValidLength(typed)) {
        MyWebRequest::SetInputActive(true);
        co_await ShowOK(T(Etc().pleaseInputUsingMoreThan8CharactersButLessThan12));
        co_return;
    }
    if (MatchesStoredPassword(typed)) {
        ShowCode(typed);
        Clear(ConfirmCodeInputField);
        SetActive(ConfirmCodeCanvas, false);
        SetActive(CreatedCodeCanvas, true);
        co_return;
    }
    // The panel makes way for the message and comes back through SetActive, not
    // ShowConfirmCodeCanvas, so the typed text is still in the field.
    SetActive(ConfirmCodeCanvas, false);
    co_await ShowOK(T(Etc().itIsADifferentPasswordPleaseEnterTheCorrectPassword));
    SetActive(ConfirmCodeCanvas, true);
}

void DataTransferManager::HideCreatedCode() {
    // After a first creation this is where the page changes from the create button to the confirm
    // button.
    ChecktransferCode();
    SetActive(CreatedCodeCanvas, false);
    if (CreatedCodePassWord) CreatedCodePassWord->text.clear();
}

void DataTransferManager::CodeCopyClipboard() { StartCoroutine(CodeCopyClipboardCoroutine()); }

engine::Routine DataTransferManager::CodeCopyClipboardCoroutine() {
    engine::Application::SetSystemCopyBuffer(CreatedCodeText ? CreatedCodeText->text : std::string());
    // Hidden directly instead of through HideCreatedCode, which would clear the password before
    // the panel returns.
    SetActive(CreatedCodeCanvas, false);
    co_await ShowOK(T(Etc().copyCompletedOnClipboard));
    SetActive(CreatedCodeCanvas, true);
}
