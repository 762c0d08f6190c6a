#pragma once
// Builders shared by the screens made in code: a 1920 x 1080 canvas and the
// usual widgets, placed from the top-left corner of their parent.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

namespace screens {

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
}  // namespace palette

// A scene root with a canvas scaled from 1920 x 1080 and a full background.
engine::RectTransform* MakeScreenCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
// Placement, boxes and labels are the engine's builders.
using engine::UiBuild::Box;
using engine::UiBuild::Label;
using engine::UiBuild::LabelAt;
using engine::UiBuild::Place;
// A coloured button with a centred caption in its child "Text".
engine::Button* MakeButton(engine::RectTransform* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size, const std::string& caption, engine::Color color = palette::kButton,
                           int fontSize = 34);
// A white field with its text in "Text" and a grey hint in "Placeholder".
engine::InputField* MakeInputField(engine::RectTransform* parent, const std::string& name, engine::Vector2 pos,
                                   engine::Vector2 size, bool password, const std::string& hint);
// A horizontal 0..1 slider with a fill and a round handle.
engine::Slider* MakeSlider(engine::RectTransform* parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size);
// A full-screen shade with a centred window: the window is returned.
engine::RectTransform* MakeModalPanel(engine::RectTransform* parent, const std::string& name, engine::Vector2 size);

}  // namespace screens
