#pragma once
// The program's command-line help.
#include <string>

namespace app {

// The help text; the staff option lists every scene a staff run may start at.
std::string UsageText(const std::string& defaultServer);

}  // namespace app
