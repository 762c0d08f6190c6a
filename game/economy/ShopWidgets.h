#pragma once
// Widgets the gacha and trade screens share: the item card (a
// GachaItemScript row), the carousel of thumbnails between two spacers, the
// scrolled character tab strip, and the in-place upkeep of list rows.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/WidgetTree.h"

class GachaItemScript;

namespace economy {

// Captions of the two screens ("Shop").
std::string ShopCaption(const std::string& key);

// The item card "GachaItem" (picture, title, sub-text, a "Missing" shade),
// `width` wide; the card itself is the button.
engine::ui::Node ItemCardNode(float width);
// Builds a card under parent and gives it its GachaItemScript.
engine::GameObject* MakeItemCard(engine::RectTransform* parent, float width);
GachaItemScript* BindItemCard(engine::GameObject* card);

// A horizontal view whose "Content" lays out the spacers "header" and
// "footer" with the entries between them; the spacers are as wide as it
// takes to centre the first and the last entry.
engine::ui::Node Carousel(std::string name, engine::ui::Place place, float entryWidth);
// One carousel entry with its ThumnailScript (picture and caption).
engine::GameObject* MakeThumbnail(engine::RectTransform* parent, const std::string& name, engine::Vector2 size);

// The character tabs as a horizontal view "TabScroll" over album-style tabs.
engine::ui::Node TabScroll(std::string name, engine::ui::Place place, const std::vector<std::string>& captions,
                           float tabWidth);
// The caption of character index `no` (its first name, else a number).
std::string CharacterCaption(int no);
// Scrolls a horizontal view to the tab's share of the strip (0 with a single tab).
void ScrollTabsTo(engine::GameObject* tabScroll, int tab, int tabCount);

// Keeps exactly `count` rows under `content` (the spacers "header" and
// "footer" stay first and last): the rows already there are kept and handed
// back in order, missing ones are made with `make`, surplus ones removed.
// Row objects survive a refill, so a list never flickers or loses the
// player's place when one entry changes.
using RowMaker = std::function<engine::GameObject*(engine::RectTransform*)>;
std::vector<engine::GameObject*> SyncRows(engine::GameObject* content, size_t count, const RowMaker& make);

// One carousel entry as shown: picture file name and caption.
struct Thumb {
    std::string picture;
    std::string caption;
};
// Keeps one thumbnail per entry under a carousel's content (rows reused)
// and shows each entry's picture and caption.
void FillThumbnails(engine::GameObject* content, const std::string& rowName, engine::Vector2 size,
                    const std::vector<Thumb>& thumbs);

// Lays the content out now.
void LayOut(engine::GameObject* content);

}  // namespace economy
