#pragma once
// One reward row of the ending-after screen: title, description and icon.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class EventRewardItemScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> titleText, DescriptionText;
    engine::Ref<engine::Image> itemIcon;

    // The language's interface atlas first, then the banner archives; with neither the icon stays.
    void SetItemIcon(const std::string& filename);
};
