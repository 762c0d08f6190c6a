#pragma once
// Texts from the preview server or a "file://" address, waiting on the
// calling thread (preview modes only).
#include <optional>
#include <string>

class GetText {
public:
    GetText() = delete;

    // The body as text; empty on an HTTP or network error.
    static std::optional<std::string> TextFromWebRequest(const std::string& url);
    // With an extension, the address itself; without one, url + ".txt", then url + ".csv".
    static std::optional<std::string> TextFromWebRequestAutoExtention(const std::string& url);
};
