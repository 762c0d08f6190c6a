#include "game/core/MyWebRequest.h"

#include <algorithm>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Crypto.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "game/core/ApiCatalogue.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace {

std::string EtcText(const SystemTextManager::SystemLanguage& entry) {
    return SystemTextManager::GetSystemTextAutoLanguageSelect(entry);
}

const auto& Etc() { return SystemTextManager::systemTextJson.etc; }

// "time/get" must never be answered from a cache.
std::string CacheBuster() {
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<int> dist(0, 99999998);
    return "?dummy=" + std::to_string(dist(rng));
}

bool HasStoredToken() { return !engine::PlayerPrefs::GetString("velq_user_token", "").empty(); }

// The server answered and said no (not "too many requests"): sending the
// same call again gets the same answer.
bool IsRefusal(long code) { return code >= 400 && code < 500 && code != 429; }

}  // namespace

engine::WWWForm MyWebRequest::LangForm() {
    engine::WWWForm form;
    form.AddField("lang", Config::GetLanguageCode());
    return form;
}

void MyWebRequest::SetInputActive(bool active) {
    if (engine::GameObject* obj = VELQMainSystem::eventSystemObj.get()) obj->SetActive(active);
}

MyDialog* MyWebRequest::Dialog() { return MyDialog::Instance(); }

engine::Routine MyWebRequest::ShowOK(std::string text) {
    MyDialog* dialog = Dialog();
    if (!dialog) {
        engine::Log::Error("MyWebRequest: no dialog to show: " + text);
        co_return;
    }
    engine::Routine shown = dialog->ShowDialogOK(std::move(text));
    co_await std::move(shown);
}

engine::Routine MyWebRequest::AskYesNo(std::string text) {
    MyDialog* dialog = Dialog();
    if (!dialog) {
        engine::Log::Error("MyWebRequest: no dialog to ask: " + text);
        co_return;
    }
    engine::Ref<MyDialog> ref(dialog);
    engine::Routine shown = dialog->ShowDialogYESNO(std::move(text), "", MyDialog::M, 26, 1.0f, 36, 1.0f);
    co_await std::move(shown);
    co_yield ref && ref->GetReturnYESNO();
}

engine::Routine MyWebRequest::TellUnreadable(ErrorDialogType type, bool eventSystemActiveChange,
                                             std::optional<std::string> dialogText) {
    if (type == NONE || type == NONE_RETRY) co_return;
    if (eventSystemActiveChange) SetInputActive(true);
    if (type == YESNO) {
        engine::Routine question =
            AskYesNo(dialogText ? *dialogText : EtcText(Etc().theServerReplyCouldNotBeReadDoYouWantToTryAgain));
        const bool yes = co_await std::move(question);
        co_yield yes;
        co_return;
    }
    engine::Routine notice = ShowOK(dialogText ? *dialogText : EtcText(Etc().theServerReplyCouldNotBeRead));
    co_await std::move(notice);
}

engine::Routine MyWebRequest::TellRefusal(bool eventSystemActiveChange, std::optional<std::string> dialogText,
                                          std::string serverMessage) {
    if (eventSystemActiveChange) SetInputActive(true);
    std::string text = dialogText              ? *dialogText
                       : serverMessage.empty() ? EtcText(Etc().errorOrCanceled)
                                               : std::move(serverMessage);
    engine::Routine notice = ShowOK(std::move(text));
    co_await std::move(notice);
}

