/*
 * Resets the shared loading count and registers both statics with the engine's World during static
 * initialisation.
 */
#include "game/core/widgets/LocalisedImageLoads.h"

#include "engine/app/World.h"

void LocalisedImageLoads::ResetCount() { count = 0; }

namespace {
[[maybe_unused]] const bool kStatics =
    engine::World::KeepStatics("LocalisedImageLoads", LocalisedImageLoads::isProcessing, LocalisedImageLoads::count);
}  // namespace
