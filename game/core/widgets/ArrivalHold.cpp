/*
 * Passes the pending count and a name to World::KeepStatics during static initialisation.
 */
#include "game/core/widgets/ArrivalHold.h"

#include "engine/app/World.h"

namespace {
[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("ArrivalHold", ArrivalHold::pending);
}  // namespace
