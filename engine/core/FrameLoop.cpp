/*
 * Runs the program one frame at a time: Step advances the clock, then drives scenes, resources,
 * objects and routines in a fixed order, with registered hooks called in between. All hooks share
 * one sorted list, from which each phase picks its own. The list has no lock, so adding, removing
 * and stepping belong on one thread.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Hook {
    size_t id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
    bool live = true;
    bool service = false;
};

// Kept in run order (phase, then order, then registration), so a frame
// walks it once instead of sorting every phase.
std::vector<std::shared_ptr<Hook>>& Hooks() {
    static auto* h = new std::vector<std::shared_ptr<Hook>>();  // never freed: outlives every object
    return *h;
}
size_t g_nextHook = 0;

void RunHooks(FramePhase phase) {
    // The copy holds shared ownership, so a hook that removes itself stays alive while it runs,
    // and changes to the list cannot upset this loop. A hook added to the running phase first runs
    // the next time that phase comes.
    std::vector<std::shared_ptr<Hook>> due;
    for (auto& h : Hooks())
        if (h->phase == phase) due.push_back(h);
    // A hook may remove itself or others; removed ones are skipped.
    for (auto& h : due)
        if (h->live) h->fn();
}

}  // namespace

size_t FrameLoop::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    size_t id = ++g_nextHook;
    auto hook = std::make_shared<Hook>(Hook{id, phase, order, std::move(fn)});
    auto& hooks = Hooks();
    // upper_bound lands after equal entries, which gives registration order: with orders 0, 0, 5
    // in a phase, a new 0 goes in third.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), hook, [](const auto& a, const auto& b) {
        return a->phase != b->phase ? a->phase < b->phase : a->order < b->order;
    });
    hooks.insert(at, std::move(hook));
    return id;
}

size_t FrameLoop::AddServiceHook(FramePhase phase, std::function<void()> fn, int order) {
    size_t id = AddHook(phase, std::move(fn), order);
    for (auto& h : Hooks())
        if (h->id == id) h->service = true;
    return id;
}

void FrameLoop::ResetHooks() {
    std::erase_if(Hooks(), [](const std::shared_ptr<Hook>& h) {
        if (h->service) return false;
        // Erasing is not enough, because RunHooks may still hold this hook in its copy; the flag
        // makes it skip the call.
        h->live = false;
        return true;
    });
}

void FrameLoop::RemoveHook(size_t id) {
    std::erase_if(Hooks(), [id](const std::shared_ptr<Hook>& h) {
        if (h->id != id) return false;
        h->live = false;
        return true;
    });
}

void FrameLoop::Step(double realSeconds) {
    Time::Advance(realSeconds);
    RunHooks(FramePhase::BeginFrame);
    SceneManager::Pump();
    Resources::Pump();
    ObjectRegistry::RunFixedUpdate();
    ObjectRegistry::RunStartAndUpdate();
    RoutineScheduler::RunAfterUpdate();
    RunHooks(FramePhase::AfterUpdate);
    ObjectRegistry::RunLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    RoutineScheduler::RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    ObjectRegistry::FlushDestroyed();
}

void FrameLoop::Step() {
    double s = FramePacing::FrameSeconds();
    // A zero or negative pacing length would stop or reverse time, so 1/60 s is used.
    Step(s > 0 ? s : 1.0 / 60.0);
}

}  // namespace engine
