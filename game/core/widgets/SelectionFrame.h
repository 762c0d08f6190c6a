#pragma once
// A frame around the selected control while the player steers by keys or
// pad, drawn above every screen and dialog, so a key or pad player sees where
// Return or "Circle" lands. A tap or a click hides it until the next key.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

class SelectionFrame : public engine::MonoBehaviour {
public:
    static constexpr const char* kCanvas = "SelectionFrameCanvas";
    static constexpr int kSortingOrder = 30000;  // above every screen, bar and dialog
    static constexpr float kThickness = 6;

    // The kept canvas with its frame, made once per process at start-up.
    static SelectionFrame* Create();
    // The control framed in the last frame, or null when the frame is hidden.
    engine::GameObject* Framed() const { return framed_.get(); }

protected:
    void LateUpdate() override;

private:
    void Place(engine::GameObject* target);
    engine::Ref<engine::RectTransform> bars_[4];
    engine::Ref<engine::GameObject> framed_;
    engine::Vector2 placedLo_{1, 1}, placedHi_{0, 0};  // the box the bars are around; none at first
};
