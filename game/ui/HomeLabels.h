#pragma once
// Captions of the home screen, the kept header and footer and the home
// pop-ups that have no system texts ("Json/HomeLabels", per language suffix).
#include <string>

namespace home {

constexpr const char* kHomeLabels = "Json/HomeLabels";

std::string HomeLabel(const std::string& key);

}  // namespace home
