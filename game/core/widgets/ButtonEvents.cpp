/*
 * Turns pointer, selection and pad events into visible or forwarded effects. The look components
 * swap sprites or switch lit and unlit objects, the bypass component replays an event on other
 * buttons, and the tap component calls story and title interfaces found by dynamic_cast. The
 * slider component works the other way round: it stores a move on the event and waits for a reader
 * to collect it. Unset targets are skipped, so a partly wired object still works.
 */
#include "game/core/widgets/ButtonEvents.h"

#include "engine/core/Log.h"
#include "game/core/widgets/PadInput.h"

using engine::ExecuteEvents;

namespace {

// The sprite goes in before SetNativeSize, because the size is taken from the sprite the image
// then holds. Without an image nothing happens.
void ShowAtNativeSize(engine::Image* image, const engine::SpritePtr& sprite) {
    if (!image) return;
    image->sprite = sprite;
    image->SetNativeSize();
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void TargetImageSprigeChangeButtonEvent::Show(const engine::SpritePtr& sprite) {
    ShowAtNativeSize(targetImage.get(), sprite);
}

void ChangeExplanatoryTextButtonEvent::OnSelect(engine::BaseEventData&) { ShowAtNativeSize(targetImage.get(), sprite); }

// --- lit and unlit -------------------------------------------------------------------------------

void MyImageSpriteChangeButtonEvent::Light(bool lit) {
    // The lit and unlit sides get opposite states in one call, so they cannot both be left
    // showing. Empty references are passed over by SetActive.
    SetActive(ON.get(), lit);
    SetActive(OFF.get(), !lit);
    for (auto& o : ONs) SetActive(o.get(), lit);
    for (auto& o : OFFs) SetActive(o.get(), !lit);
}

// Here and in the handlers below, the flag of the same name decides whether the event changes the
// look. A release unlights, so a click arriving after it lights the button again.
void MyImageSpriteChangeButtonEvent::OnPointerClick(engine::PointerEventData&) {
    if (onPointerClick) Light(true);
}
void MyImageSpriteChangeButtonEvent::OnSubmit(engine::BaseEventData&) {
    if (onSubmit) Light(true);
}
void MyImageSpriteChangeButtonEvent::OnPointerDown(engine::PointerEventData&) {
    if (onPointerDown) Light(true);
}
void MyImageSpriteChangeButtonEvent::OnPointerUp(engine::PointerEventData&) {
    if (onPointerUp) Light(false);
}
void MyImageSpriteChangeButtonEvent::OnPointerEnter(engine::PointerEventData&) {
    if (onPointerEnter) Light(true);
}
// With no object selected the comparison also holds, so the button goes dark as the pointer
// leaves.
void MyImageSpriteChangeButtonEvent::OnPointerExit(engine::PointerEventData& e) {
    // A pad-selected button keeps its look when the pointer leaves it.
    if (onPointerExit && e.selectedObject() != gameObject()) Light(false);
}
void MyImageSpriteChangeButtonEvent::OnSelect(engine::BaseEventData&) {
    if (onSelect) Light(true);
}
void MyImageSpriteChangeButtonEvent::OnDeselect(engine::BaseEventData&) {
    if (onDeselect) Light(false);
}
void MyImageSpriteChangeButtonEvent::OnDisable() {
    // Unlighting here means the button comes back unlit when it is next enabled, unless
    // noOnDisable is set.
    if (!noOnDisable) Light(false);
}

// --- forwarding ----------------------------------------------------------------------------------

template <class H, class E>
void BypassButtonEvent::Forward(E& e, void (H::*handler)(E&)) {
    // H is the handler interface, so Execute reaches components on the button's object by that
    // interface and not by concrete type. The recipients share one event object: a change one
    // makes to it is seen by the next.
    auto send = [&](engine::Button* b) {
        if (b) ExecuteEvents::Execute<H>(b->gameObject(), [&](H& h) { (h.*handler)(e); });
    };
    send(target.get());
    // With target A and an array of B, an empty slot and C, the event reaches A, B and C in that
    // order.
    for (auto& ref : targetArray) send(ref.get());
}

void BypassButtonEvent::OnPointerClick(engine::PointerEventData& e) {
    Forward(e, &engine::IPointerClickHandler::OnPointerClick);
}
void BypassButtonEvent::OnSubmit(engine::BaseEventData& e) { Forward(e, &engine::ISubmitHandler::OnSubmit); }
void BypassButtonEvent::OnMove(engine::AxisEventData& e) { Forward(e, &engine::IMoveHandler::OnMove); }
void BypassButtonEvent::OnPointerDown(engine::PointerEventData& e) {
    Forward(e, &engine::IPointerDownHandler::OnPointerDown);
}
void BypassButtonEvent::OnPointerUp(engine::PointerEventData& e) {
    Forward(e, &engine::IPointerUpHandler::OnPointerUp);
}
void BypassButtonEvent::OnPointerEnter(engine::PointerEventData& e) {
    // Off by default; ChildrenAddBypassButtonEvent switches it on for the pairs it wires.
    if (onPointerEnter) Forward(e, &engine::IPointerEnterHandler::OnPointerEnter);
}
void BypassButtonEvent::OnPointerExit(engine::PointerEventData& e) {
    Forward(e, &engine::IPointerExitHandler::OnPointerExit);
}
void BypassButtonEvent::OnSelect(engine::BaseEventData& e) { Forward(e, &engine::ISelectHandler::OnSelect); }
void BypassButtonEvent::OnDeselect(engine::BaseEventData& e) { Forward(e, &engine::IDeselectHandler::OnDeselect); }

// --- native size, taps ------------------------------------------------------------------------------

void AutoSetNativeSizeButtonEvent::NativeSize() {
    if (auto* image = GetComponent<engine::Image>()) image->SetNativeSize();
}

void AutoSetNativeSizeButtonEvent::OnPointerDown(engine::PointerEventData&) {
    NativeSize();
    engine::Log::Info(gameObject()->name);
}

void ButtonTapEvent::OnPointerDown(engine::PointerEventData&) {
    // The cast gives null both for an empty reference and for a component without the interface,
    // so either case is ignored. The long-tap flag is raised before CheckEnter runs, and
    // OnPointerUp lowers it.
    if (auto* story = dynamic_cast<IStoryTapTarget*>(advManager.get())) {
        story->SetLongTapFlag(true);
        story->CheckEnter(true);
    }
}

void ButtonTapEvent::OnPointerUp(engine::PointerEventData&) {
    if (auto* story = dynamic_cast<IStoryTapTarget*>(advManager.get())) story->SetLongTapFlag(false);
}

void ButtonTapEvent::OnPointerEnter(engine::PointerEventData&) {
    if (auto* start = dynamic_cast<IPushStartTarget*>(titlePushStart.get())) start->PushStart();
    if (auto* start = dynamic_cast<IPushStartTarget*>(titlePushStart2.get())) start->PushStart();
}

// --- the settings widgets' pad move ------------------------------------------------------------------

std::pair<float, float> MyButtonSliderEvent::GetMove() {
    // Copy first, then clear, so a move is handed out once: after (1, 0) is recorded, the first
    // call returns (1, 0) and the next (0, 0).
    std::pair<float, float> taken = move;
    move = {0, 0};
    return taken;
}

void MyButtonSliderEvent::OnMove(engine::AxisEventData&) {
    // The direction comes from the named pad axes, not from the event. A move not yet collected is
    // overwritten, so moves do not add up.
    move = {PadDirection::Horizontal(m_HorizontalAxis), PadDirection::Vertical(m_VerticalAxis)};
}

// Drops an uncollected move, so it cannot be applied after the selection has gone elsewhere.
void MyButtonSliderEvent::OnDeselect(engine::BaseEventData&) { move = {0, 0}; }
