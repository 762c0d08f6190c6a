/*
 * Plays the part of a user and a display for code that runs without either. Input calls queue
 * touches or keys and then step the frame loop by a fixed time, so the queued changes are seen by
 * the following frames. Object paths are turned into screen points by Find and CentreOf before a
 * tap. For pictures, a frame is drawn into the driver's own renderer, written as PNG, read back
 * and compared channel by channel with a reference file.
 */
#include "engine/app/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Canvas.h"

namespace engine {

HeadlessDriver::HeadlessDriver(double frameSeconds)
    : frameSeconds_(frameSeconds), renderer_(std::make_unique<SoftwareRenderer>()) {}

HeadlessDriver::~HeadlessDriver() {
    // The UI keeps a plain pointer, which would dangle once renderer_ is freed. A renderer set by
    // somebody else is left alone.
    if (UI::GetRenderer() == renderer_.get()) UI::SetRenderer(nullptr);
}

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) FrameLoop::Step(frameSeconds_);
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        FrameLoop::Step(frameSeconds_);
    }
    // The last frame may have made the condition true, so it is tested once more after the loop.
    // With maxFrames at 0 this is the only test.
    return cond();
}

// Rounds up to whole frames. The small subtraction absorbs floating-point noise: at 60 frames a
// second, 0.5 s gives 30 frames even if the division lands a hair above 30, while 0.51 s gives
// 30.6 and so 31.
void HeadlessDriver::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-9))); }

