/*
 * Declares the shared base that turns pointer, selection and enable changes into one visual state,
 * and the widgets that add an action to it. Button raises onClick; Toggle flips a stored value and
 * defers to its ToggleGroup, which holds references to enabled toggles and switches the others off
 * when one turns on. Subclasses that override OnEnable or OnDisable have to call the Selectable
 * version, as Toggle does, or the registry and the state flags fall out of step.
 */
#pragma once
// Widgets the player can select and press: the Selectable base with its
// visual transitions and navigation, Button, Toggle and ToggleGroup.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tints per state for ColorTint. Each is multiplied by colorMultiplier, with channels capped at 1,
// before fading in over fadeDuration.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.961f, 0.961f, 0.961f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

// Sprites for SpriteSwap, which needs targetGraphic to be an Image. Normal has no entry; that
// state sets an empty override.
struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

class Selectable;

// The links are read in Explicit mode only; the directional modes search by position, and None
// also keeps a left press from selecting the control.
struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Navigation navigation;
    // What the transitions act on. Left unset, Awake fills it with this object's own Graphic; if
    // it is still null, transitions do nothing.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    // Interactable, and every canvas group above allows interaction.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;

    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    // The nearest selectable whose centre lies in the world direction dir.
    Selectable* FindSelectable(Vector2 dir);
    // The same among `among` only.
    Selectable* FindSelectable(Vector2 dir, const std::vector<Selectable*>& among);
    void Select();

    // Enabled selectables, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Re-evaluates the look (interactable or canvas groups may have changed).
    void LateUpdate() override;
    void Navigate(AxisEventData& e, Selectable* target);
    void EvaluateAndTransition();
    // Called when the state changes, and directly with Normal from OnDisable, so an override must
    // cope with a component being disabled.
    virtual void DoStateTransition(SelectionState state);

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    bool interactable_ = true;
    SelectionState applied_ = SelectionState::Normal;
    // False until a state has been applied since OnEnable, which forces the first transition even
    // when applied_ already matches.
    bool appliedOnce_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    // Runs the click as a press would (when active and interactable).
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<Graphic> graphic;  // the check mark, shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // Lets SetAllTogglesOff call the private Set with its own notify choice.
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void InternalToggle();
    void PlayEffect();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
public:
    // While false, Set turns the last toggle of the group straight back on when it is switched
    // off.
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switch-off not allowed, exactly one toggle stays on.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }

private:
    // In registration order, which decides the toggle EnsureValidState keeps. Disabled toggles are
    // absent, since OnDisable unregisters them.
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
