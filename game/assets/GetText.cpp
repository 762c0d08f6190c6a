/*
 * Fetches a text while the caller waits, trying .txt before .csv when the address has no
 * extension.
 */
#include "game/assets/GetText.h"

#include "game/assets/BlockingFetch.h"

std::optional<std::string> GetText::TextFromWebRequest(const std::string& url) {
    auto body = preview::FetchBlocking(url);
    if (!body) return std::nullopt;
    return std::string(body->begin(), body->end());
}

std::optional<std::string> GetText::TextFromWebRequestAutoExtention(const std::string& url) {
    if (preview::HasExtension(url)) return TextFromWebRequest(url);
    // An empty body counts as found and ends the search.
    for (const char* extension : {".txt", ".csv"})
        if (auto text = TextFromWebRequest(url + extension)) return text;
    return std::nullopt;
}
