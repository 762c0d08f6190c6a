#pragma once
// Work handed to the start of the next frame, so that a platform callback
// never runs inside the call that caused it (as the real SDKs behave).
#include <functional>

namespace engine {

class PlatformQueue {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before this call; a BeginFrame hook calls it.
    static void RunPending();
    static size_t PendingCount();
    // Drops what was posted (the world reset between tests).
    static void Clear();
};

}  // namespace engine
