#pragma once
// The screens' palette and the widget nodes they are declared with. Screens
// place their widgets from the parent's top-left corner (At), on the
// 1920 x 1080 reference canvas; modal windows sit at the canvas centre.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"

namespace screens {

namespace ui = engine::ui;

namespace palette {
constexpr engine::Color kBackground{0.10f, 0.12f, 0.20f};
constexpr engine::Color kPanel{0.17f, 0.20f, 0.31f};
constexpr engine::Color kRow{0.23f, 0.27f, 0.40f};
constexpr engine::Color kAccent{0.86f, 0.66f, 0.30f};
constexpr engine::Color kButton{0.30f, 0.45f, 0.70f};
constexpr engine::Color kText{0.96f, 0.96f, 0.98f};
constexpr engine::Color kDimText{0.72f, 0.76f, 0.86f};
constexpr engine::Color kDarkText{0.10f, 0.10f, 0.14f};
constexpr engine::Color kShade{0, 0, 0, 0.6f};
constexpr engine::Color kTrack{0.12f, 0.14f, 0.22f};
}  // namespace palette

namespace nodes {

// pos is the top-left corner from the parent's top-left corner (down is negative).
inline ui::Place At(engine::Vector2 pos, engine::Vector2 size) { return {ui::Anchor::TopLeft, pos, size}; }

ui::Node Box(std::string name, ui::Place place, engine::Color color, std::vector<ui::Node> children = {});
ui::Node Label(std::string name, ui::Place place, std::string text, int fontSize, engine::Color color,
               engine::TextAnchor align = engine::TextAnchor::MiddleLeft);
// A coloured button with a centred caption in its child "Text", which shrinks to fit the button.
ui::Node TextButton(std::string name, ui::Place place, std::string caption, engine::Color color = palette::kButton,
                    int fontSize = 34, engine::Color textColor = palette::kText);
// A white field with its text in "Text" and a grey hint in "Placeholder".
ui::Node TextField(std::string name, ui::Place place, bool password, std::string hint);
// A horizontal 0..1 slider with a fill and a round handle.
ui::Node SliderTrack(std::string name, ui::Place place);
// A full-screen shade that catches taps meant for the screen below, with
// a centred "Window" holding children.
ui::Node Modal(std::string name, engine::Vector2 windowSize, std::vector<ui::Node> children);
// A scene root with a canvas scaled from 1920 x 1080 and a full "Background".
ui::Node ScreenCanvas(std::string name, std::vector<ui::Node> children, int sortingOrder = 0);

}  // namespace nodes

}  // namespace screens
