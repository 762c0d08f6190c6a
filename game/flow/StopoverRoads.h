#pragma once
// The branches of a hub pass by its next scene.
#include <memory>

#include "engine/core/Routine.h"
#include "engine/net/WWWForm.h"
#include "game/flow/Stopover.h"

namespace flow {

engine::Routine RunHubBranch(std::shared_ptr<Stopover::Pass> pass);

// The main-story, event and side-story finish forms.
engine::WWWForm ScenarioFinishForm();
engine::WWWForm EventFinishForm();

}  // namespace flow
