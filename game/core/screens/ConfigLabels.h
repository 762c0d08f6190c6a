#pragma once
// The settings screen's labels: a group of the system texts' labels section.

namespace screens {

constexpr const char* kConfigLabels = "Config";

}  // namespace screens
