#pragma once
// The item card of the prize lists, the drawn prizes and the trade result:
// picture, title, sub-text and the card's button; a missing prize shows its
// shade and cannot be pressed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class GachaItemScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> subText;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> missing;  // the look of a prize not owned

    // The picture of that name from the interface atlases; none when neither has it.
    void SetItemImage(const std::string& filename);
    void SetTitleText(const std::string& str);
    void SetSubText(const std::string& str);
    // Owned (or drawn) prizes can be pressed; missing ones show the shade.
    void SetOwned(bool owned);
};
