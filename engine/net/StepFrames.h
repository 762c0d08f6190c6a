#pragma once
// Steps the frame loop until a condition holds, for tests and tools that run
// without the app's main loop. Sleeps a millisecond between frames so that
// sockets make progress; gives up after timeoutSeconds of real time.
#include <functional>

#include "engine/core/AsyncOperation.h"

namespace engine {

bool StepFramesUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0);
bool StepFramesUntilDone(const AsyncOp& op, double timeoutSeconds = 10.0);

}  // namespace engine
