#pragma once
// Captions that have no system text: a JSON file in the resource store with
// one object per language suffix ("_en", "_ja", ...) of keys to texts.
#include <string>

namespace screens {

// The caption of key in the current language, English where the language
// lacks it; the key itself (logged) when neither has it. Each file is read
// once per resource folder.
std::string LabelOf(const std::string& file, const std::string& key);

}  // namespace screens