bool HeadlessDriver::StepUntilWithin(const std::function<bool()>& cond, double realSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
    while (!cond()) {
        // Checked between frames only, so one slow frame can overrun the deadline. The condition
        // is tested first, so success wins over a deadline that has just passed.
        if (Clock::now() >= deadline) return false;
        FrameLoop::Step(frameSeconds_);
        // Only a call on the wire needs time to pass; other frames go on at once.
        if (WebRequest::RunningCount() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            std::this_thread::yield();
    }
    return true;
}

GameObject* HeadlessDriver::Find(const std::string& path) {
    size_t slash = path.find('/');
    // For "Root/child/leaf" this is "Root", and "child/leaf" is left for the transform's own
    // search. Without a slash, substr takes the whole path.
    std::string rootName = path.substr(0, slash);
    for (Scene* s : SceneManager::AllScenes())
        for (GameObject* root : s->GetRootGameObjects()) {
            // A root already marked for destruction is passed over, so a newer one of the same
            // name can be found in its place.
            if (root->name != rootName || root->IsDestroyRequested()) continue;
            if (slash == std::string::npos) return root;
            // A miss here doesn't end the search: another root with the same name may hold the
            // child.
            if (RectTransform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    return nullptr;
}

Vector2 HeadlessDriver::CentreOf(GameObject* go) {
    Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    // The midpoint of two opposite corners is the centre even for a rotated rectangle. Corners
    // (100, 50) and (300, 150) give (200, 100).
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

void HeadlessDriver::QueueTap(Vector2 point) {
    InputDriver::TouchDown(point);
    InputDriver::TouchUp(point);
}

void HeadlessDriver::Tap(Vector2 point) {
    QueueTap(point);
    Step(3);
}

void HeadlessDriver::Tap(GameObject* go) {
    // A null object is ignored, and no frame is stepped.
    if (go) Tap(CentreOf(go));
}

bool HeadlessDriver::Tap(const std::string& path) {
    GameObject* go = Find(path);
    if (!go) return false;
    Tap(go);
    return true;
}

void HeadlessDriver::Drag(Vector2 from, Vector2 to, int steps, bool lift) {
    InputDriver::TouchDown(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x = 0 to x = 100 the finger visits 25, 50, 75 and 100, one point a
        // frame. The first frame, stepped above, sees only the press.
        InputDriver::TouchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    // The touch stays down, so the caller can look at the held state and must send the release
    // itself.
    if (!lift) return;
    InputDriver::TouchUp(to);
    Step();
}

void HeadlessDriver::PressKey(KeyCode key) {
    InputDriver::TapKey(key);
    Step(2);
}

void HeadlessDriver::PressButton(const std::string& padButton) {
    InputDriver::TapButton(padButton);
    Step(2);
}

void HeadlessDriver::RenderFrame() {
    Renderer* before = UI::GetRenderer();
    UI::SetRenderer(renderer_.get());
    // This is a full frame, so game time and logic move on as well as the drawing. Saving a
    // picture therefore advances the game by one frame.
    Step();
    UI::SetRenderer(before);
}

bool HeadlessDriver::SaveFrame(const std::string& pngPath) {
    RenderFrame();
    std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
    // A bare file name has no parent and needs no folder.
    if (!parent.empty() && !Files::CreateDirectories(parent.string())) return false;
    return renderer_->SaveFramePng(pngPath);
}

namespace {

std::optional<DecodedImage> ReadPng(const std::string& path) {
    auto bytes = Files::ReadBytes(path);
    if (!bytes) return std::nullopt;
    return ImageCodec::Decode(*bytes, path);
}

bool WritePng(const DecodedImage& image, const std::string& path) {
    auto png = ImageCodec::EncodePng(image.width, image.height, image.rgba);
    return png && Files::WriteBytes(path, *png);
}

// Red where the pictures differ, the actual picture dimmed elsewhere.
DecodedImage DiffPicture(const DecodedImage& actual, const DecodedImage& reference, int tolerance, long* differing) {
    // The reference is read at the actual picture's offsets, so both must have the same size;
    // ComparePictures checks that before calling.
    DecodedImage diff{actual.width, actual.height, std::vector<uint8_t>(actual.rgba.size())};
    *differing = 0;
    for (size_t i = 0; i + 3 < actual.rgba.size(); i += 4) {
        bool off = false;
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(actual.rgba[i + c]) - int(reference.rgba[i + c])) > tolerance) off = true;
        // Counts pixels, not channels: a pixel that is off in three channels adds one.
        if (off) ++*differing;
        // With a tolerance of 8, a red of 200 against 190 is off by 10 and the pixel turns pure
        // red. Against 195 it passes, and its red is drawn as 200 / 4 = 50.
        for (size_t c = 0; c < 3; ++c) diff.rgba[i + c] = off ? (c == 0 ? 255 : 0) : actual.rgba[i + c] / 4;
        // Kept opaque so that differences in transparent areas, or in alpha alone, still show.
        diff.rgba[i + 3] = 255;
    }
    return diff;
}

}  // namespace

PictureCompare HeadlessDriver::ComparePictures(const std::string& actualPng, const std::string& referencePng,
                                               int tolerance) {
    PictureCompare out;
    auto actual = ReadPng(actualPng);
    if (!actual) {
        out.message = "cannot read the picture " + actualPng;
        return out;
    }
    if (!Files::Exists(referencePng)) {
        std::filesystem::path parent = std::filesystem::path(referencePng).parent_path();
        // Only the presence of the variable matters, not its value. Existing references are never
        // overwritten here, so a file must be deleted before it can be renewed.
        if (std::getenv("VELQ_UPDATE_GOLDEN") && (parent.empty() || Files::CreateDirectories(parent.string())) &&
            WritePng(*actual, referencePng)) {
            // A reference just written counts as a match, since it was made from this very
            // picture.
            out.same = true;
            out.message = "reference written: " + referencePng;
            return out;
        }
        out.message =
            "no reference picture " + referencePng + " (set VELQ_UPDATE_GOLDEN=1 to write it from " + actualPng + ")";
        return out;
    }
    auto reference = ReadPng(referencePng);
    if (!reference) {
        out.message = "cannot read the reference picture " + referencePng;
        return out;
    }
    if (actual->width != reference->width || actual->height != reference->height) {
        out.message = "size " + std::to_string(actual->width) + "x" + std::to_string(actual->height) +
                      " differs from the reference's " + std::to_string(reference->width) + "x" +
                      std::to_string(reference->height);
        return out;
    }
    DecodedImage diff = DiffPicture(*actual, *reference, tolerance, &out.differing);
    out.same = out.differing == 0;
    if (out.same) return out;
    std::filesystem::path p(actualPng);
    // Turns "out/menu.png" into "out/menu.diff.png".
    out.diffPath = (p.parent_path() / (p.stem().string() + ".diff.png")).string();
    // Failing to save the diff doesn't change the verdict; the cleared path just keeps the message
    // from naming a file that isn't there.
    if (!WritePng(diff, out.diffPath)) out.diffPath.clear();
    out.message = std::to_string(out.differing) + " pixels differ from " + referencePng + " by more than " +
                  std::to_string(tolerance) + (out.diffPath.empty() ? "" : "; diff picture " + out.diffPath);
    return out;
}

PictureCompare HeadlessDriver::CompareFrame(const std::string& actualPng, const std::string& referencePng,
                                            int tolerance) {
    if (!SaveFrame(actualPng)) return {false, 0, "", "cannot save the frame to " + actualPng};
    return ComparePictures(actualPng, referencePng, tolerance);
}

}  // namespace engine
