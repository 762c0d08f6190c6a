#pragma once
// The built-in store the build makes for the stage: resources/ with the
// rendered pictures and the packed archives ("stage-store" beside the program).
#include <string>

namespace stage {

// Switches the built-in store to the build's stage store when it is beside
// the program and, with `registerArchives`, registers its archives (the
// start-up registers them itself, once: a second open of the fixed built-in
// archives is refused). False (the store is left as it was) when there is none.
bool UseStageStore(bool registerArchives = true);

}  // namespace stage
