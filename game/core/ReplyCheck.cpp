// The check every game-server reply passes before its decoder runs.
#include "engine/core/Log.h"
#include "game/core/ApiCatalogue.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"

namespace {

// These replies carry the account token.
bool IsSecretReply(const std::string& url) { return url == "user/register" || url == "transfer/do"; }

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The request knows its full address, not the short path, so the ending is compared here.
bool IsSecretAddress(const std::string& address) {
    return EndsWith(address, "/user/register") || EndsWith(address, "/transfer/do");
}

std::optional<VELQMainSystem::APIError> ReadErrorBody(std::string_view body) {
    return engine::Json::ParseRecord<VELQMainSystem::APIError>(body, "error body");
}

// Bodies can be megabytes long: the log gets their first bytes only.
std::string Shown(std::string_view body) { return engine::WebRequest::ShortText(body); }

}  // namespace

// Replaces apiError with a fresh record whose errors field is AUTO_RETRY, the value that marks the
// call. The body stays out of the log for the two addresses whose replies carry the token.
void MyWebRequest::PutErrorAndSetAutoRetry(const engine::WebRequest& request, const std::string& msg) {
    auto error = std::make_shared<VELQMainSystem::APIError>();
    error->errors = AUTO_RETRY;
    VELQMainSystem::apiError = error;
    engine::Log::Error(std::to_string(request.responseCode()));
    if (!IsSecretAddress(request.url())) engine::Log::Error(Shown(request.downloadHandler.view()));
    engine::Log::Error("エラーURL：" + request.url());
    engine::Log::Error("エラーMSG：" + msg);
}

// Sorts a reply in a fixed order: 429 first, then other error statuses, then the decoder of the
// path. The 429 test must come before the general one, which would read the body as a refusal
// instead of marking a retry.
bool MyWebRequest::CheckRequestErrorAndSwitchAPIFunc(const engine::WebRequest& request, const std::string& url) {
    const long code = request.responseCode();
    const std::string_view body = request.downloadHandler.view();
    if (code == 429) {
        PutErrorAndSetAutoRetry(request, "429");
        return true;
    }
    if (request.isHttpError() || code >= 400) {
        engine::Log::Info(Shown(body));
        auto error = ReadErrorBody(body);
        if (!error) {
            SetInputActive(true);
            PutErrorAndSetAutoRetry(request, "apiError parse");
            return true;
        }
        VELQMainSystem::apiError = std::make_shared<VELQMainSystem::APIError>(*error);
        // A take-over refusal that names an hour is returned as not failed although no decoder
        // ran: the account is unchanged, and the details are in apiError, set just above.
        if (url == "transfer/do" && error->hour) {
            engine::Log::Info(std::to_string(code) + " " + Shown(body) + " エラー");
            return false;
        }
        engine::Log::Error(std::to_string(code));
        engine::Log::Error(Shown(body));
        engine::Log::Error("エラーURL：" + request.url());
        return true;
    }
    if (!IsSecretReply(url)) engine::Log::Info(Shown(body));
    const ApiEndpoint* endpoint = ApiCatalogue::Find(url);
    // A path without a catalogue entry or decoder counts as good on its status alone, and no
    // record is filled.
    if (!endpoint || !endpoint->decoder) return false;
    if (!endpoint->decoder(std::string(body))) {
        // A cut or garbled body is treated like an unreadable error body:
        // tried again, and the previous record stays in place meanwhile.
        PutErrorAndSetAutoRetry(request, "reply parse");
        return true;
    }
    return false;
}
