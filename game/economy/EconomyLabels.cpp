/*
 * Looks up captions in the economy label group through the shared reader.
 */
#include "game/economy/EconomyLabels.h"

#include "game/core/screens/LabelFile.h"

namespace economy {

std::string Caption(const std::string& key) { return screens::LabelFrom(kEconomyLabels, key); }

}  // namespace economy
