/*
 * Builds the six character cards as widget nodes and later marks their portraits as picture slots.
 * The caller's name function links the two steps: CharacterCards names the nodes with it and
 * MarkCardPictures finds them by the same names, so both need the same function.
 */
#include "game/album/StoryRoadCards.h"

#include "game/album/StoryRoadPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/CardPicture.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"

namespace album {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;

namespace {
// Indexed from 0 while characters count from 1, so character 3 takes entry 2.
constexpr engine::Color kCardTints[road_paths::kCharacters] = {{0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f},
                                                               {0.45f, 0.70f, 0.48f}, {0.70f, 0.56f, 0.82f},
                                                               {0.85f, 0.68f, 0.35f}, {0.42f, 0.70f, 0.76f}};
constexpr float kW = 520, kH = 280, kGap = 60;
}  // namespace

std::string RoadLabel(const std::string& key) { return screens::LabelFrom(road_paths::kLabels, key); }

// Without data or a first name, the numbered label is used, with "[num]" replaced by the number.
std::string CharacterName(int no) {
    if (const auto* c = VELQMainSystem::GetCharacterData(no); c && !c->firstName.empty())
        return c->lastName + " " + c->firstName;
    return SystemTextManager::TextReplace(RoadLabel("Character"), "[num]", {std::to_string(no)});
}

std::vector<eui::Node> CharacterCards(std::string (*name)(int), bool buttons, float top) {
    std::vector<eui::Node> cards;
    // Centres three columns on a 1920 wide layout: (1920 - 1560 - 120) / 2 leaves 120 on each
    // side.
    constexpr float kLeft = (1920 - 3 * kW - 2 * kGap) / 2;
    for (int i = 0; i < road_paths::kCharacters; ++i) {
        const int no = i + 1;
        // Index 4 is column 1, row 1: x is 120 + 580 = 700 and y is top + 300.
        const engine::Vector2 at{kLeft + static_cast<float>(i % 3) * (kW + kGap),
                                 screens::bars::Below(top + static_cast<float>(i / 3) * (kH + 20))};
        eui::Node card = buttons ? TextButton(name(no), At(at, {kW, kH}), CharacterName(no), kCardTints[i], 40)
                                 : Box(name(no), At(at, {kW, kH}), kCardTints[i],
                                       {Label("Text", At({0, 0}, {kW, kH}), CharacterName(no), 40, kText)});
        // Relies on the caption being the first child in both card forms, so the portrait must be
        // appended after it.
        card.children[0].place = At({0, -204}, {kW, 70});
        card.children[0].text->align = engine::TextAnchor::MiddleCenter;
        // Centred at x 180 to 340 and ending at -202, just above the caption at -204. Raycast is
        // off so the picture does not catch presses meant for the card.
        card.children.push_back({.name = "Portrait",
                                 .place = At({kW / 2 - 80, -12}, {160, 190}),
                                 .image = eui::ImageSpec{.raycast = false, .sprite = screens::CardPicture(no)}});
        cards.push_back(std::move(card));
    }
    return cards;
}

// The path must match the "Portrait" child name given in CharacterCards.
void MarkCardPictures(const eui::Binder& bind, std::string (*name)(int)) {
    for (int no = 1; no <= road_paths::kCharacters; ++no) MarkPictureSlot(bind.Object(name(no) + "/Portrait"));
}

}  // namespace album
