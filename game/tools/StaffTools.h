#pragma once
// Whether this run offers the staff tools: a staff build (VELQ_STAFF_TOOLS)
// or the setting "staff_tools". A player's build and settings say no, and
// then no tool scene exists at all.
#include <string>
#include <vector>

namespace tools {

constexpr const char* kStaffToolsSetting = "staff_tools";

bool StaffToolsEnabled();
// The scenes of the tools, by name.
const std::vector<std::string>& ToolSceneNames();

}  // namespace tools
