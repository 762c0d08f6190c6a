#pragma once
// Captions of the staff tools' screens: the system texts' labels group
// "StaffTool", English where a language is missing.
#include <string>

namespace tools {

constexpr const char* kStaffToolLabels = "StaffTool";

// The caption of `key`; the key itself (logged) when no language has it.
std::string StaffLabel(const std::string& key);

}  // namespace tools
