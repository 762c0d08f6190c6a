#pragma once
// The side-story start that the gacha prizes and the trade result share.
#include <string>

#include "engine/core/Routine.h"

namespace economy {

// Blocks input and posts "user/sidestory/start" (asking to send again on
// failure). Yields true with input still blocked once the story's record is
// in, for the caller to set its return and change scene; false after giving
// input back.
engine::Routine PostSideStoryStart(std::string sideStoryID);

}  // namespace economy
