#pragma once
// Object paths of the script work title (scene "ScriptWorkTitle"), shared
// by the scene's code and the tests.
#include <string>

namespace tools::script_work_paths {

constexpr const char* kCanvas = "ScriptWorkCanvas";
constexpr const char* kAccessText = "ScriptWorkCanvas/AccessText";
constexpr const char* kLocalLayer = "ScriptWorkCanvas/LocalLayer";
// The local script selector; Decide reads the object of this name.
constexpr const char* kDropdownName = "Dropdown";
constexpr const char* kDropdown = "ScriptWorkCanvas/Local/Dropdown";
constexpr const char* kDecideButton = "ScriptWorkCanvas/Local/Decide";
constexpr const char* kScenarioIdField = "ScriptWorkCanvas/Server/ScenarioID";
constexpr const char* kLanguageSelector = "ScriptWorkCanvas/Server/Language";
constexpr const char* kRouteSelector = "ScriptWorkCanvas/Server/Route";
constexpr const char* kApiDecideButton = "ScriptWorkCanvas/Server/Decide";
constexpr const char* kActivationField = "ScriptWorkCanvas/Review/Activation";
constexpr const char* kNextDisplayField = "ScriptWorkCanvas/Review/NextDisplay";
constexpr const char* kNormalStartButton = "ScriptWorkCanvas/Review/NormalStart";
constexpr const char* kLoginBonusButton = "ScriptWorkCanvas/Debug/LoginBonus";
constexpr const char* kLoginBonusMark = "ScriptWorkCanvas/Debug/LoginBonusMark";
constexpr const char* kDeleteCacheButton = "ScriptWorkCanvas/Debug/DeleteCache";
// The gauge buttons and the value each sets.
constexpr int kGaugeValues[] = {0, 1, 5};
inline std::string GaugeButton(int value) { return "ScriptWorkCanvas/Debug/Gauge" + std::to_string(value); }

}  // namespace tools::script_work_paths
