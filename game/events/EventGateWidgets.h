#pragma once
// Widgets the event end screens share: the banner strip, a horizontal row
// strip with its row and spacer templates, and a labelled value box.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/widgets/MyScroll.h"

namespace events::widgets {

namespace ui = engine::ui;

// A picture slot: light, so that a picture shows in its own colours.
constexpr engine::Color kPictureGround{0.85f, 0.87f, 0.92f};

// The joined event's banner across the top ("Banner").
ui::Node Banner();
// A labelled number box: "Caption" over "Value".
ui::Node ValueBox(std::string name, ui::Place place, std::string caption);
// A caption at the left and its "Value" at the right, on one line.
ui::Node Field(std::string name, ui::Place place, std::string caption);
// A horizontally scrolled strip whose rows go into "Content".
ui::Node Strip(std::string name, ui::Place place);
// The paged row selector over a strip built from Strip().
MyScroll* AddPagedScroll(engine::GameObject* strip);
// A route picture row with a ThumnailScript ("Thumnail", "ClearIcon", "Text").
const engine::Template& ThumnailRow();
// An empty spacer row of the strips.
const engine::Template& SpacerRow();

}  // namespace events::widgets
