/*
 * Chooses between a desktop window and an offscreen renderer, wires the sound, input and canvases
 * to that choice, and then steps frames until it is told to stop. Init must come first, because
 * the loop reads the options and the headless flag it stores. With a window, each pass handles the
 * waiting events, measures real time, steps once and sleeps off what is left of the frame.
 * Headless passes use a fixed time step and never wait. Shutdown detaches the canvases before the
 * shared renderer is destroyed.
 */
#include "engine/app/App.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/gfx/SdlRenderer.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// Holds the one renderer, windowed or offscreen, for the whole program. The holder itself is never
// freed, so static destruction cannot take it away from late users; Shutdown empties it instead.
std::unique_ptr<SoftwareRenderer>& Owned() {
    static auto* r = new std::unique_ptr<SoftwareRenderer>();
    return *r;
}
// Second, non-owning view of the object in Owned(), kept for the window's own Close call. Null
// when running headless.
SdlRenderer* g_window = nullptr;
}  // namespace

Renderer* App::renderer() { return Owned().get(); }

bool App::Init(const AppOptions& options) {
    options_ = options;
    headless_ = options.headless;
    if (!headless_) {
        auto window = std::make_unique<SdlRenderer>();
        if (window->Open(options.title, options.width, options.height, true)) {
            // Taken before the move below, which leaves the local pointer empty.
            g_window = window.get();
            Owned() = std::move(window);
        } else {
            Log::Warning("no window could be opened; running headless");
            headless_ = true;
        }
    }
    // Also reached when opening a window failed above, so a renderer exists from here on in either
    // case.
    if (headless_) Owned() = std::make_unique<SoftwareRenderer>();
    AudioDevice::Open(headless_ ? AudioDeviceKind::Null : AudioDeviceKind::Auto);
    Input::Install();
    // A deployment may trust an extra certificate authority; peers are always verified.
    std::string ca = Settings::GetString("ca_file", "");
    if (!ca.empty()) WebRequest::SetCaFile(ca);
    Application::SetPlaying(true);
    // The canvases draw themselves into our renderer once a frame.
    Screen::width = options.width;
    Screen::height = options.height;
    UI::SetRenderer(renderer());
    UI::Install();
    if (!headless_) SDL_StartTextInput();
    return true;
}

bool App::PumpWindowEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Returning at once leaves any later events in the queue; Run then ends without stepping
        // another frame.
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::SimulateFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SimulateFocus(true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Application::SimulatePause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Application::SimulatePause(false);
        }
        Input::HandleSdlEvent(e, options_.width, options_.height);
    }
    return true;
}

int App::Run(const std::function<void(int)>& perFrame) {
    using clock = std::chrono::steady_clock;
    int frames = 0;
    auto last = clock::now();
    // A negative limit means none, while a limit of 0 runs no frame at all.
    while (!Application::quitRequested() && (options_.maxFrames < 0 || frames < options_.maxFrames)) {
        double seconds = 1.0 / 60.0;
        if (!headless_) {
            if (!PumpWindowEvents()) break;
            auto now = clock::now();
            seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            // Keep game time sane after a stall (a dragged window, a debugger).
            if (seconds > 0.1) seconds = 0.1;
            // Two clock readings can be equal, and the step has to stay above zero.
            if (seconds <= 0) seconds = 1e-4;
        }
        FrameLoop::Step(seconds);
        ++frames;
        if (perFrame) perFrame(frames);
        if (!headless_) {
            double target = FramePacing::FrameSeconds();
            auto spent = std::chrono::duration<double>(clock::now() - last).count();
            // Time is counted from the start of this pass, so the step and perFrame are included:
            // with a target of 16.7 ms and 5 ms spent, it sleeps 11.7 ms. A target of zero or less
            // turns the wait off.
            if (target > 0 && spent < target)
                std::this_thread::sleep_for(std::chrono::duration<double>(target - spent));
        }
    }
    return frames;
}

void App::Shutdown() {
    UI::SetRenderer(nullptr);
    Application::SetPlaying(false);
    // Has to happen while Owned() still keeps the window alive.
    if (g_window) g_window->Close();
    g_window = nullptr;
    Owned().reset();
}

}  // namespace engine
