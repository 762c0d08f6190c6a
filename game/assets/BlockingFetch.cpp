/*
 * Fetches one whole resource into memory while the caller waits. FetchBlocking picks the route by
 * the address prefix: a file address is read from disk, and the rest goes to FetchHttp, which
 * drives one curl handle whose write callback Append gathers the body. On the HTTP route a failed
 * transfer and an error status both end as an empty optional; HasExtension only inspects the
 * address text.
 */
#include "game/assets/BlockingFetch.h"

#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "game/assets/WebPreViewScript.h"

namespace preview {

namespace {

constexpr std::string_view kFileScheme = "file://";

// curl may call this many times in one transfer, with the next piece each time. Returning the full
// size * count says the piece was taken; another number would make curl abort with a write error.
size_t Append(char* data, size_t size, size_t count, void* out) {
    auto* body = static_cast<std::vector<uint8_t>*>(out);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

std::optional<std::vector<uint8_t>> FetchHttp(const std::string& url) {
    const engine::CurlLibrary::Api* c = engine::CurlLibrary::Get();
    if (!c) {
        engine::Log::Warning("Preview fetch failed: " + url + ": " + engine::CurlLibrary::kSoname +
                             " could not be loaded");
        return std::nullopt;
    }
    CURL* e = c->easy_init();
    if (!e) return std::nullopt;
    const std::string sent = engine::WebRequest::EscapeUrl(url);
    // Zero or less falls back to 10 seconds, because curl reads a timeout of 0 as no limit.
    const long seconds = WebPreViewScript::fetchTimeoutSeconds > 0 ? WebPreViewScript::fetchTimeoutSeconds : 10;
    std::vector<uint8_t> body;
    c->easy_setopt(e, CURLOPT_URL, sent.c_str());
    c->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    c->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Append);
    c->easy_setopt(e, CURLOPT_WRITEDATA, &body);
    c->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c->easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    c->easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    c->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string& ca = engine::WebRequest::caFile();
    if (!ca.empty()) c->easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
    c->easy_setopt(e, CURLOPT_TIMEOUT, seconds);
    c->easy_setopt(e, CURLOPT_CONNECTTIMEOUT, seconds);
    const CURLcode code = c->easy_perform(e);
    long status = 0;
    c->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    c->easy_cleanup(e);
    if (code != CURLE_OK) {
        engine::Log::Warning("Preview fetch failed: " + url + ": " + c->easy_strerror(code));
        return std::nullopt;
    }
    // curl reports CURLE_OK for a 404 as well, so the status needs its own check.
    if (status >= 400) return std::nullopt;
    return body;
}

}  // namespace

std::optional<std::vector<uint8_t>> FetchBlocking(const std::string& url) {
    if (url.rfind(kFileScheme, 0) == 0) return engine::Files::ReadBytes(url.substr(kFileScheme.size()));
    return FetchHttp(url);
}

bool HasExtension(const std::string& url) {
    const size_t slash = url.find_last_of('/');
    const size_t segment = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = url.find_last_of('.');
    return dot != std::string::npos && dot >= segment && dot + 1 < url.size();
}

}  // namespace preview
