#pragma once
// The one driver every test steps frames and gives input with. The test main
// puts its frame length back to 1/60 s before each test, as the world reset
// does for the engine's own state.
#include "engine/app/HeadlessDriver.h"

namespace velq::testing {

engine::HeadlessDriver& TestDriver();

}  // namespace velq::testing
