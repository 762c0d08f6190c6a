#pragma once
// Captions that have no system texts: a JSON file in the resource store with
// one object per language suffix ("_en", "_ja", ...) of caption keys to texts.
#include <string>

namespace screens {

// The caption of `key` in the current language, else English; the key
// itself (logged) when neither has it. Each file is read once per resource
// folder.
std::string LabelFrom(const std::string& resource, const std::string& key);

}  // namespace screens
