/*
 * Describes the pieces that the event screens have in common as node trees, and builds the rows
 * that need a script or a fixed size. Banner, ValueBox, Field and Strip only return a description,
 * which the caller puts into its own tree and passes to ui::Build. ThumnailRow and SpacerRow
 * instead return lasting templates, whose copies belong under a strip's "Content". AddPagedScroll
 * works on a strip that has already been built, so it comes after ui::Build.
 */
#include "game/events/EventGateWidgets.h"

#include "game/core/screens/ScreenWidgets.h"
#include "game/ui/Thumbnail.h"

using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;

namespace events::widgets {

namespace {

// The spacer uses the same height, so the strip's rows line up whatever their kind.
constexpr float kRowW = 420, kRowH = 300;

engine::GameObject* BuildThumnailRow(engine::RectTransform* parent) {
    // The badge spans 290 to 410 across and 10 to 60 down, over the top right corner of the
    // picture, which ends at 400. It is listed after the picture for that reason, ignores raycasts
    // so that it does not catch taps meant for the row, and stays hidden until the route counts as
    // cleared.
    ui::Node icon = Label("ClearIcon", At({290, -10}, {120, 50}), "CLEAR", 28, kDarkText, TextAnchor::MiddleCenter);
    icon.image = ui::ImageSpec{.color = kAccent, .raycast = false};
    icon.active = false;
    ui::Node row = {.name = "Row",
                    .place = At({0, 0}, {kRowW, kRowH}),
                    .image = ui::ImageSpec{.color = kRow},
                    .active = false,
                    .parts = {ui::LayoutElementPart{.preferredWidth = kRowW, .preferredHeight = kRowH}},
                    .children = {Box("Thumnail", At({20, -20}, {380, 200}), kPictureGround), icon,
                                 Label("Text", At({20, -230}, {380, 60}), "", 28, kText, TextAnchor::MiddleCenter)}};
    engine::GameObject* go = ui::Build(row, parent);
    const ui::Binder bind(go);
    // The script gets its widgets by name from the tree above, so the names there and here must
    // change together.
    auto* script = go->AddComponent<ThumnailScript>();
    script->thumnail = bind.Get<engine::Image>("Thumnail");
    script->clearIcon = bind.Get<engine::Image>("ClearIcon");
    script->text = bind.Get<engine::Text>("Text");
    return go;
}

// A spacer has no image and only takes up width. With the strip's padding of 10 and spacing of 20,
// a 40 wide header makes the first real row start at 10 + 40 + 20 = 70.
engine::GameObject* BuildSpacer(engine::RectTransform* parent) {
    return ui::Build({.name = "Spacer",
                      .place = At({0, 0}, {40, kRowH}),
                      .active = false,
                      .parts = {ui::LayoutElementPart{.preferredWidth = 40, .preferredHeight = kRowH}}},
                     parent);
}

}  // namespace

// At the top edge: where the header is kept, it lies wholly under the header's bar.
ui::Node Banner() { return Box("Banner", At({560, -10}, {800, 140}), kPanel); }

// The value fills what the caption leaves: in a 460 by 300 box the caption covers 10 to 70 and the
// value 80 to 290, with 10 free below. The height must therefore be well above 90.
ui::Node ValueBox(std::string name, ui::Place place, std::string caption) {
    return Box(
        std::move(name), place, kPanel,
        {Label("Caption", At({0, -10}, {place.size.x, 60}), std::move(caption), 32, kDimText, TextAnchor::MiddleCenter),
         Label("Value", At({0, -80}, {place.size.x, place.size.y - 90}), "", 64, kAccent, TextAnchor::MiddleCenter)});
}

// The split is by share of the width: at 600 wide the value starts at 270 and is 330 - 20 = 310
// wide, so its right-aligned text ends 20 before the edge.
ui::Node Field(std::string name, ui::Place place, std::string caption) {
    const float w = place.size.x, h = place.size.y;
    return Box(std::move(name), place, kPanel,
               {Label("Caption", At({20, 0}, {w * 0.45f, h}), std::move(caption), 32, kDimText),
                Label("Value", At({w * 0.45f, 0}, {w * 0.55f - 20, h}), "", 40, kAccent, TextAnchor::MiddleRight)});
}

// The mask clips the rows to the strip while Content grows sideways with them through the size
// fitter, and that extra width is what can be scrolled. The layout neither controls nor expands
// its children, so rows keep the size their template gives them.
ui::Node Strip(std::string name, ui::Place place) {
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = engine::Color(0, 0, 0, 0.15f)},
            .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{.horizontal = true, .vertical = false}},
            .children = {{.name = "Content",
                          .place = {ui::Anchor::LeftTall},
                          .parts = {ui::LayoutPart{.vertical = false,
                                                   .padding = 10,
                                                   .spacing = 20,
                                                   .expandWidth = false,
                                                   .expandHeight = false,
                                                   .controlWidth = false,
                                                   .controlHeight = false},
                                    ui::SizeFitterPart{.horizontal = true, .vertical = false}}}}};
}

// The strip must already be built and have a direct "Content" child, as one from Strip() has. The
// scroll belongs to the strip's object, and the caller only borrows the pointer.
MyScroll* AddPagedScroll(engine::GameObject* strip) {
    auto* scroll = strip->AddComponent<MyScroll>();
    scroll->Content = ui::Binder(strip).Object("Content");
    scroll->diff = 3;  // rows in view at once
    return scroll;
}

// One static template serves all callers, so its address can be stored in a component, as the
// ending-after scene does with SpacerRow.
const engine::Template& ThumnailRow() {
    static const engine::Template t{"Event/ThumnailRow", BuildThumnailRow};
    return t;
}

const engine::Template& SpacerRow() {
    static const engine::Template t{"Event/SpacerRow", BuildSpacer};
    return t;
}

}  // namespace events::widgets
