#pragma once
// The settings screen's labels, which have no system texts: content in the
// resource store, one object per language suffix ("_en", "_ja", ...) of
// label keys to texts.
#include <map>
#include <string>

namespace screens {

constexpr const char* kConfigLabelsPath = "Json/ConfigLabels";

// Language suffix -> label key -> text; members that are not objects of
// strings are skipped. Malformed text gives an empty table (logged).
std::map<std::string, std::map<std::string, std::string>> ReadConfigLabels(const std::string& json);

}  // namespace screens
