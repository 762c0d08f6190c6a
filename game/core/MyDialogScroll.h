#pragma once
// The scrolling message area of the long dialog panels: a viewport that
// clips a content rectangle taller than itself. A drag or the wheel moves the
// content; verticalNormalizedPosition 1 is the top, 0 the bottom.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

class MyDialogScroll : public engine::MonoBehaviour, public engine::IDragHandler, public engine::IScrollHandler {
public:
    engine::Ref<engine::RectTransform> content;  // anchored and pivoted at the viewport's top
    float scrollSensitivity = 40.0f;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnDrag(engine::PointerEventData& e) override;
    void OnScroll(engine::PointerEventData& e) override;

private:
    // How far the content can move: its height beyond the viewport's.
    float Range() const;
    void MoveBy(float dy);
};
