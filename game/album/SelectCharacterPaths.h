#pragma once
// The character choice and its season dialog: names and widget paths shared
// by the builders, the start-up road and the tests.
#include <string>

namespace select_paths {

constexpr const char* kScene = "SelectCharacter";
constexpr const char* kCanvas = "SelectCharacterCanvas";
// The character buttons, "p29_character" + character number, caption in "Text".
constexpr const char* kCharaPrefix = "p29_character";
constexpr int kCharacters = 6;
// Beside the title: the character list.
constexpr const char* kCharaListButton = "CharaListButton";

constexpr const char* kSeasonTemplate = "Prefab/SelectSeasonDialog";
constexpr const char* kSeasonCanvas = "Canvas_SelectSeason";
constexpr const char* kSeasonTitle = "Canvas_SelectSeason/Shade/Window/Title";
constexpr const char* kSeasonMessage = "Canvas_SelectSeason/Shade/Window/Message";
constexpr const char* kSeason1st = "Canvas_SelectSeason/Shade/Window/Season1st";
constexpr const char* kSeason2nd = "Canvas_SelectSeason/Shade/Window/Season2nd";
constexpr const char* kSeasonClose = "Canvas_SelectSeason/Shade/Window/CloseButton";

inline std::string CharaButton(int number) { return kCharaPrefix + std::to_string(number); }

}  // namespace select_paths
