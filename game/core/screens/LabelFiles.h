#pragma once
// Captions of the screens that have no system texts: JSON files in the
// resource store, one object per language suffix ("_en", "_ja", ...) of
// caption keys to texts, read once per file and resource folder.
#include <string>

namespace screens {

// The caption of key in the player's language, English where the language
// lacks it; the key itself (logged) when neither has it.
std::string LabelIn(const std::string& resourcePath, const std::string& key);

}  // namespace screens
