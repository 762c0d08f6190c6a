/*
 * Animates a character's body with coroutines that change its position and group alpha a frame at
 * a time. An appearance composes the body, clears its place, runs the slide or the three-phase
 * motion and then records the slot; vanishing, moving and shaking are routines of their own. A
 * body can be destroyed while a routine waits, so its reference is checked again after the wait.
 * Each animation loop also asks for a finish request and then goes straight to its end state.
 * Positions are cut to whole pixels when placed, so running sums are kept apart from the
 * transform.
 */
#include "game/stage/CharaMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/ADVManagerStatics.h"
#include "game/stage/BustUp.h"
#include "game/stage/StageDisplay.h"
#include "game/story/ScriptText.h"

namespace stage {

namespace {

using engine::Vector3;

// Eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. Only the upper end is clamped, which
// absorbs a step count that runs slightly past 1.
float Smooth(float elapsed) {
    const float t = std::min(elapsed, 1.0f);
    return t * t * (3 - 2 * t);
}

Vector3 Lerp(Vector3 a, Vector3 b, float s) {
    return {a.x * (1 - s) + b.x * s, a.y * (1 - s) + b.y * s, a.z * (1 - s) + b.z * s};
}

// A per-frame increment that never reaches its end (0, negative, not a
// number) would hold the body forever: it takes one step instead.
float UsableStep(float step) { return std::isfinite(step) && step > 0 ? step : 1.0f; }

// A body whose destruction is requested counts as gone already, so no routine goes on moving it.
// The plain pointer holds only until the next wait.
engine::GameObject* Alive(const engine::Ref<engine::GameObject>& obj) {
    engine::GameObject* go = obj.get();
    return go && !go->IsDestroyRequested() ? go : nullptr;
}

// Bounded so that a runaway time= stays a (long) count of frames.
int Frames(float ms) {
    // At a rate of 60, 500 ms gives 30 frames. The clamp comes before the cast because converting
    // a float outside the range of int is undefined.
    const float frames = ms / 1000.0f * static_cast<float>(engine::FramePacing::targetFrameRate);
    return static_cast<int>(std::clamp(frames, -1.0e8f, 1.0e8f));
}

// Rising and SquatDown: three vertical phases; phase 0 takes a single step.
engine::Routine PhasedAppear(engine::Ref<engine::GameObject> obj, ShowArgs a) {
    const Vector3 end{std::trunc(a.endposx), std::trunc(a.endposy), 0};
    for (int j = 0; j < 3; ++j) {
        engine::GameObject* body = Alive(obj);
        if (!body) co_return;
        // Each phase starts from where the previous one left the body, and eases only y; x and z
        // stay as they were.
        const Vector3 before = BodyPosition(body);
        const Vector3 after{before.x, a.value[j], before.z};
        const float length = a.time[j];
        float elapsed = 0;
        // The bound is inclusive: a length of 10 makes 11 passes, and the last, at about 1.1, is
        // held at the target by Smooth. A length of 0 makes one pass, which the test below keeps
        // from dividing by zero.
        for (int count = 0; static_cast<float>(count) <= length; ++count) {
            body = Alive(obj);
            if (!body) co_return;
            engine::CanvasGroup* g = GroupOf(body);
            elapsed = length == 0 ? 1.0f : elapsed + 1.0f / length;
            if (FinishRequested()) {
                PlaceBody(body, end);
                g->alpha = 1;
                co_return;
            }
            if (length == 0)
                PlaceBody(body, {end.x, std::trunc(a.value[j]), 0});
            else
                PlaceBody(body, Lerp(before, after, Smooth(elapsed)));
            if (g->alpha < 1) g->alpha = std::min(1.0f, g->alpha + a.addalpha);
            // Leaves before the wait, so phase 1 takes its first step in the same frame.
            if (j == 0) break;
            co_await engine::NextFrame{};
        }
    }
    if (engine::GameObject* body = Alive(obj)) PlaceBody(body, end);
}

}  // namespace

Vector3 BodyPosition(const engine::GameObject* body) {
    const engine::RectTransform* t = body->transform();
    return {t->anchoredPosition.x, t->anchoredPosition.y, t->localPosition.z};
}

// Truncation goes toward zero, so -3.7 becomes -3. The fields are written directly, which is why
// MarkChanged has to follow.
void PlaceBody(engine::GameObject* body, Vector3 p) {
    engine::RectTransform* t = body->transform();
    t->anchoredPosition = {std::trunc(p.x), std::trunc(p.y)};
    t->localPosition.z = std::trunc(p.z);
    t->MarkChanged();
}

engine::CanvasGroup* GroupOf(engine::GameObject* body) {
    auto* g = body->GetComponent<engine::CanvasGroup>();
    return g ? g : body->AddComponent<engine::CanvasGroup>();
}

void SetBustUpLayer(engine::GameObject* body, const BustUpLayering& l) {
    BustUp::SetBustUpLayer(body, l.islayer, l.layer, l.frontlayer, l.backlayer);
}

// For " time=500 accel=-1]" and the key "time", the text between the two "=" is "500 accel", and
// its first word is 500. For "accel" there is no second "=", so the rest "-1]" is taken and loses
// its bracket. Infinite and not-a-number values are refused too, so callers can cast the result
// without meeting them.
std::optional<float> MotionNumber(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key);
    if (at == std::string::npos) return std::nullopt;
    const std::string rest = line.substr(at);
    const size_t eq = rest.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const size_t eq2 = rest.find('=', eq + 1);
    std::string v = rest.substr(eq + 1, eq2 == std::string::npos ? std::string::npos : eq2 - eq - 1);
    v = std::string(story::TrimStart(v));
    v = v.substr(0, v.find(' '));
    std::erase(v, ']');
    auto f = story::ParseFloat(v);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return f;
}

