#pragma once
// A reward given as a fixed present: "user/present/add" with its ID, then
// "user/present/use" with the ID the add reply names, then "user/status",
// each telling the player and retrying on failure. Yields true when all
// three succeeded; input stays blocked for the caller to release.
#include <string>

#include "engine/core/Routine.h"

namespace economy {

engine::Routine GrantPresent(std::string presentID);

}  // namespace economy
