/*
 * Writes the renderer's frame to disk from a coroutine and offers a component that triggers this
 * once. Its Update waits until kWakeSeconds have passed since Awake, starts the coroutine, calls
 * ResultHandler and destroys the component.
 */
#include "game/ui/ScreenCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Renderer.h"
#include "engine/ui/Canvas.h"

namespace capture {

std::string DataPath(const std::string& name) { return engine::Paths::PersistentDataPath() + "/" + name; }

engine::Routine CaptureScreenshot(std::string path) {
    co_await engine::WaitForEndOfFrame{};
    engine::Renderer* renderer = engine::UI::GetRenderer();
    if (!renderer) co_return;
    if (!engine::ImageCodec::SavePng(renderer->frame(), path)) engine::Log::Error("cannot write the screen to " + path);
}

}  // namespace capture

void ScreenCapture::Awake() {
    awake_time = engine::Time::time;
    saved_screen_capture = false;
}

void ScreenCapture::Update() {
    if (saved_screen_capture || engine::Time::time - awake_time <= kWakeSeconds) return;
    engine::Log::Info("キャプ");
    // The capture is owned by nobody: it finishes after this component is gone.
    engine::RoutineScheduler::Start(capture::CaptureScreenshot(Filename), nullptr);
    saved_screen_capture = true;
    // Called when the capture has been started, not when the file is there: the coroutine still
    // waits for the end of the frame.
    if (ResultHandler) ResultHandler();
    engine::Destroy(this);
}
