#pragma once
// The built-in store the build makes for the stage: resources/ with the
// rendered pictures and the packed archives ("stage-store" beside the program).
#include <string>

namespace stage {

// Switches the built-in store to the build's stage store when it is beside
// the program and registers its archives. False (the store is left as it
// was) when there is none.
bool UseStageStore();

}  // namespace stage
