#pragma once
// The chains of server calls that a change runs before it loads its target,
// chosen by the target's name. A chain fills the game state's records and may
// replace the target, end the change, or send the player home.
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace flow {

struct PrefetchResult {
    enum Outcome { Load, Failed, GoHome, ToEventRoute };
    std::string scene;  // the target, possibly replaced
    Outcome outcome = Load;
};

// Runs the chain of result->scene (none for most targets); fills result.
engine::Routine RunPrefetch(std::shared_ptr<PrefetchResult> result);

// True when the target has a chain of its own.
bool HasPrefetchChain(const std::string& scene);

// The mission key of a scenario (no prefix).
std::string MissionKey(const std::string& scenarioID);

// The device's local date and time as the home voice call sends it.
std::string LocalTimeField();

}  // namespace flow
