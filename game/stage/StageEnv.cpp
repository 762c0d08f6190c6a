// "[env ": shakes of the whole stage and the camera pan.
#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

// From the first " name": after the next "=", leading spaces dropped, up
// to the next space, every "]" removed.
std::optional<std::string> EnvValue(const std::string& line, const std::string& name) {
    // A name counts only after a space, and the value is taken after the next "=" from there:
    // "[env xpos= -40]" gives "-40".
    size_t at = line.find(" " + name);
    if (at == std::string::npos) return std::nullopt;
    size_t eq = line.find('=', at);
    if (eq == std::string::npos) return std::nullopt;
    size_t from = line.find_first_not_of(' ', eq + 1);
    if (from == std::string::npos) return std::string();
    // With no further space, find returns npos; npos - from still reaches past the text, and
    // substr stops at the end of the line. "[env time=500]" yields "500]" here, and the bracket
    // goes in the next step.
    std::string v = line.substr(from, line.find(' ', from) - from);
    v.erase(std::remove(v.begin(), v.end(), ']'), v.end());
    return v;
}

// A missing attribute and an unreadable number both come back as nullopt, so the caller's default
// stays.
std::optional<int> EnvInt(const std::string& line, const std::string& name) {
    auto v = EnvValue(line, name);
    return v ? story::ParseInt(*v) : std::nullopt;
}

// The whole name must match; 0 means the action is no shake, and EnvAction goes on to test for the
// pan.
int ShakeAmplitude(const std::string& action) {
    if (action == "ガクガク") return 3;
    if (action == "ガクガク大") return 5;
    if (action == "カメラガクガク") return 10;
    return 0;
}

struct Position {
    float x, y, z;
};

Position PositionOf(engine::RectTransform* t) {
    return {t->anchoredPosition.x, t->anchoredPosition.y, t->localPosition.z};
}
// Cuts all three coordinates toward zero, so -3.7 becomes -3 and the layer stays on whole units.
void Place(engine::RectTransform* t, Position p) {
    t->anchoredPosition = {std::trunc(p.x), std::trunc(p.y)};
    t->localPosition.z = std::trunc(p.z);
    t->MarkChanged();
}

}  // namespace

// The strings are taken by value so that they live in the coroutine's own frame across the waits.
// The shaken layer lies inside the camera layer, so a shake moves the pictures without disturbing
// the camera's position.
engine::Routine StageDisplay::EnvAction(std::string line, std::string action) {
    StageLayers& L = layers();
    engine::Ref<engine::GameObject> shakeLayer = L.uiTransition, camera = L.cameraLayer;
    // This default is in frames, not milliseconds. With a target rate of 60, time=2000 gives 120
    // frames; time=0 gives none, and the code after the loops places the layer at once.
    int frames = 1000;
    if (auto ms = EnvInt(line, "time"))
        frames = static_cast<int>(static_cast<double>(*ms) / 1000.0 * engine::FramePacing::targetFrameRate);
    int accel = 0;
    if (auto v = EnvValue(line, "accel"))
        if (auto f = story::ParseFloat(*v)) accel = static_cast<int>(*f);
    Position start{0, 0, 0};
    if (camera) start = PositionOf(camera->transform());
    // An axis the line doesn't name keeps its present value. The signs are turned because the
    // layer moves against the camera: xpos=200 puts it at -200.
    Position end = start;
    if (auto x = EnvInt(line, "xpos")) end.x = static_cast<float>(-*x);
    if (auto y = EnvInt(line, "ypos")) end.y = static_cast<float>(-*y);
    if (auto z = EnvInt(line, "zpos")) end.z = static_cast<float>(-*z);

    if (const int a = ShakeAmplitude(action); a > 0) {
        // Both bounds are included, so an amplitude of 3 draws from -3 to 2.
        std::uniform_int_distribution<int> offset(-a, a - 1);
        for (int k = 0; k < frames && !FinishRequested() && shakeLayer; ++k) {
            float dx = static_cast<float>(offset(random));
            float dy = static_cast<float>(offset(random));
            Place(shakeLayer->transform(), {dx, dy, 0});
            co_await engine::NextFrame{};
        }
        // The offsets were absolute, not added up, so the origin is the rest position to return
        // to.
        if (shakeLayer) Place(shakeLayer->transform(), {0, 0, 0});
        co_await engine::NextFrame{};
        co_return;
    }
    if (action == "カメラ移動") {
        float t = 0;
        for (int k = 0; k < frames && !FinishRequested() && camera; ++k) {
            Position p;
            if (accel == -1) {
                // t advances before it is used: with 4 frames the first pass has t = 0.25 and q =
                // 0.15625, and the fourth reaches the end.
                t += 1.0f / static_cast<float>(frames);
                float u = std::min(t, 1.0f), q = u * u * (3 - 2 * u);
                p = {start.x * (1 - q) + end.x * q, start.y * (1 - q) + end.y * q, start.z * (1 - q) + end.z * q};
            } else {
                // k starts at 0, so the first pass stands at the start and the last stops short:
                // from 0 to -200 in 60 frames, k = 59 gives -196.
                auto lin = [&](float s, float e) { return s + std::trunc((e - s) / static_cast<float>(frames) * k); };
                p = {lin(start.x, end.x), lin(start.y, end.y), lin(start.z, end.z)};
            }
            Place(camera->transform(), p);
            co_await engine::NextFrame{};
        }
        // Closes the gap the linear path leaves, and is also where a finish request lands the
        // camera.
        if (camera) Place(camera->transform(), end);
        co_await engine::NextFrame{};
        co_return;
    }
    co_await engine::NextFrame{};
}

}  // namespace stage
