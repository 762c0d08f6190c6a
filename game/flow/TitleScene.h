#pragma once
// The scenes of the title, the consent and the name entry, built in code
// and registered under their names.
namespace engine {
class Scene;
}

namespace flow {

constexpr const char* kTitleLabels = "Json/TitleLabels";

void BuildTitle(engine::Scene& scene);
// Registers "Top" and "PrivacyPolicy", then the name entries (idempotent).
void RegisterTitleScenes();
// Registers "ChangeName" (the text fields) and "NameInput" (the kana grid).
void RegisterNameEntryScenes();

}  // namespace flow
