#pragma once
// A list row of the gacha, trade and event lists: thumbnail, cleared mark and
// caption; the lists' builders fill it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class ThumnailScript : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> thumnail;
    engine::Ref<engine::Image> clearIcon;  // hidden until SetClearIcon
    engine::Ref<engine::Text> text;

    // The banner archives' sprite, aspect kept; a missing one keeps the picture.
    void SetThumnailImage(const std::string& filename);
    void SetClearIcon();
    void SetText(const std::string& _text);
};
