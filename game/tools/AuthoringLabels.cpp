/*
 * Fixes the label group, so that callers pass only a key.
 */
#include "game/tools/AuthoringLabels.h"

#include "game/core/screens/LabelFile.h"

namespace tools {

std::string AuthoringLabel(const std::string& key) { return screens::LabelFrom(kAuthoringLabels, key); }

}  // namespace tools
