#pragma once
// Captions of the authoring screens (events, routes, shop, items, comments,
// stills): "Json/AuthoringLabels" in the resource store, one object per
// language suffix, English where a language or caption is missing.
#include <string>

namespace tools {

constexpr const char* kAuthoringLabels = "Json/AuthoringLabels";

std::string AuthoringLabel(const std::string& key);

}  // namespace tools
