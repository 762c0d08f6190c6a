#pragma once
// The event road's first screens ("Event", "EventRoute", "EventMain"),
// registered by the program.
#include "engine/core/SceneManager.h"

namespace events {

void BuildEventList(engine::Scene& scene);
void BuildEventRoute(engine::Scene& scene);
void BuildEventMain(engine::Scene& scene);
void RegisterEventScenes();

}  // namespace events