// The arguments are taken by value because the routine outlives the call that made it; display is
// a plain pointer and must stay valid until the motion ends.
engine::Routine BustUpShow(StageDisplay* display, ShowArgs a) {
    const size_t i = static_cast<size_t>(a.i);
    const BustUp::Objects objects = display->bustup.BustUpShowCompose(a.i, a.startposx, a.startposy, a.face, a.cheek,
                                                                      a.layering.islayer, a.layering.layer,
                                                                      a.layering.frontlayer, a.layering.backlayer);
    const engine::Ref<engine::GameObject> body = objects[0], face = objects[1];
    // Without a body the slot is emptied, so that it doesn't keep pointing at a character that
    // failed to compose.
    if (!Alive(body)) {
        if (i < display->slots.CharaObjects.size()) {
            display->slots.CharaObjects[i] = nullptr;
            display->slots.CharaFaceObjects[i] = nullptr;
        }
        if (face) engine::Destroy(face.get());  // no half-made character stays
        co_return;
    }
    co_await engine::NextFrame{};
    display->slots.DestroySamePositionChara(ADVManagerStatics::CharaList, display->chara, a.i,
                                            static_cast<int>(a.endposx));
    engine::Routine motion = BustUpMoveFunc(body, a);
    co_await std::move(motion);
    // Reached only when the motion has ended. The bound checked is that of the body list, so the
    // face list must be just as long.
    if (i < display->slots.CharaObjects.size()) {
        display->slots.CharaObjects[i] = body;
        display->slots.CharaFaceObjects[i] = face;
    }
}

