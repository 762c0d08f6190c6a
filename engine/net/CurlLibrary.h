#pragma once
// libcurl opened at run time instead of linked: it brings some thirty
// libraries of its own, and the loader would bind them all before main.
// StartLoading() at the top of main opens it on a thread of its own while
// the first frames are made; the first request waits for it.
#include <curl/curl.h>

namespace engine::CurlLibrary {

// The file opened, and each function taken from it ("curl_" + name).
inline constexpr const char* kSoname = "libcurl.so.4";
// clang-format off
#define VELQ_CURL_FUNCTIONS(X) \
    X(global_init) \
    X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_perform) X(easy_cleanup) X(easy_strerror) \
    X(multi_init) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) \
    X(multi_poll) X(multi_wakeup) X(multi_cleanup) \
    X(mime_init) X(mime_addpart) X(mime_name) X(mime_data) X(mime_filename) X(mime_type) X(mime_free) \
    X(slist_append) X(slist_free_all) \
    X(url) X(url_set) X(url_get) X(url_cleanup) X(free)
// clang-format on

// Pointers of the exact declared types (easy_setopt and easy_getinfo are
// variadic, as declared).
struct Api {
#define VELQ_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;
    VELQ_CURL_FUNCTIONS(VELQ_CURL_MEMBER)
#undef VELQ_CURL_MEMBER
};

// Starts the load on a thread of its own; returns at once, and does nothing
// the second time.
void StartLoading();

// The functions, set up (OpenSSL, then curl_global_init), once the load is
// done: waits for a load under way, loads on this thread when none was
// started. Null when the library or one of its functions is missing (logged
// once, with the loader's reason).
const Api* Get();

namespace internal {
// Loads from another file and hands that table out from now on (null when
// it fails); the program always loads kSoname.
const Api* Reload(const char* soname);
}  // namespace internal

}  // namespace engine::CurlLibrary