engine::Routine MyWebRequest::Post(std::string url, ErrorDialogType errorDialogType,
                                   std::optional<engine::WWWForm> form, bool eventSystemActiveChange,
                                   std::optional<std::string> dialogText, std::optional<std::string> postJson,
                                   CallbackPost callback) {
    VELQMainSystem::apiError = nullptr;
    bool ret = true;
    int retryCount = 0;
    long responseCode = -1;
    if (!form) {
        form = LangForm();
        engine::Log::Info("formなし");
        engine::Log::Info("lang : " + Config::GetLanguageCode());
    } else {
        engine::Log::Info("formあり");
    }
    // The platform gives up on a silent server after this long (network failure).
    const int stallSeconds = engine::Settings::GetInt("api_stall_timeout_seconds", 60);
    const int connectSeconds = engine::Settings::GetInt("api_connect_timeout_seconds", 30);
    // A trickling server would otherwise hold the call (and input) forever.
    using Net = engine::Settings::Net;
    const int totalSeconds = engine::Settings::GetInt(Net::kApiTotalTimeout, Net::kApiTotalTimeoutDefault);
    const int maxReply = engine::Settings::GetInt(Net::kApiMaxReplyBytes, Net::kApiMaxReplyBytesDefault);
    // The server keeps its first answer per id, so a resend of a lost reply
    // never spends or grants twice.
    const bool spends = ApiCatalogue::SpendsOrGrants(url);
    const bool carriesId = spends || ApiCatalogue::HandsOutAccount(url);
    const std::string requestId = carriesId ? engine::Crypto::NewGuidHex() : "";

    for (;;) {
        if (eventSystemActiveChange) SetInputActive(false);
        std::string address = VELQMainSystem::apiURL + url;
        if (url == "time/get") address += CacheBuster();
        engine::Log::Info(address);
        std::shared_ptr<engine::WebRequest> request =
            postJson ? engine::WebRequest::PostRaw(address, *postJson, "application/json")
                     : engine::WebRequest::Post(address, *form);
        request->SetRequestHeader("X-USER-TOKEN", VELQMainSystem::userToken);
        if (carriesId) request->SetRequestHeader(kRequestIdHeader, requestId);
        request->stallTimeout = stallSeconds;
        request->connectTimeout = connectSeconds;
        request->timeout = std::max(totalSeconds, 0);
        request->maxBodyBytes = static_cast<uint64_t>(std::max(maxReply, 0));
        // The token and the form go to the game server's own https origin only.
        request->redirects = engine::WebRequest::Redirects::SameOriginHttps;
        auto sent = request->SendWebRequest();
        co_await sent;
        responseCode = request->responseCode() > 0 ? request->responseCode() : -1;

        if (request->bodyTooLarge()) {
            // Sending again would bring the same reply: tell and give up.
            engine::Log::Error("reply over " + std::to_string(maxReply) + " bytes (" + url + ")");
            if (errorDialogType != NONE && errorDialogType != NONE_RETRY) {
                if (eventSystemActiveChange) SetInputActive(true);
                engine::Routine notice =
                    ShowOK(dialogText ? *dialogText : EtcText(Etc().networkConnectionIsRequiredForGameProgress));
                co_await std::move(notice);
            }
            ret = false;
            break;
        }

        if (request->isNetworkError()) {
            engine::Log::Warning("network error: " + request->error() + " (" + url + ")");
            if (errorDialogType == NONE) {
                // Silent, but not at once: a dead network would be hammered.
                co_await engine::WaitForSeconds{intervalRetry};
                continue;
            }
            if (eventSystemActiveChange) SetInputActive(true);
            if (!dialogText) dialogText = EtcText(Etc().networkConnectionIsRequiredForGameProgress);
            engine::Routine notice = ShowOK(*dialogText);
            co_await std::move(notice);
            continue;
        }

        if (!CheckRequestErrorAndSwitchAPIFunc(*request, url)) break;

        const auto& error = VELQMainSystem::apiError;
        // An unreadable reply to a spending call may mean the server acted:
        // the player is asked before it goes again.
        const bool unreadable = responseCode != 429;
        // The server answered, but not in a form the client reads: sending
        // again brings the same answer, so the network text would be a lie
        // and OK_RETRY would loop for ever.
        const bool goodButUnreadable = error && error->errors == AUTO_RETRY && responseCode < 400;
        if (error && error->errors == AUTO_RETRY && spends && unreadable) {
            engine::Log::Error("no automatic resend of " + url + " after an unreadable reply");
        } else if (error && error->errors == AUTO_RETRY) {
            if (retryCount < maxRetryCount) {
                ++retryCount;
                engine::Log::Error("auto retry : " + std::to_string(retryCount));
                co_await engine::WaitForSeconds{intervalRetry};
                continue;
            }
            engine::Log::Error("stop retry : view error");
            retryCount = 0;
        }

        if (HasStoredToken() && VELQMainSystem::apiError && VELQMainSystem::apiError->errors == "auth error") {
            SetInputActive(true);
            engine::Routine notice = ShowOK(EtcText(Etc().youCanNotLogInBecauseItIsAHandedOverAccount));
            co_await std::move(notice);
            ret = false;
            break;
        }

        if (goodButUnreadable) {
            engine::Routine told = TellUnreadable(errorDialogType, eventSystemActiveChange, dialogText);
            if (co_await std::move(told)) continue;
            ret = false;
            break;
        }

        // The server said no: the network text would send the player to check a connection that works.
        const bool tells = errorDialogType == YESNO || errorDialogType == OK || errorDialogType == OK_RETRY;
        if (IsRefusal(responseCode) && tells) {
            const auto& body = VELQMainSystem::apiError;
            engine::Routine told = TellRefusal(eventSystemActiveChange, dialogText,
                                               body && body->errors != AUTO_RETRY ? body->errors : "");
            co_await std::move(told);
            ret = false;
            break;
        }

        bool resend = false;
        switch (errorDialogType) {
            case YESNO: {
                if (eventSystemActiveChange) SetInputActive(true);
                std::string text = dialogText ? *dialogText
                                              : EtcText(Etc().couldNotConnectToTheNetworkDoYouWantToReconnect);
                engine::Routine question = AskYesNo(std::move(text));
                const bool yes = co_await std::move(question);
                resend = yes;
                if (!yes) ret = false;
                break;
            }
            case OK:
            case OK_RETRY: {
                if (eventSystemActiveChange) SetInputActive(true);
                engine::Routine notice =
                    ShowOK(dialogText ? *dialogText : EtcText(Etc().networkConnectionIsRequiredForGameProgress));
                co_await std::move(notice);
                resend = errorDialogType == OK_RETRY;
                if (!resend) ret = false;
                break;
            }
            case NOTIFY: break;
            case NONE: ret = false; break;
            case NONE_RETRY:
                resend = !IsRefusal(responseCode);
                if (!resend) ret = false;
                break;
        }
        if (!resend) break;
    }

    if (callback) callback(ret, responseCode);
    co_yield ret;
}
