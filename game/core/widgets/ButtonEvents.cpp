#include "game/core/widgets/ButtonEvents.h"

#include "engine/core/Log.h"
#include "game/core/widgets/PadInput.h"

using engine::ExecuteEvents;

namespace {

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
    SetActive(ON.get(), lit);
    SetActive(OFF.get(), !lit);
    for (auto& o : ONs) SetActive(o.get(), lit);
    for (auto& o : OFFs) SetActive(o.get(), !lit);
}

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
    if (!noOnDisable) Light(false);
}

// --- forwarding ----------------------------------------------------------------------------------

template <class F>
void BypassButtonEvent::Forward(F&& f) {
    if (engine::Button* b = target.get()) f(b->gameObject());
    for (auto& ref : targetArray)
        if (engine::Button* b = ref.get()) f(b->gameObject());
}

void BypassButtonEvent::OnPointerClick(engine::PointerEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IPointerClickHandler>(go, [&](auto& h) { h.OnPointerClick(e); });
    });
}
void BypassButtonEvent::OnSubmit(engine::BaseEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::ISubmitHandler>(go, [&](auto& h) { h.OnSubmit(e); });
    });
}
void BypassButtonEvent::OnMove(engine::AxisEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IMoveHandler>(go, [&](auto& h) { h.OnMove(e); });
    });
}
void BypassButtonEvent::OnPointerDown(engine::PointerEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IPointerDownHandler>(go, [&](auto& h) { h.OnPointerDown(e); });
    });
}
void BypassButtonEvent::OnPointerUp(engine::PointerEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IPointerUpHandler>(go, [&](auto& h) { h.OnPointerUp(e); });
    });
}
void BypassButtonEvent::OnPointerEnter(engine::PointerEventData& e) {
    if (!onPointerEnter) return;
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IPointerEnterHandler>(go, [&](auto& h) { h.OnPointerEnter(e); });
    });
}
void BypassButtonEvent::OnPointerExit(engine::PointerEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IPointerExitHandler>(go, [&](auto& h) { h.OnPointerExit(e); });
    });
}
void BypassButtonEvent::OnSelect(engine::BaseEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::ISelectHandler>(go, [&](auto& h) { h.OnSelect(e); });
    });
}
void BypassButtonEvent::OnDeselect(engine::BaseEventData& e) {
    Forward([&](engine::GameObject* go) {
        ExecuteEvents::Execute<engine::IDeselectHandler>(go, [&](auto& h) { h.OnDeselect(e); });
    });
}

// --- native size, taps ------------------------------------------------------------------------------

void AutoSetNativeSizeButtonEvent::NativeSize() {
    if (auto* image = GetComponent<engine::Image>()) image->SetNativeSize();
}

void AutoSetNativeSizeButtonEvent::OnPointerDown(engine::PointerEventData&) {
    NativeSize();
    engine::Log::Info(gameObject()->name);
}

void ButtonTapEvent::OnPointerDown(engine::PointerEventData&) {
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
    std::pair<float, float> taken = move;
    move = {0, 0};
    return taken;
}

void MyButtonSliderEvent::OnMove(engine::AxisEventData&) {
    move = {PadDirection::Horizontal(m_HorizontalAxis), PadDirection::Vertical(m_VerticalAxis)};
}

void MyButtonSliderEvent::OnDeselect(engine::BaseEventData&) { move = {0, 0}; }
