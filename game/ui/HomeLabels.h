#pragma once
// Captions of the home screen, the kept header and footer and the home
// pop-ups: the system texts' labels group "Home".
#include <string>

namespace home {

constexpr const char* kHomeLabels = "Home";

std::string HomeLabel(const std::string& key);

}  // namespace home
