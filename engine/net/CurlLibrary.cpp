/*
 * Opens libcurl with dlopen, fills a table of its functions and hands that table to callers.
 * StartLoading and Get share one Loader: whichever claims its started flag first runs Open, then
 * Finish publishes the result under the mutex and wakes the callers waiting in Get. Later calls
 * get the stored pointer, which is null after a failed load.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Crypto.h"

namespace engine::CurlLibrary {
namespace {

// Never destroyed: a load may still run while the process exits.
struct Loader {
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    const Api* api = nullptr;
    std::vector<std::unique_ptr<Api>> tables;  // every table handed out, kept for the run
};

Loader& TheLoader() {
    static auto* loader = new Loader();
    return *loader;
}

// The exit waits for a load under way, so that it never runs into the
// libraries' own clean-up.
struct LoadThread {
    std::thread thread;
    ~LoadThread() {
        if (thread.joinable()) thread.join();
    }
};

std::unique_ptr<Api> Open(const char* soname) {
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::Error(std::string("Cannot load ") + soname + ": " + (why ? why : "unknown reason"));
        return nullptr;
    }
    auto api = std::make_unique<Api>();
    const char* missing = nullptr;
    dlerror();
// The first missing symbol stops the lookups, so the dlerror text read afterwards belongs to it.
// The name easy_init, for example, is looked up as curl_easy_init.
#define VELQ_CURL_RESOLVE(name)                                                       \
    if (!missing) {                                                                   \
        api->name = reinterpret_cast<decltype(api->name)>(dlsym(lib, "curl_" #name)); \
        if (!api->name) missing = "curl_" #name;                                      \
    }
    VELQ_CURL_FUNCTIONS(VELQ_CURL_RESOLVE)
#undef VELQ_CURL_RESOLVE
    if (missing) {
        const char* why = dlerror();
        Log::Error(std::string(soname) + " lacks " + missing + ": " + (why ? why : "unknown reason"));
        return nullptr;
    }
    // OpenSSL is set up as this process wants it before curl starts it.
    Crypto::InitLibrary();
    if (const CURLcode code = api->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        Log::Error(std::string("Cannot set up ") + soname + ": " + api->easy_strerror(code));
        return nullptr;
    }
    return api;
}

// A failed load also sets done, with a null api, so waiters return instead of blocking for good.
void Finish(Loader& l, std::unique_ptr<Api> api) {
    std::lock_guard lock(l.mutex);
    l.api = api.get();
    if (api) l.tables.push_back(std::move(api));
    l.done = true;
    l.finished.notify_all();
}

}  // namespace

void StartLoading() {
    Loader& l = TheLoader();
    std::lock_guard lock(l.mutex);
    if (l.started) return;
    l.started = true;
    static LoadThread load;
    load.thread = std::thread([&l] { Finish(l, Open(kSoname)); });
}

const Api* Get() {
    Loader& l = TheLoader();
    std::unique_lock lock(l.mutex);
    // Claiming the load before unlocking makes other callers wait for this one. Finish takes the
    // same mutex, so it cannot stay locked across that call.
    if (!l.started) {
        l.started = true;
        lock.unlock();
        Finish(l, Open(kSoname));
        lock.lock();
    }
    l.finished.wait(lock, [&l] { return l.done; });
    return l.api;
}

namespace internal {

// The first Get settles a load under way, which could otherwise overwrite the replacement table.
// Older tables stay in the list, so pointers already handed out remain valid.
const Api* Reload(const char* soname) {
    Get();
    Loader& l = TheLoader();
    Finish(l, Open(soname));
    return Get();
}

}  // namespace internal

}  // namespace engine::CurlLibrary
