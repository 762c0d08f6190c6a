#include "game/album/Extra.h"

#include "engine/app/World.h"

void EXTRA::Update() {
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    if (returnfocus < 0) return;
    if (returnfocus < static_cast<int>(returnFocusButtons.size()) && returnFocusButtons[returnfocus])
        returnFocusButtons[returnfocus]->Select();
    returnfocus = -1;
}

namespace {
[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("EXTRA", EXTRA::returnfocus);
}  // namespace
