/*
 * Looks up a caption by key in the mini-game labels.
 */
#include "game/events/MiniGameLabels.h"

#include "game/core/screens/LabelFile.h"

namespace events {

std::string MiniGameCaption(const std::string& key) { return screens::LabelFrom(kMiniGameLabels, key); }

}  // namespace events
