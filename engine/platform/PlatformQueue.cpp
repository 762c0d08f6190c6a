/*
 * Collects callbacks and runs them in posting order at BeginFrame. The first Post registers the
 * frame hook, once; Clear leaves it registered.
 */
#include "engine/platform/PlatformQueue.h"

#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {

namespace {

struct Queue {
    std::vector<std::function<void()>> pending;
    bool hooked = false;
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void PlatformQueue::Post(std::function<void()> fn) {
    Queue& q = Q();
    q.pending.push_back(std::move(fn));
    if (!q.hooked) {
        q.hooked = true;
        FrameLoop::AddServiceHook(FramePhase::BeginFrame, [] { PlatformQueue::RunPending(); });
    }
}

void PlatformQueue::RunPending() {
    // Taken out before running, so a callback that posts again fills the next batch and does not
    // disturb this loop.
    auto batch = std::move(Q().pending);
    Q().pending.clear();
    for (auto& fn : batch) fn();
}

void PlatformQueue::Clear() { Q().pending.clear(); }

size_t PlatformQueue::PendingCount() { return Q().pending.size(); }

}  // namespace engine
