#pragma once
// Pad navigation: the focus keeper that makes sure a pad player always has a
// selected button, and the cursor list that walks a vertical menu with a
// held direction repeating every `wait` frames and wrapping at both ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class SetFocusButton : public engine::MonoBehaviour {
public:
    // Selected when the component starts and whenever it is enabled again.
    engine::Ref<engine::Selectable> startfocus;
    // Seconds of frame time before a second selection at start (0: none).
    float delay_second = 0;
    engine::Ref<engine::Selectable> focus;
    // Select `focus` at the next physics step.
    bool changefocus = false;

    // Gives the focus to `bt` at once.
    void Setfocus(engine::Selectable* bt);
    // The button focused the next time the component is enabled.
    void SetfocusValue(engine::Selectable* bt) { startfocus = bt; }

protected:
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    engine::Routine DelayedFocus(float seconds);
    void Select(engine::Selectable* bt);
};

class ChangeCur : public engine::MonoBehaviour {
public:
    static constexpr int kRepeatFrames = 10;

    // The cursor mark of each entry; the entry count is its length.
    std::vector<engine::Ref<engine::GameObject>> _curobject;
    // The highlighted and the plain label of each entry (or both empty).
    std::vector<engine::Ref<engine::GameObject>> _onText, _offText;
    // The explanation picture that follows the cursor (optional).
    engine::Ref<engine::Image> setumei_mage;
    std::vector<engine::SpritePtr> setumei_image_sprites;
    int firstfocus = 0;
    int focus = -1;  // -1: none yet
    int prev_focus = 0;
    int time = 0;
    int wait = kRepeatFrames;
    // Take over the focus of another list (another page of the same menu).
    bool inheritance = false;
    engine::Ref<ChangeCur> inheritanceChangeCur;
    std::string m_HorizontalAxis = "Horizontal";
    std::string m_VerticalAxis = "Vertical";

    int GetFocus() const { return focus; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void TakeFocus();
    void ShowEntry(int entry, bool on);
    engine::Routine PlaySelectSound();
};
