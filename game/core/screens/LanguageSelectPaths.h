#pragma once
// Widget paths of the language scene, shared by its builder and its tests.
#include <string>

namespace screens::language_paths {

constexpr const char* kCanvas = "LanguageSelectCanvas";
constexpr const char* kInitialHeader = "InitialHeader";
constexpr const char* kAppName = "InitialHeader/AppName";
constexpr const char* kGuide = "Guide";
// One button per offered language, "Button_" + its English name, with its caption in "Text".
constexpr const char* kButtonPrefix = "Button_";
constexpr const char* kButtonCaption = "Text";

inline std::string Button(const std::string& language) { return kButtonPrefix + language; }

}  // namespace screens::language_paths
