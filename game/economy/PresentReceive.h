#pragma once
// Receiving presents: one row's present, or every id of the list one call
// each. Receive all reports its progress and stops at the first refused
// call (the player declines the resend); what was received before it stays received. Both yield true when
// everything succeeded; input stays blocked for the caller to release.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace economy {

using PresentProgress = std::function<void(size_t received, size_t total)>;

engine::Routine ReceivePresent(std::string presentID);
engine::Routine ReceiveAllPresents(std::vector<std::string> ids, PresentProgress progress);

}  // namespace economy
