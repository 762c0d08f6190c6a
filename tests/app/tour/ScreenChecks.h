#pragma once
// What a player would see wrong on a screen: a picture slot drawn without a
// picture (a white box), and a button whose centre does not take a tap
// because something lies over it. Each fault is one line naming the object.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Graphic;
class HeadlessDriver;
}  // namespace engine

namespace tour {

// Every active, enabled image marked as a picture slot that has no picture.
std::vector<std::string> EmptyPictureSlots();
// Every active, interactable button on the screen (or below `within`, a
// layer that lies over the screen on purpose) whose centre is not topped by
// itself or one of its children. Buttons off the screen or clipped away by a
// scroll view are not the player's to tap there.
std::vector<std::string> CoveredButtons(const engine::GameObject* within = nullptr);
// Each object below `within` (and it), or below every scene root not being destroyed.
void ForEachBelow(const engine::GameObject* within, const std::function<void(engine::RectTransform*)>& look);

// Every active, interactable button outside `layer` (a layer whose shade
// lies over the screen) that still takes a tap at its centre inside the
// layer's rectangle: drawn above the shade that should cover it.
std::vector<std::string> ButtonsAboveLayer(const engine::GameObject* layer);

// A rectangle in screen units (y up).
struct Box {
    float left, bottom, right, top;
    bool Empty() const { return left >= right || bottom >= top; }
};
Box BoxOf(const engine::GameObject* go);
// The part of the object's rectangle that its masks leave to be seen.
Box VisibleBox(const engine::GameObject* go);
// A graphic that is on and not see-through.
bool Drawn(const engine::GameObject* go, const engine::Graphic* g);

// The height the kept bars that are up leave free, in screen units (y up):
// above the footer's highest drawn part and below the header's lowest.
struct Band {
    float bottom = 0, top = 0;
};
Band FreeBand();

// Every text with something to show and every interactable control below
// `within` whose visible part (what its masks leave) does not lie in the band;
// and every such control without a size to tap.
std::vector<std::string> OutsideBand(const engine::GameObject* within, Band band);

// Every text below `within` too tall for its box, whose lines that do not fit are not drawn.
std::vector<std::string> CutTexts(const engine::GameObject* within);

// What a key or pad player finds wrong in the modal layer drawn on top (the
// one that holds `inside`, when given): no layer holds `inside` (keys reach
// the screen below); the selection stays outside the layer; an arrow from one
// of its controls selects a control outside it (Return would act there); one
// of its controls that the arrows cannot reach, or whose centre does not take
// a tap. Presses the arrow keys through driver; the selection is put back.
std::vector<std::string> CheckModalLayer(engine::HeadlessDriver& driver, const engine::GameObject* inside = nullptr);

// "Root/child/.../name" of an object, for the fault lines.
std::string PathOf(const engine::GameObject* go);

}  // namespace tour
