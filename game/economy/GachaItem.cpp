/*
 * Puts a prize's picture, texts and owned state on its card; unset text, button or shade
 * references are skipped, so a card may lack them.
 */
#include "game/economy/GachaItem.h"

#include "game/economy/ItemPicture.h"

void GachaItemScript::SetItemImage(const std::string& filename) { economy::SetItemPicture(itemIcon.get(), filename); }

void GachaItemScript::SetTitleText(const std::string& str) {
    if (titleText) titleText->text = str;
}

void GachaItemScript::SetSubText(const std::string& str) {
    if (subText) subText->text = str;
}

void GachaItemScript::SetOwned(bool owned) {
    if (button) button->set_interactable(owned);
    if (missing) missing->SetActive(!owned);
}
