#pragma once
// The program's frame loop: opens the window (or the offscreen renderer when
// headless), the sound output and the input feed, then steps frames until
// the application quits or a frame limit is reached.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

struct AppOptions {
    bool headless = false;
    int width = 1920;
    int height = 1080;
    std::string title = "velq";
    int maxFrames = -1;  // -1: until quit
};

class App {
public:
    // Falls back to headless (with a log line) when no window can be opened.
    bool Init(const AppOptions& options);
    // Runs frames; perFrame is called after each one with its number (from 1).
    // Returns the number of frames run.
    int Run(const std::function<void(int)>& perFrame = {});
    void Shutdown();

    bool headless() const { return headless_; }
    // The renderer the canvases draw to (offscreen when headless).
    static Renderer* renderer();

private:
    bool PumpWindowEvents();
    AppOptions options_;
    bool headless_ = true;
};

}  // namespace engine
