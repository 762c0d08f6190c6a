#pragma once
// The controls help: a view of the story's keys and buttons faded in over
// the story until the player cancels it. Story input is off meanwhile.
#include "engine/core/Routine.h"

class ADVManager;

namespace story {

// The help routine; start it on the controller.
engine::Routine KihonSousa(ADVManager* adv);
// The help button: the help waits for the end of a skip, otherwise opens now.
void Button_KihonSousa(ADVManager& adv);
// Builds the help view's template (idempotent).
void RegisterControlsHelpTemplate();

}  // namespace story
