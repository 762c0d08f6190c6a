#pragma once
// Captions of the staff tools' screens: content in the resource store
// ("Json/StaffToolLabels"), one object per language suffix, English where
// the language or a caption is missing.
#include <string>

namespace tools {

constexpr const char* kStaffToolLabels = "Json/StaffToolLabels";

// The caption of `key`; the key itself (logged) when no language has it.
std::string StaffLabel(const std::string& key);

}  // namespace tools
