/*
 * Keeps the application's process-wide state in one AppState and serves it through static methods.
 * Pause, focus and quit changes are stored first and then announced, so a listener that asks
 * Application reads the new value. Links pass the IsOpenableUrl check before they reach the
 * replaceable opener, and the clipboard works from memory when SDL video is not running.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace engine {

namespace {

// The initial values are those of a fresh program; Reset returns to them by assigning a new
// AppState.
struct AppState {
    std::string version;
    bool versionSet = false;
    bool playing = false;
    bool focused = true;
    bool paused = false;
    bool quit = false;
    std::string clipboard;
    std::shared_ptr<UrlOpener> opener = std::make_shared<LoggingUrlOpener>();
    Event<bool> pause;
    Event<bool> focus;
    Event<> quitEvent;
};

AppState& S() {
    static AppState s;
    return s;
}

std::string LowerScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // The cast matters: isalnum and tolower are undefined for negative char values, which
        // non-ASCII bytes can be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// Guards the clipboard calls, which need SDL's video subsystem; headless runs skip them.
bool WindowSystemUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool LoggingUrlOpener::Open(const std::string& url) {
    Log::Info("OpenURL: " + url);
    opened.push_back(url);
    return true;
}

bool DesktopUrlOpener::Open(const std::string& url) {
    // argv takes non-const pointers, hence the local copies of the program name and the link.
    char prog[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number directly, with 0 for success.
    if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
        Log::Error("OpenURL: cannot start xdg-open");
        return false;
    }
    // xdg-open hands the link on and exits at once.
    int status = 0;
    // Collects the child so it does not remain as a zombie. Its exit code then decides the result.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Application::version() {
    // A separate flag marks the version as known, so one set to an empty string is kept and not
    // replaced from the settings.
    if (!S().versionSet) {
        S().version = Settings::GetString("app_version", "1.0.0");
        S().versionSet = true;
    }
    return S().version;
}

void Application::SetVersion(const std::string& v) {
    S().version = v;
    S().versionSet = true;
}

std::string Application::persistentDataPath() { return Paths::PersistentDataPath(); }

std::string Application::installPath() { return Paths::InstallPath(); }

bool Application::isPlaying() { return S().playing; }
void Application::SetPlaying(bool playing) { S().playing = playing; }
bool Application::isFocused() { return S().focused; }
bool Application::isPaused() { return S().paused; }
Event<bool>& Application::onPause() { return S().pause; }
Event<bool>& Application::onFocus() { return S().focus; }
Event<>& Application::onQuit() { return S().quitEvent; }

void Application::SimulatePause(bool paused) {
    // A repeated report of the same state raises no second event.
    if (S().paused == paused) return;
    S().paused = paused;
    S().pause.Invoke(paused);
}

void Application::SimulateFocus(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    S().focus.Invoke(focused);
}

bool Application::IsOpenableUrl(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return false;
    const std::string scheme = LowerScheme(url);
    // "mailto:" is 7 characters long, so at least one must follow it.
    if (scheme == "mailto") return url.size() > 7;
    if (scheme == "http" || scheme == "https") {
        const size_t rest = scheme.size() + 1;
        return url.compare(rest, 2, "//") == 0 && url.size() > rest + 2;
    }
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL: refused \"" + url + "\" (only http, https and mailto links open)");
        return false;
    }
    return S().opener->Open(url);
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    // A null opener restores the logging one, so urlOpener has something to refer to.
    S().opener = opener ? std::move(opener) : std::make_shared<LoggingUrlOpener>();
}

UrlOpener& Application::urlOpener() { return *S().opener; }

std::string Application::storePageUrl() { return Settings::GetString("store_page_url", ""); }

std::string Application::systemCopyBuffer() {
    if (WindowSystemUp() && SDL_HasClipboardText()) {
        if (char* text = SDL_GetClipboardText()) {
            // The system's text replaces the stored copy, so a later call without a window still
            // returns it. SDL allocated the string, so SDL_free must release it.
            S().clipboard = text;
            SDL_free(text);
        }
    }
    return S().clipboard;
}

void Application::SetSystemCopyBuffer(const std::string& text) {
    // Stored first, so the text can be read back even if SDL refuses it.
    S().clipboard = text;
    if (WindowSystemUp() && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("clipboard: ") + SDL_GetError());
}

void Application::Quit() {
    // Only the first request raises onQuit; later ones change nothing until Reset.
    if (S().quit) return;
    S().quit = true;
    S().quitEvent.Invoke();
}

bool Application::quitRequested() { return S().quit; }

int Application::targetFrameRate() { return FramePacing::targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { FramePacing::targetFrameRate = fps; }
int Application::vSyncCount() { return FramePacing::vSyncCount; }
void Application::SetVSyncCount(int count) { FramePacing::vSyncCount = count; }

// Also drops the listeners of the three events and the installed opener, and the version is read
// from the settings again. The FramePacing values are not part of this state and stay.
void Application::Reset() { S() = AppState{}; }

}  // namespace engine
