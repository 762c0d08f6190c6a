/*
 * Binds the kHomeLabels group to the label lookup, so callers pass only a key.
 */
#include "game/ui/HomeLabels.h"

#include "game/core/screens/LabelFile.h"

namespace home {

std::string HomeLabel(const std::string& key) { return screens::LabelFrom(kHomeLabels, key); }

}  // namespace home
