#pragma once
// Back to a fresh world after each input (objects, statics, services), with
// the fuzz folder and the quiet log set again. What an input allocated is
// then freed before the next one starts, so the fuzzer's leak check, which
// scans the whole heap, runs only when memory was really lost.
#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "fuzz/FuzzSupport.h"

namespace fuzz {

inline void ResetWorld() {
    engine::World::Reset();
    engine::Log::SetQuiet(true);
    engine::Paths::SetPersistentDataPath(Folder() + "/data");
    engine::Paths::SetResourcesPath(Folder() + "/resources");
}

}  // namespace fuzz
