#pragma once
// The investigation state at one point of play, as a restore puts it back:
// the variables (equipment included), HP, defined items, recipes, pending
// choices, what the item windows hold, the mode, the current place and the
// widgets on screen.
#include <optional>
#include <string>
#include <vector>

#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/WidgetSnapshot.h"
#include "game/story/ExtensionCommands.h"

namespace investigation {

struct ExtensionSnapshot final : story::ExtensionState {
    struct Held {
        std::optional<VELQMainSystem::StoryItemMemo> memo;
        std::optional<VELQMainSystem::StoryItemData> item;
        std::optional<VELQMainSystem::StoryItemCharacter> card;
    };
    enum class Mode { None, Search, Reasoning };

    ConditionParser::Variables dicValue;
    int hp = 0;
    std::vector<VELQMainSystem::StoryItemData> listItemData;
    std::vector<ADVManagerEx::CraftInfo> listCraftInfo;
    std::vector<ADVManagerEx::ChoiceData> listChoiceData;
    std::vector<Held> itemList, itemEquip;  // per window, in the order added
    Mode mode = Mode::None;
    std::string place;
    WidgetSnapshot widgets;

    static ExtensionSnapshot Of(const ADVManagerEx& ex);
    void ApplyTo(ADVManagerEx& ex) const;
};

}  // namespace investigation
