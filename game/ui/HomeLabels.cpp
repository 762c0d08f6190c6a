#include "game/ui/HomeLabels.h"

#include "game/core/screens/LabelFiles.h"

namespace home {

std::string HomeLabel(const std::string& key) { return screens::LabelIn(kHomeLabels, key); }

}  // namespace home
