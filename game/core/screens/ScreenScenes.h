#pragma once
// The scenes of the settings, language and data-transfer screens, built in
// code and registered with the scene manager under their names.
namespace engine {
class Scene;
}

namespace screens {

constexpr const char* kConfigScene = "Config_Main";
constexpr const char* kLanguageSelectScene = "LanguageSelect";
constexpr const char* kDataTransferScene = "DateTransfer";

void BuildConfigMain(engine::Scene& scene);
void BuildLanguageSelect(engine::Scene& scene);
void BuildDataTransfer(engine::Scene& scene);

// Registers the three builders (idempotent).
void RegisterScreenScenes();

}  // namespace screens
