/*
 * Converts interface timings to frames and registers the hand-over statics with World during
 * static initialisation.
 */
#include "game/core/widgets/ScreenHandOver.h"

#include "engine/app/World.h"
#include "engine/core/Time.h"

// An unset or negative target counts as 60.
int TargetFrameRate() { return engine::FramePacing::targetFrameRate > 0 ? engine::FramePacing::targetFrameRate : 60; }

// At 60 frames per second, 500 ms gives 30 frames; fractions are kept.
float MillisecondsToFrames(float time, bool alreadyFrames) {
    return alreadyFrames ? time : time / 1000.0f * static_cast<float>(TargetFrameRate());
}

namespace {
[[maybe_unused]] const bool kHubStatics =
    engine::World::KeepStatics("HubHandOver", HubHandOver::nextScene, HubHandOver::nowloading);
[[maybe_unused]] const bool kMovieStatics =
    engine::World::KeepStatics("Movie", Movie::filename, Movie::nextscene, Movie::canskip, Movie::moviePlayerMode);
}  // namespace
