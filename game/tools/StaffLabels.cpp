/*
 * Fetches a staff tool caption by handing the key, with the "StaffTool" group, to the shared label
 * lookup.
 */
#include "game/tools/StaffLabels.h"

#include "game/core/screens/LabelFile.h"

namespace tools {

std::string StaffLabel(const std::string& key) { return screens::LabelFrom(kStaffToolLabels, key); }

}  // namespace tools
