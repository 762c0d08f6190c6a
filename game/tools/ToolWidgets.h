#pragma once
// Widget nodes the staff screens share beyond the common ones: a selector
// (drop-down) with its caption in "Label", a small field, and the wiring of
// buttons and selectors after a build.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/WidgetTree.h"

namespace tools::widgets {

namespace ui = engine::ui;

ui::Node Selector(std::string name, ui::Place place);
// A white one-line field with its text in "Text" and a hint in "Placeholder".
ui::Node SmallField(std::string name, ui::Place place, std::string hint, int fontSize = 26);
// A caption over a field.
ui::Node Caption(std::string name, ui::Place place, std::string text);

// The selector component on a built Selector node, with these options.
engine::Dropdown* WireSelector(engine::GameObject* node, const std::vector<std::string>& options);
// The last part of a path: the node's own name.
std::string NameOf(const std::string& path);
// The screens' paths start at their canvas, the binder's root: the rest.
std::string Inside(const std::string& path);
// Calls fn when the button at path (from the canvas) is pressed; false when it is missing.
bool OnPress(const ui::Binder& bind, const std::string& path, std::function<void()> fn);

}  // namespace tools::widgets
