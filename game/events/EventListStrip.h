#pragma once
// What the three event screens share: the paged strip of picture rows between
// a "header" and a "footer" spacer, the row and spacer templates, the captions
// without system texts, and the joined event's banner.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTree.h"
#include "game/ui/Thumbnail.h"

class MyScroll;

namespace events {

constexpr const char* kEventLabels = "Event";
constexpr const char* kRowTemplate = "Prefab/EventThumnail";
constexpr const char* kSpacerTemplate = "Prefab/EventHeaderFooter";
// Inside a strip: the scroll view holds "Content" and the arrows "Prev" and "Next".
constexpr const char* kStripContent = "View/Content";
constexpr const char* kStripView = "View";
constexpr const char* kStripPrev = "Prev";
constexpr const char* kStripNext = "Next";

// The caption of key (English when the language has none).
std::string Caption(const std::string& key);
// The names of the selectable characters (index 1 on of the character list), in order.
std::vector<std::string> CharacterCaptions();

void RegisterStripTemplates();
// A horizontal strip named `name`: the scroll view "View" with its "Content", and arrows.
engine::ui::Node RowStrip(std::string name, engine::ui::Place place);
// The strip's selector, on its scroll view, with its arrows bound.
MyScroll* BindStrip(engine::GameObject* strip);

// Every row goes; a spacer named "header" begins the new ones.
void BeginRows(engine::GameObject* content, const std::string& spacerTemplate);
// A spacer named "footer" closes the rows.
void EndRows(engine::GameObject* content, const std::string& spacerTemplate);
// A new active row from the template; null (logged) without the template.
ThumnailScript* AddRow(engine::GameObject* content, const std::string& rowTemplate);
// Selects row no, with the highest index count - 1, and the strip at its start.
void SelectRow(MyScroll* scroll, int count, int no);

// The first ';'-separated part of a picture list.
std::string FirstPicture(const std::string& paths);
// The joined event's banner from the banner archives; the image is left as it is without one.
void InitBanner(engine::Image* banner);

}  // namespace events
