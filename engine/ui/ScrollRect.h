/*
 * Declares a component that turns pointer and wheel events into content's anchoredPosition and
 * settles the rest once per frame in LateUpdate. Handlers and LateUpdate share the cached bounds
 * and velocity; the bars feed back through SetNormalizedPosition, and onValueChanged is raised
 * from LateUpdate only.
 */
#pragma once
// A scroll view: content moved inside a viewport by drag, wheel or code,
// with elastic or clamped edges, inertia and optional scroll bars.
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace engine {

class ScrollRect : public MonoBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Smoothing time handed to SmoothDamp for the spring-back; tripled on frames with wheel input.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the speed left after one second of gliding, so values nearer 1 glide longer.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    Vector2 velocity;

    // 0 is the left / bottom end, 1 the right / top end.
    Vector2 normalizedPosition();
    void set_normalizedPosition(Vector2 v);
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity = {0, 0}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Corners in the viewport's local space; the exact comparison lets LateUpdate notice a resize
    // as well as a move.
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* viewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();

    Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_;
    Vector2 pointerStart_, contentStart_;
    bool dragging_ = false;
    // Set by the wheel and cleared at the end of LateUpdate.
    bool scrolling_ = false;
    size_t hBarListener_ = 0, vBarListener_ = 0;
    // The bars whose listeners are registered, which may differ from the public references by the
    // time of OnDisable.
    Ref<Scrollbar> hBarBound_, vBarBound_;
};

}  // namespace engine
