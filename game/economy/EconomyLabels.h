#pragma once
// Captions of the economy screens that have no system text: content in the
// resource store ("Json/EconomyLabels"), one object per language suffix,
// English where the language or a caption is missing.
#include <string>

namespace economy {

constexpr const char* kEconomyLabels = "Json/EconomyLabels";

// The caption of `key`; the key itself (logged) when no language has it.
std::string Caption(const std::string& key);

}  // namespace economy
