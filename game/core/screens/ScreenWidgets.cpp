/*
 * Composes widget descriptions for the screens out of small nested pieces. The functions return
 * plain node values and touch no live object; widgets come into being when a finished tree goes to
 * ui::Build. Box and Label are the base pieces that the larger functions fill with children and
 * parts. Some child names are also used as lookup paths, so they can't be renamed freely.
 */
#include "game/core/screens/ScreenWidgets.h"

#include <algorithm>

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

namespace screens::nodes {

using namespace palette;

ui::Node Box(std::string name, ui::Place place, Color color, std::vector<ui::Node> children) {
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = color},
            .children = std::move(children)};
}

ui::Node Label(std::string name, ui::Place place, std::string text, int fontSize, Color color, TextAnchor align) {
    return {.name = std::move(name),
            .place = place,
            .text = ui::TextSpec{.text = std::move(text), .size = fontSize, .color = color, .align = align}};
}

namespace {

// A caption shrinks (to two thirds at most) rather than be cut or split inside a word in a longer language.
ui::Node CaptionLabel(std::string caption, int fontSize, Color color) {
    ui::Node label = Label("Text", {ui::Anchor::Fill}, std::move(caption), fontSize, color, TextAnchor::MiddleCenter);
    // Label has always filled in the text spec, so it can be dereferenced without a check.
    label.text->bestFit = true;
    label.text->maxSize = fontSize;
    // Integer arithmetic rounds down: size 34 may shrink to 22. Size 12 would give 8, so the floor
    // of 10 applies.
    label.text->minSize = std::max(10, fontSize * 2 / 3);
    return label;
}

}  // namespace

ui::Node TextButton(std::string name, ui::Place place, std::string caption, Color color, int fontSize,
                    Color textColor) {
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = color},
            .parts = {ui::ButtonPart{}},
            .children = {CaptionLabel(std::move(caption), fontSize, textColor)}};
}

ui::Node TextField(std::string name, ui::Place place, bool password, std::string hint) {
    // The negative width makes the text area 48 units narrower than the field. Text and
    // placeholder share it, so the hint occupies the same area as the typed text.
    const ui::Place inset{ui::Anchor::Fill, {0, 0}, {-48, 0}};
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = Color::white()},
            .parts = {ui::InputFieldPart{.password = password}},
            .children = {Label("Text", inset, "", 36, kDarkText),
                         Label("Placeholder", inset, std::move(hint), 30, Color(0.55f, 0.55f, 0.6f))}};
}

ui::Node SliderTrack(std::string name, ui::Place place) {
    // The handle is 16 units larger than the track in both directions: a track 20 high gets a
    // handle 36 by 36. This reads the height from place, so place has to carry a real height
    // there.
    const float handle = place.size.y + 16;
    // The two paths in SliderPart must match the names of the nested children below; rename them
    // together. The fill takes no raycasts, so it does not catch a press meant for the slider.
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = kTrack},
            .parts = {ui::SliderPart{.fill = "Fill Area/Fill", .handle = "Handle Slide Area/Handle"}},
            .children = {
                {.name = "Fill Area",
                 .place = {ui::Anchor::Fill},
                 .children = {{.name = "Fill",
                               .place = {ui::Anchor::LeftTall},
                               .image = ui::ImageSpec{.color = kAccent, .raycast = false}}}},
                {.name = "Handle Slide Area",
                 .place = {ui::Anchor::Fill},
                 .children = {{.name = "Handle",
                               .place = {ui::Anchor::CenterTall, {0, 0}, {handle, 16}},
                               .image = ui::ImageSpec{.color = kText}}}},
            }};
}

// The children go into the window, not the shade, so their positions are relative to the window's
// own rectangle.
ui::Node Modal(std::string name, Vector2 windowSize, std::vector<ui::Node> children) {
    return {.name = std::move(name),
            .place = {ui::Anchor::Fill},
            .image = ui::ImageSpec{.color = kShade},
            .parts = {ui::ModalPart{}},
            .children = {Box("Window", {ui::Anchor::Center, {0, 0}, windowSize}, kPanel, std::move(children))}};
}

ui::Node ScreenCanvas(std::string name, std::vector<ui::Node> children, int sortingOrder) {
    // The background goes in first so that the caller's children come after it and are drawn on
    // top.
    children.insert(children.begin(), Box("Background", {ui::Anchor::Fill}, kBackground));
    return {.name = std::move(name),
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = sortingOrder}},
            .children = std::move(children)};
}

}  // namespace screens::nodes
