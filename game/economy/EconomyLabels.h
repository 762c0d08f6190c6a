#pragma once
// Captions of the economy screens: the system texts' labels group "Economy".
#include <string>

namespace economy {

constexpr const char* kEconomyLabels = "Economy";

// The caption of `key`; the key itself (logged) when no language has it.
std::string Caption(const std::string& key);

}  // namespace economy
