/*
 * Declares two draggable value widgets that share a base for direction. Their setters and input
 * overrides end in a private Set, which stores value_ and updates the child rectangles, while
 * value() may round what is stored. The public settings are plain fields: writing one refreshes
 * nothing until the next Set or enable.
 */
#pragma once
// Value widgets dragged along one axis: Slider and Scrollbar.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The axis and sense a value widget moves along.
class SlideAxis {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;

protected:
    // 0 is x and 1 is y, the index the anchor helpers take.
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    // True when the value grows towards the left or the bottom, against the direction of the
    // anchors.
    bool reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

class Slider : public Selectable, public SlideAxis, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // May be given in descending order. value_ is fitted to them in Set and OnEnable.
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    float value_ = 0;
    // Pointer position relative to the handle's centre at the press; zero when the press missed
    // the handle.
    Vector2 offset_;
};

class Scrollbar : public Selectable, public SlideAxis, public IBeginDragHandler, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    int numberOfSteps = 0;  // 0: continuous
    Event<float> onValueChanged;

    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void set_size(float s);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    // Kept within 0..1 and not snapped to the steps; value() does the snapping.
    float value_ = 0;
    // Share of the track the handle covers, 0..1.
    float size_ = 0.2f;
    Vector2 offset_;
};

}  // namespace engine
