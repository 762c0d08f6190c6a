#pragma once
// The scenes of the title, the consent and the name entry, built in code
// and registered under their names.
#include <string>

namespace engine {
class Scene;
}

namespace flow {

constexpr const char* kTitleLabels = "Title";
// A caption of these screens in the current language.
std::string TitleLabel(const char* key);

void BuildTitle(engine::Scene& scene);
// Registers "Top" and "PrivacyPolicy", then the name entries (idempotent).
void RegisterTitleScenes();
// Registers "ChangeName" (the text fields) and "NameInput" (the kana grid).
void RegisterNameEntryScenes();

}  // namespace flow
