#pragma once
// Facts about the running application and the services of the platform it
// runs on: version, platform name, folders, pause and focus, opening links,
// the clipboard, quitting and frame pacing. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// How a link leaves the application. Replaceable so that tests and headless
// runs never start a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// Logs and records the links (the default).
class LoggingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened;
};

// Hands the link to xdg-open as its single argument (no shell involved).
class DesktopUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

class Application {
public:
    // The version the server checks against ("app_version" setting, default "1.0.0").
    static std::string version();
    static void SetVersion(const std::string& version);
    // The platform name sent to the server.
    static std::string platformName() { return "android"; }
    static std::string persistentDataPath();
    static std::string installPath();

    static bool isPlaying();
    static void SetPlaying(bool playing);
    static bool isFocused();
    static bool isPaused();

    // true: the application went to the background; false: it came back.
    static Event<bool>& onPause();
    static Event<bool>& onFocus();
    // What the platform reports on pause and resume (tests, the SDL loop).
    static void SimulatePause(bool paused);
    static void SimulateFocus(bool focused);

    // Opens http, https and mailto links through the opener; any other scheme
    // is refused with a log line. False when refused or the opener failed.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    static void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    static UrlOpener& urlOpener();
    // The application's page in the store ("store_page_url" setting).
    static std::string storePageUrl();

    // Kept in memory and mirrored to the system clipboard when a window exists.
    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(const std::string& text);

    // Asks the main loop to end after the current frame.
    static void Quit();
    // Back to a fresh program's state (the world reset between tests).
    static void Reset();
    static bool quitRequested();
    static Event<>& onQuit();

    // Pass through to FramePacing.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
