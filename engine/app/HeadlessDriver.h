#pragma once
// Drives frames without a display for tests and headless runs: a fixed
// frame length, so frame counts and times are exact; objects found by path;
// taps, keys and pad buttons through the real input and event system; frames
// saved as PNG and compared with a reference picture.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/input/Input.h"

namespace engine {

// How a frame compared with its reference picture.
struct PictureCompare {
    bool same = false;
    long differing = 0;  // pixels with a channel further off than the tolerance
    std::string diffPath;  // red where they differ, saved when they do
    std::string message;  // what went wrong, for the test's failure line
};

class HeadlessDriver {
public:
    explicit HeadlessDriver(double frameSeconds = 1.0 / 60.0);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    void SetFrameSeconds(double s) { frameSeconds_ = s; }
    double frameSeconds() const { return frameSeconds_; }

    void Step(int frames = 1);
    // Steps until cond() holds (checked before each frame); false when it
    // still fails after maxFrames.
    bool StepUntil(const std::function<bool()>& cond, int maxFrames);
    // Steps for the given seconds of frame time.
    void StepSeconds(double seconds);
    // Steps until cond() holds, sleeping a millisecond between frames while a
    // web request runs so that servers and transfers on other threads move;
    // false after realSeconds.
    bool StepUntilWithin(const std::function<bool()>& cond, double realSeconds);

    // "Root/child/grandchild" in any loaded scene or among the kept objects;
    // below the root, inactive objects are found too. Null when absent.
    static GameObject* Find(const std::string& path);
    template <class T>
    static T* Get(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The screen point at the middle of the object's rectangle.
    static Vector2 CentreOf(GameObject* go);

    // A tap: the finger goes down on the point and lifts. The input feed
    // hands on one touch change a frame, so the next frame sees the press and
    // the one after the release and the click; Tap steps those two and one
    // more, so what the click started has run once. QueueTap gives the same
    // touches and leaves the stepping to the caller.
    static void QueueTap(Vector2 point);
    void Tap(Vector2 point);
    void Tap(GameObject* go);
    bool Tap(const std::string& path);  // false when nothing is at the path
    // A finger pressed at from, moved to `to` over `steps` frames, then lifted.
    void Drag(Vector2 from, Vector2 to, int steps, bool lift = true);
    // Down and up seen in consecutive frames, then a frame for the effect.
    void PressKey(KeyCode key);
    void PressButton(const std::string& padButton);

    // Renders one frame into the driver's own offscreen renderer and saves
    // it (folders made as needed). The renderer the UI had is put back.
    bool SaveFrame(const std::string& pngPath);
    // The last frame SaveFrame or RenderFrame drew.
    const SoftwareRenderer& renderer() const { return *renderer_; }
    SoftwareRenderer& renderer() { return *renderer_; }
    void RenderFrame();

    // Compares a saved picture with the reference: the same size and every
    // channel of every pixel within `tolerance` (0..255). On a difference a
    // diff picture is saved beside the actual one. A missing reference is
    // written from the actual picture when VELQ_UPDATE_GOLDEN is set.
    static PictureCompare ComparePictures(const std::string& actualPng, const std::string& referencePng,
                                          int tolerance = 8);
    // SaveFrame to actualPng, then ComparePictures.
    PictureCompare CompareFrame(const std::string& actualPng, const std::string& referencePng, int tolerance = 8);

private:
    double frameSeconds_;
    std::unique_ptr<SoftwareRenderer> renderer_;
};

}  // namespace engine
