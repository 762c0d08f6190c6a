#pragma once
// Components that answer the pointer and selection events of an object:
// pressed or selected looks, forwarding to twin buttons, the story's tap and
// the title's press-start, and the pad move the settings widgets read.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

// Every pointer and selection handler a button event component can take.
class EveryButtonEventHandler : public engine::IPointerClickHandler,
                                public engine::ISubmitHandler,
                                public engine::IMoveHandler,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IPointerEnterHandler,
                                public engine::IPointerExitHandler,
                                public engine::ISelectHandler,
                                public engine::IDeselectHandler {};

// Shows sprite_ON while pressed or selected, sprite_OFF once deselected.
class TargetImageSprigeChangeButtonEvent : public engine::MonoBehaviour,
                                           public engine::IPointerClickHandler,
                                           public engine::ISubmitHandler,
                                           public engine::IPointerDownHandler,
                                           public engine::ISelectHandler,
                                           public engine::IDeselectHandler {
public:
    engine::Ref<engine::Image> targetImage;
    engine::SpritePtr sprite_ON, sprite_OFF;

    void OnPointerClick(engine::PointerEventData&) override { Show(sprite_ON); }
    void OnSubmit(engine::BaseEventData&) override { Show(sprite_ON); }
    void OnPointerDown(engine::PointerEventData&) override { Show(sprite_ON); }
    void OnSelect(engine::BaseEventData&) override { Show(sprite_ON); }
    void OnDeselect(engine::BaseEventData&) override { Show(sprite_OFF); }

private:
    void Show(const engine::SpritePtr& sprite);
};

// The explanation picture of the selected button.
class ChangeExplanatoryTextButtonEvent : public engine::MonoBehaviour, public engine::ISelectHandler {
public:
    engine::Ref<engine::Image> targetImage;
    engine::SpritePtr sprite;

    void OnSelect(engine::BaseEventData&) override;
};

// Lights (ON / ONs shown, OFF / OFFs hidden) and unlights a button's look;
// each event's reaction can be switched off. A pad-selected button stays lit
// when the pointer leaves it.
class MyImageSpriteChangeButtonEvent : public engine::MonoBehaviour,
                                       public engine::IPointerClickHandler,
                                       public engine::ISubmitHandler,
                                       public engine::IPointerDownHandler,
                                       public engine::IPointerUpHandler,
                                       public engine::IPointerEnterHandler,
                                       public engine::IPointerExitHandler,
                                       public engine::ISelectHandler,
                                       public engine::IDeselectHandler {
public:
    engine::Ref<engine::GameObject> ON, OFF;
    std::vector<engine::Ref<engine::GameObject>> ONs, OFFs;
    bool onPointerClick = true, onSubmit = true, onDeselect = true, onPointerDown = true, onPointerEnter = true,
         onPointerExit = true, onPointerUp = true, onSelect = true;
    // Disabling leaves the look as it is.
    bool noOnDisable = false;

    void Light(bool lit);

    void OnPointerClick(engine::PointerEventData&) override;
    void OnSubmit(engine::BaseEventData&) override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnSelect(engine::BaseEventData&) override;
    void OnDeselect(engine::BaseEventData&) override;

protected:
    void OnDisable() override;
};

// Hands every event on to `target`, then to each button of `targetArray`, as
// if the player had acted on them.
class BypassButtonEvent : public engine::MonoBehaviour, public EveryButtonEventHandler {
public:
    engine::Ref<engine::Button> target;
    std::vector<engine::Ref<engine::Button>> targetArray;
    // Hover is forwarded too.
    bool onPointerEnter = false;

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnSubmit(engine::BaseEventData& e) override;
    void OnMove(engine::AxisEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;
    // Not an event handler of this component; kept for bindings.
    void OnDrag(engine::PointerEventData&) {}

private:
    template <class H, class E>
    void Forward(E& e, void (H::*handler)(E&));
};

// The image on the object takes its sprite's native size at every event.
class AutoSetNativeSizeButtonEvent : public engine::MonoBehaviour, public EveryButtonEventHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override { NativeSize(); }
    void OnSubmit(engine::BaseEventData&) override { NativeSize(); }
    void OnMove(engine::AxisEventData&) override { NativeSize(); }
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override { NativeSize(); }
    void OnPointerEnter(engine::PointerEventData&) override { NativeSize(); }
    void OnPointerExit(engine::PointerEventData&) override { NativeSize(); }
    void OnSelect(engine::BaseEventData&) override { NativeSize(); }
    void OnDeselect(engine::BaseEventData&) override { NativeSize(); }

private:
    void NativeSize();
};

// The story scene's controller as a tap reaches it (implemented by the story).
class IStoryTapTarget {
public:
    virtual ~IStoryTapTarget() = default;
    virtual void SetLongTapFlag(bool flag) = 0;
    virtual void CheckEnter(bool tapflag) = 0;
};

// A title press-start handler (implemented by the title).
class IPushStartTarget {
public:
    virtual ~IPushStartTarget() = default;
    virtual void PushStart() = 0;
};

// A tap on the story screen holds and advances; entering the title's press
// area starts the title. Each target is a component implementing the
// matching interface above; any may be absent.
class ButtonTapEvent : public engine::MonoBehaviour,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler {
public:
    engine::Ref<engine::Component> advManager;
    engine::Ref<engine::Component> titlePushStart, titlePushStart2;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override;
};

// Records the pad move of the selected control for the settings widgets.
class MyButtonSliderEvent : public engine::MonoBehaviour, public engine::IMoveHandler, public engine::IDeselectHandler {
public:
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";
    std::pair<float, float> move{0, 0};

    // The recorded move (x, y), then cleared to (0, 0).
    std::pair<float, float> GetMove();

    void OnMove(engine::AxisEventData& e) override;
    void OnDeselect(engine::BaseEventData& e) override;
};

// Carries a target only; no behaviour.
class PushActionByPassButtonEvent : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> target;
};
class PushAction : public engine::MonoBehaviour {};
