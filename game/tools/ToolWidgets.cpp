/*
 * Describes small widgets as node trees and, once a tree is built, gives its objects their
 * behaviour. Selector leaves an empty "Label" child that WireSelector later finds by that name, so
 * the two must agree on it. OnPress takes a path that begins with the canvas and uses Inside to
 * turn it into one the binder can look up.
 */
#include "game/tools/ToolWidgets.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/screens/ScreenWidgets.h"

namespace tools::widgets {

using engine::Color;
using engine::TextAnchor;
using namespace screens::nodes;
using namespace screens::palette;

ui::Node Selector(std::string name, ui::Place place) {
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = Color::white()},
            .children = {Label("Label", {ui::Anchor::Fill, {0, 0}, {-24, 0}}, "", 26, kDarkText)}};
}

ui::Node SmallField(std::string name, ui::Place place, std::string hint, int fontSize) {
    const ui::Place inset{ui::Anchor::Fill, {0, 0}, {-20, 0}};
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = Color::white()},
            .parts = {ui::InputFieldPart{}},
            .children = {Label("Text", inset, "", fontSize, kDarkText),
                         Label("Placeholder", inset, std::move(hint), fontSize, Color(0.55f, 0.55f, 0.6f))}};
}

ui::Node Caption(std::string name, ui::Place place, std::string text) {
    return Label(std::move(name), place, std::move(text), 22, kDimText, TextAnchor::LowerLeft);
}

// Gives null for a null node. If "Label" is missing the drop-down still gets its options, but no
// caption text is attached.
engine::Dropdown* WireSelector(engine::GameObject* node, const std::vector<std::string>& options) {
    if (!node) return nullptr;
    auto* selector = node->AddComponent<engine::Dropdown>();
    if (engine::RectTransform* label = node->transform()->Find("Label"))
        selector->captionText = label->gameObject()->GetComponent<engine::Text>();
    selector->AddOptions(options);
    // Comes after the caption and the options are set, since it is what writes the current option
    // into the caption.
    selector->RefreshShownValue();
    return selector;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// "Canvas/Panel/Ok" becomes "Panel/Ok"; a path without a slash is the canvas itself and gives an
// empty string.
std::string Inside(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

bool OnPress(const ui::Binder& bind, const std::string& path, std::function<void()> fn) {
    auto* button = bind.Get<engine::Button>(Inside(path));
    if (!button) return false;
    button->onClick.AddListener(std::move(fn));
    return true;
}

}  // namespace tools::widgets
