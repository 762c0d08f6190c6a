#pragma once
// The character tab strip the album screens share: one button per tab with
// its "OFF" and "ON" looks, a caption and a "new" mark ("Icon"), each tab
// named after its character when the character list has one.
#include <string>

#include "engine/ui/WidgetTree.h"
#include "game/core/widgets/TabManager.h"

namespace ui {

// The strip "Tabs" of `count` tabs "Tab1".., `width` wide each, at `place`.
engine::ui::Node CharacterTabStrip(engine::ui::Place place, int count, float width);
// Fills the strip's TabManager from the built tabs; a tap on a tab selects it.
TabManager* BindCharacterTabStrip(const engine::ui::Binder& bind, const std::string& strip, int count, int opening);
// The caption of tab k: the name of character k + 1, else a numbered stand-in.
std::string CharacterTabCaption(int k);

}  // namespace ui
