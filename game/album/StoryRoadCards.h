#pragma once
// The character cards that the route choice and the character list share:
// two rows of three between the kept header and footer.
#include <string>
#include <vector>

#include "engine/ui/WidgetTree.h"

namespace album {

// Card `no` (from 1) named by `name(no)`; a button when `buttons`.
std::vector<engine::ui::Node> CharacterCards(std::string (*name)(int), bool buttons, float top);
// Marks every card's portrait as a picture slot.
void MarkCardPictures(const engine::ui::Binder& bind, std::string (*name)(int));

}  // namespace album
