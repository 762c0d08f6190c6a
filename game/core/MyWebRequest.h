#pragma once
// The one road to the game server. A screen routine builds a form and waits
// on Post; Post blocks input, posts to the API base address plus the path
// with the account token in "X-USER-TOKEN", checks the reply, retries, asks
// or informs the player through the common dialog, and ends with true (the
// reply is decoded into its record) or false.
//
//   bool ok = co_await MyWebRequest::Post("user/status", MyWebRequest::YESNO);
//   VELQMainSystem::eventSystemObj->SetActive(true);   // the caller unblocks
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"

class MyDialog;

class MyWebRequest {
public:
    enum ErrorDialogType : int { YESNO = 0, OK = 1, OK_RETRY = 2, NOTIFY = 3, NONE = 4, NONE_RETRY = 5 };

    static constexpr const char* AUTO_RETRY = "auto retry error";
    // The header with the id of a call that spends or grants.
    static constexpr const char* kRequestIdHeader = "X-REQUEST-ID";
    static constexpr int maxRetryCount = 3;
    static constexpr float intervalRetry = 1.0f;

    using CallbackPost = std::function<void(bool result, long responceCode)>;

    // form: null sends "lang" alone. postJson replaces the form as the body.
    static engine::Routine Post(std::string url, ErrorDialogType errorDialogType,
                                std::optional<engine::WWWForm> form = std::nullopt, bool eventSystemActiveChange = true,
                                std::optional<std::string> dialogText = std::nullopt,
                                std::optional<std::string> postJson = std::nullopt, CallbackPost callback = {});

    // True when the call failed; for a good reply the path's decoder has run.
    static bool CheckRequestErrorAndSwitchAPIFunc(const engine::WebRequest& request, const std::string& url);
    // Marks the call for an automatic retry.
    static void PutErrorAndSetAutoRetry(const engine::WebRequest& request, const std::string& msg);

    // A form holding "lang" = the language code, for callers to extend.
    static engine::WWWForm LangForm();
    // Deactivates or activates the shared input-event object, when there is one.
    static void SetInputActive(bool active);

private:
    static MyDialog* Dialog();
    static engine::Routine ShowOK(std::string text);
    // Yields true when the player answered YES.
    static engine::Routine AskYesNo(std::string text);
    // After a good-status reply that could not be read: tells the player (a
    // YESNO call asks; the caller's text replaces the standard one) and
    // yields true when the call is to be sent again.
    static engine::Routine TellUnreadable(ErrorDialogType type, bool eventSystemActiveChange,
                                          std::optional<std::string> dialogText);
    // After a refusal (a 4xx other than 429): the caller's text, else the
    // server's message, else the general error text; sending again would
    // bring the same answer, so the player is told, not asked.
    static engine::Routine TellRefusal(bool eventSystemActiveChange, std::optional<std::string> dialogText,
                                       std::string serverMessage);
};
