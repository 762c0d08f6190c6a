#pragma once
// Screen pictures: the frame the UI drew last, written as a PNG at the end
// of the frame; and a component that captures once, shortly after it is made.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace capture {
// Writes the current frame to `path` once this frame has been drawn; nothing
// is written without a renderer.
engine::Routine CaptureScreenshot(std::string path);
// The application data folder + "/" + name.
std::string DataPath(const std::string& name);
}  // namespace capture

class ScreenCapture : public engine::MonoBehaviour {
public:
    static constexpr float kWakeSeconds = 0.2f;
    std::string Filename = "a.png";
    std::function<void()> ResultHandler;
    float awake_time = 0;
    bool saved_screen_capture = false;

protected:
    void Awake() override;
    void Update() override;
};
