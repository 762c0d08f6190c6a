#pragma once
// Pointer, selection and navigation events, and the one shared EventSystem
// that turns input into them.
//
// While the EventSystem's object is inactive (or the component disabled) it
// does nothing: no touch, mouse, key or pad event reaches any widget.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class EventSystem;
class Graphic;
class Canvas;

enum class MoveDirection { Left, Up, Right, Down, None };

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject() const;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };
    int pointerId = -1;  // -1 mouse, else the touch's finger id
    InputButton button = InputButton::Left;
    Vector2 position, delta, pressPosition;
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter;  // innermost object under the pointer
    Ref<GameObject> pointerPress;  // receiver of up and click
    Ref<GameObject> rawPointerPress;  // object hit by the press
    Ref<GameObject> pointerDrag;  // receiver of drag events
    Ref<GameObject> pointerCurrentRaycast;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }

private:
    friend class EventSystem;
    // What pointerCurrentRaycast was found under: a still pointer over an
    // unchanged hierarchy hits the same object again.
    struct HitKey {
        bool valid = false;
        Vector2 position;
        uint64_t objects = 0;  // ObjectRegistry::ChangeVersion
        int64_t layouts = 0;  // LayoutRebuilder::rebuildCount
    } hitKey_;
};

class AxisEventData : public BaseEventData {
public:
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
class IMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnMove(AxisEventData& e) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler : public virtual IEventSystemHandler {
public:
    virtual void OnCancel(BaseEventData& e) = 0;
};

// Sending one event to the handlers of an object.
class ExecuteEvents {
public:
    // A component takes events while it is enabled on an active object.
    static bool Takes(const Component* c);

    // Calls fn on every live handler H of obj; true when there was one.
    template <class H, class F>
    static bool Execute(GameObject* obj, F&& fn) {
        if (!obj || obj->IsDestroyRequested()) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : obj->Components())
            if (ComponentAs<H>(c.get()) && Takes(c.get())) targets.emplace_back(c.get());
        for (auto& t : targets)
            if (Component* c = t.get(); c && Takes(c)) fn(*ComponentAs<H>(c));
        return !targets.empty();
    }
    template <class H>
    static bool CanHandle(const GameObject* obj) {
        if (!obj) return false;
        for (auto& c : obj->Components())
            if (ComponentAs<H>(c.get()) && Takes(c.get())) return true;
        return false;
    }
    // The nearest object from obj upwards with a handler H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* obj) {
        for (RectTransform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }
    // Sends to the nearest handler upwards; returns it (or null).
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* obj, F&& fn) {
        GameObject* target = GetEventHandler<H>(obj);
        if (target) Execute<H>(target, fn);
        return target;
    }
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem : public Behaviour {
public:
    // The shared event system: the last one enabled. It stays set while that
    // one is disabled (selection can still be set), and reads null once it is
    // destroyed.
    static inline Ref<EventSystem> current;

    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Circle";
    std::string cancelButton = "Cross";
    float inputActionsPerSecond = 10.0f;
    float repeatDelay = 0.5f;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the previous object and selects obj (null clears); ignored
    // while a selection change is already being delivered.
    void SetSelectedGameObject(GameObject* obj);
    void SetSelectedGameObject(GameObject* obj, BaseEventData& data);
    bool alreadySelecting() const { return selecting_; }
    // The player steers by keys or pad: a key or pad button went down after
    // the last press of a mouse button or touch.
    bool keysInUse() const { return keysInUse_; }

    // True when a pointer (mouse, or the given touch) is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Every raycast target under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // Raycasts done for pointers so far (a still pointer over an unchanged
    // hierarchy needs none).
    static inline int64_t pointerRaycastCount = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void NoteInputKind();
    void ProcessPointer(PointerEventData& p, bool pressed, bool released, Vector2 position, bool touch);
    GameObject* PointerTarget(PointerEventData& p, bool buttonChanged);
    void ProcessPress(PointerEventData& p, GameObject* over);
    void ProcessRelease(PointerEventData& p, GameObject* over, bool touch);
    void ProcessDrag(PointerEventData& p);
    void HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over, BaseEventData& data);
    // While a modal layer is open the selection lies inside the top one.
    void KeepSelectionInTopLayer();
    // The selection when keys may reach it (inside the top modal layer), else null.
    GameObject* KeyTarget() const;
    bool SendUpdateSelected();
    bool SendMove();
    bool SendSubmitAndCancel();
    void ClearPointers();

    Ref<GameObject> selected_;
    bool selecting_ = false;
    bool keysInUse_ = false;
    std::map<int, PointerEventData> pointers_;
    // While pointers are being processed a handler may switch the event
    // system off; the pointer records are then reset in place and dropped
    // after processing, never freed under the running handler.
    bool processingPointers_ = false;
    bool clearPending_ = false;
    int consecutiveMoves_ = 0;
    float prevActionTime_ = -1e9f;
    Vector2 lastMoveVector_;
};

}  // namespace engine
