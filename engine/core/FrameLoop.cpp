#include "engine/core/FrameLoop.h"

#include <algorithm>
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
};

std::vector<Hook>& Hooks() {
    static auto* h = new std::vector<Hook>();  // never freed: outlives every object
    return *h;
}
size_t g_nextHook = 0;

void RunHooks(FramePhase phase) {
    std::vector<Hook> due;
    for (auto& h : Hooks())
        if (h.phase == phase) due.push_back(h);
    std::stable_sort(due.begin(), due.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
    for (auto& h : due) {
        // A hook may remove itself or others; skip removed ones.
        bool live = std::any_of(Hooks().begin(), Hooks().end(), [&](const Hook& x) { return x.id == h.id; });
        if (live) h.fn();
    }
}

}  // namespace

size_t FrameLoop::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    size_t id = ++g_nextHook;
    Hooks().push_back({id, phase, order, std::move(fn)});
    return id;
}

void FrameLoop::RemoveHook(size_t id) {
    std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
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
    Step(s > 0 ? s : 1.0 / 60.0);
}

}  // namespace engine