engine::Routine BustUpMoveFunc(engine::Ref<engine::GameObject> obj, ShowArgs a) {
    engine::GameObject* body = Alive(obj);
    if (!body) co_return;
    // The fade is driven by alpha itself: the slide below ends when alpha reaches 1, so it has to
    // start from 0.
    GroupOf(body)->alpha = 0;
    if (a.type != BustUpShowHideMoveType::Normal) {
        a.addalpha = UsableStep(a.addalpha);
        engine::Routine phases = PhasedAppear(obj, a);
        co_await std::move(phases);
        co_return;
    }
    const float addalpha = UsableStep(a.addalpha);
    const Vector3 end{std::trunc(a.endposx), std::trunc(a.endposy), 0};
    // Keeps the fractions that PlaceBody cuts off. With an increment of 0.4 from 0, a position
    // read back each frame would stay at 0 and the body would not move.
    Vector3 running = BodyPosition(body);
    for (;;) {
        body = Alive(obj);
        if (!body) co_return;
        engine::CanvasGroup* g = GroupOf(body);
        // Something else may have made the body opaque during the wait; the slide then ends where
        // it stands.
        if (g->alpha >= 1) co_return;
        if (FinishRequested()) {
            PlaceBody(body, end);
            g->alpha = 1;
            co_await engine::NextFrame{};
            co_return;
        }
        running = {running.x + a.addposx, running.y + a.addposy, 0};
        PlaceBody(body, running);
        // A group alpha holds 0 to 1: the sum that reaches 1 is kept as 1.
        const float sum = g->alpha + addalpha;
        g->alpha = std::min(1.0f, sum);
        // With addalpha 0.25 the sums are 0.25, 0.5, 0.75 and 1, so the fourth step places the
        // body exactly at its end, whatever the increments added up to.
        if (sum >= 1) {
            PlaceBody(body, end);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine BustUpHide(engine::Ref<engine::GameObject> obj, HideArgs a) {
    engine::GameObject* body = Alive(obj);
    if (!body) co_return;
    // The face is found by name now, while the body still exists to give the name, and the
    // reference is kept for the end.
    engine::Ref<engine::GameObject> face = engine::GameObject::Find(body->name + "_face");
    SetFaceNumbers(face.get(), a.face, a.cheek);
    SetBustUpLayer(body, a.layering);
    const float addalpha = UsableStep(a.addalpha);
    const Vector3 rest{a.posx, a.posy, 0};
    Vector3 running = BodyPosition(body);
    for (;;) {
        body = Alive(obj);
        if (!body) co_return;
        // No group is added here: a body without one can't be faded, so it goes straight to
        // removal.
        engine::CanvasGroup* g = body->GetComponent<engine::CanvasGroup>();
        if (!g || g->alpha <= 0) break;
        if (FinishRequested()) {
            PlaceBody(body, rest);
            g->alpha = 0;
            break;
        }
        // The increments are subtracted, the reverse of the slide on appearing, so positive values
        // drift the body left and toward lower y.
        running = {running.x - a.addposx, running.y - a.addposy, 0};
        PlaceBody(body, running);
        const float left = g->alpha - addalpha;
        g->alpha = std::max(0.0f, left);
        if (left > 0) {
            co_await engine::NextFrame{};
            continue;
        }
        PlaceBody(body, rest);
        break;
    }
    // Leaves the body in its final state for one frame before it is destroyed.
    co_await engine::NextFrame{};
    if (engine::GameObject* b = Alive(obj)) {
        PlaceBody(b, rest);
        engine::Destroy(b);
    }
    if (face) engine::Destroy(face.get());
}

engine::Routine BustUpMove(std::string tmp, engine::Ref<engine::GameObject> obj, float x, float y) {
    engine::GameObject* body = Alive(obj);
    if (!body) co_return;
    // Kept because the body may be replaced during the move; the loop then finds the new one by
    // this name and carries on from the same step.
    const std::string name = body->name;
    int length = 0;
    if (auto ms = MotionNumber(tmp, "time")) length = Frames(*ms);
    int accel = 0;
    if (auto v = MotionNumber(tmp, "accel")) accel = static_cast<int>(*v);
    const Vector3 before = BodyPosition(body);
    const Vector3 after{x, y, before.z};
    Vector3 running = before;
    const float dx = x - before.x, dy = y - before.y;
    float elapsed = 0;
    // Without a readable time= the length is 0, so the loop is skipped and the body goes straight
    // to (x, y).
    for (int count = 0; count < length; ++count) {
        if (!Alive(obj)) {
            obj = engine::GameObject::Find(name);
            if (!obj) co_return;
        }
        body = obj.get();
        if (FinishRequested()) break;
        // The eased path is worked out from the fixed start and keeps its z, while the even path
        // adds equal shares and sets z to 0. Moving 100 pixels in 30 frames adds about 3.33 a
        // frame, shown as 3, then 6.
        if (accel == -1) {
            elapsed += 1.0f / static_cast<float>(length);
            const Vector3 p = Lerp(before, after, Smooth(elapsed));
            engine::RectTransform* t = body->transform();
            t->anchoredPosition = {std::trunc(p.x), std::trunc(p.y)};
            t->localPosition.z = std::trunc(p.z);
            t->MarkChanged();
        } else {
            running = {running.x + dx / static_cast<float>(length), running.y + dy / static_cast<float>(length), 0};
            PlaceBody(body, running);
        }
        co_await engine::NextFrame{};
    }
    if (!Alive(obj)) obj = engine::GameObject::Find(name);
    // Sets the exact target after a full run, a finish request or a skipped loop, since the summed
    // shares can miss it by a pixel.
    if (engine::GameObject* b = Alive(obj)) PlaceBody(b, {x, y, 0});
}

engine::Routine BustUpAction(std::string tmp, engine::Ref<engine::GameObject> obj, std::string action,
                             std::mt19937* random) {
    const bool small = action == "ガクガク", large = action == "ガクガク大";
    engine::GameObject* body = Alive(obj);
    // Another action word, or a missing body, costs one frame and changes nothing.
    if ((!small && !large) || !body) {
        co_await engine::NextFrame{};
        co_return;
    }
    const std::string name = body->name;
    int length = 1000;
    if (auto ms = MotionNumber(tmp, "time")) length = Frames(*ms);
    // Both bounds are included: the small shake draws from -3 to 2, the large one from -5 to 4.
    std::uniform_int_distribution<int> offset(small ? -3 : -5, small ? 2 : 4);
    auto baseOf = [](engine::GameObject* b) -> engine::Ref<engine::RectTransform> {
        engine::RectTransform* base = b ? b->transform()->Find("base") : nullptr;
        return base;
    };
    // Only the child is shaken, so the body's own position stays free for a move running at the
    // same time.
    engine::Ref<engine::RectTransform> target = baseOf(body);
    if (!target) co_return;
    engine::Vector2 origin = target->anchoredPosition;
    for (int count = 0; count < length; ++count) {
        // When the base disappears the large shake ends, while the small one looks for a new body
        // of the same name and takes its base position as the origin.
        if (!target || target->IsDestroyRequested()) {
            if (large) co_return;
            target = baseOf(engine::GameObject::Find(name));
            if (!target) co_return;
            origin = target->anchoredPosition;
        }
        if (FinishRequested()) break;
        const float rx = static_cast<float>(offset(*random));
        const float ry = static_cast<float>(offset(*random));
        // Offsets are added to the stored origin, not to the last position, so the shake can't
        // wander off.
        target->anchoredPosition = {origin.x + rx, origin.y + ry};
        target->MarkChanged();
        co_await engine::NextFrame{};
    }
    if (target) {
        target->anchoredPosition = origin;
        target->MarkChanged();
    }
    co_await engine::NextFrame{};
}

}  // namespace stage
