#pragma once
// Captions of the authoring screens (events, routes, shop, items, comments,
// stills): the system texts' labels group "Authoring", English where a
// language is missing.
#include <string>

namespace tools {

constexpr const char* kAuthoringLabels = "Authoring";

std::string AuthoringLabel(const std::string& key);

}  // namespace tools
