/*
 * Turns mouse, touch, key and pad input into calls on the handler interfaces of UI objects, driven
 * once per frame by Update. Each pointer has a record in pointers_ that carries its hover, press
 * and drag state from one frame to the next. A frame settles layouts first, then pulls the
 * selection into the top modal layer, processes the pointers, and sends navigation last, so keys
 * act on the selection the pointers left behind. Handlers run in the middle of this work and may
 * change the selection, open a layer or disable the component, which is why state is often read
 * again after a call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

// Asks the shared event system at the time of the call, so a handler that changes the selection
// sees the new object here, not the one the event started with.
GameObject* BaseEventData::selectedObject() const {
    return EventSystem::current ? EventSystem::current->currentSelectedGameObject() : nullptr;
}

// Execute asks this twice, when it gathers the targets and again right before each call. A handler
// that disables or destroys a later target therefore keeps it from being called.
bool ExecuteEvents::Takes(const Component* c) {
    if (!c || c->IsDestroyRequested() || !c->gameObject()->activeInHierarchy()) return false;
    return c->IsBehaviourEnabled();
}

namespace {

// Appends hits parent first, then children in sibling order; RaycastAll relies on this order when
// it reverses the list. A parent that is not hit itself still has its children tested.
void CollectHits(RectTransform* t, Canvas* canvas, Vector2 p, std::vector<RaycastResult>& out) {
    GameObject* go = t->gameObject();
    // Ends the walk for the whole subtree. For a child activeSelf is enough, because an inactive
    // parent never gets this far.
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    for (auto& c : go->Components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (!g || c->IsDestroyRequested() || !g->enabled() || !g->raycastTarget) continue;
        if (!g->Raycast(p) || !PassesMasks(go, p) || !CanvasGroup::BlocksRaycasts(go)) continue;
        if (!PassesRaycastFilters(go, p)) continue;
        out.push_back({go, g, canvas});
        // One result per object, even when several of its graphics lie under the point.
        break;
    }
    for (RectTransform* c : t->children()) CollectHits(c, canvas, p, out);
}

MoveDirection DetermineMoveDirection(float x, float y, float deadZone) {
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

// Climbs from a until it finds an object that b lies under. Null when the two share no ancestor,
// and callers then walk all the way to the root.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (RectTransform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (Canvas* c : Canvas::SortedRootCanvases()) CollectHits(c->transform(), c, screenPoint, hits);
    // The walk visits what lies on top last, so after the reversal children come before their
    // parents and later siblings and canvases before earlier ones.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void EventSystem::Awake() {
    UI::Install();
    Input::Install();
    // Only fills an empty slot. OnEnable takes the slot without asking, so the last one enabled
    // wins.
    if (!current) current = this;
}

void EventSystem::OnEnable() { current = this; }

void EventSystem::OnDisable() {
    // Pointers are let go: hovered objects get exit, a held press gets up
    // (never a click), and the selection is cleared.
    ClearPointers();
    SetSelectedGameObject(nullptr);
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (firstSelectedGameObject && !selected_) SetSelectedGameObject(firstSelectedGameObject.get());
}

// The handlers run before the fields are reset, so they still see what was pressed, dragged and
// hovered.
void EventSystem::ClearPointers() {
    for (auto& entry : pointers_) {
        PointerEventData& p = entry.second;  // a lambda may not capture a structured binding before clang 16
        if (GameObject* press = p.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
        HandlePointerExitAndEnter(p, nullptr);
        // When OnPointerUp in ProcessRelease disables the system, these resets also stop the click
        // and the end of drag that would follow there.
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        p.pointerDrag = nullptr;
        p.dragging = false;
        p.eligibleForClick = false;
    }
    if (processingPointers_)
        clearPending_ = true;
    else
        pointers_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    BaseEventData data;
    SetSelectedGameObject(obj, data);
}

void EventSystem::SetSelectedGameObject(GameObject* obj, BaseEventData& data) {
    if (selecting_) return;
    if (obj == selected_.get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Switched between the two calls: OnDeselect still finds the old object as the selection,
    // OnSelect already finds the new one.
    selected_ = obj;
    if (obj) ExecuteEvents::Execute<ISelectHandler>(obj, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses find, not operator[], so that asking about an unknown pointer does not create a record.
    // A touch answers false once it is released, because its record is erased.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

void EventSystem::Update() {
    if (current.get() != this) return;  // only the shared one reads input
    // Layouts changed during Update are placed before hits are tested (and
    // before LateUpdate, which may read them).
    UI::PrepareFrame();
    NoteInputKind();
    // Runs before any key event is sent, so a layer that has just opened holds the selection
    // first.
    KeepSelectionInTopLayer();
    // A selected object that marks this event used keeps move, submit and cancel from being sent
    // this frame.
    bool used = SendUpdateSelected();

    processingPointers_ = true;
    // The mouse is not processed at all while there is a touch.
    if (Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount() && isActiveAndEnabled(); ++i) {
            Touch t = Input::GetTouch(i);
            PointerEventData& p = pointers_[t.fingerId];
            p.pointerId = t.fingerId;
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            ProcessPointer(p, pressed, released, t.position, true);
            // The next touch with this finger id must start from a fresh record. With a clear
            // pending, the whole map is emptied after the loop instead.
            if (released && !clearPending_) pointers_.erase(t.fingerId);
        }
    } else {
        PointerEventData& p = pointers_[-1];
        p.pointerId = -1;
        ProcessPointer(p, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::mousePosition(), false);
        Vector2 wheel = Input::mouseScrollDelta();
        if ((wheel.x != 0 || wheel.y != 0) && isActiveAndEnabled()) {
            p.scrollDelta = wheel;
            // ProcessPointer has just refreshed the raycast. The wheel goes to the nearest scroll
            // handler above the hit object, so a row inside a list scrolls the list.
            GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(p.pointerCurrentRaycast.get());
            ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p); });
            // Reset at once, so that IsScrolling is false in the pointer events of later frames.
            p.scrollDelta = {0, 0};
        }
    }
    processingPointers_ = false;
    if (clearPending_) {
        clearPending_ = false;
        pointers_.clear();
    }
    if (!isActiveAndEnabled()) return;  // a handler switched input off

    if (sendNavigationEvents) {
        // Submit and cancel are sent only when neither the update event nor the move was marked
        // used.
        if (!used) used = SendMove();
        if (!used) SendSubmitAndCancel();
    }
}

// A pointer press is checked first and wins over a key pressed in the same frame. With neither,
// the last answer stays.
void EventSystem::NoteInputKind() {
    bool pointer = Input::GetMouseButtonDown(0);
    for (int i = 0; i < Input::touchCount() && !pointer; ++i) pointer = Input::GetTouch(i).phase == TouchPhase::Began;
    if (pointer)
        keysInUse_ = false;
    else if (Input::anyKeyDown())
        keysInUse_ = true;
}

void EventSystem::ProcessPointer(PointerEventData& p, bool pressed, bool released, Vector2 position, bool touch) {
    Vector2 previous = p.position;
    p.position = position;
    // A new touch has no earlier position in its record. Without the zero its first delta would be
    // a jump to where the finger landed and would count as movement.
    p.delta = touch && pressed ? Vector2{0, 0} : position - previous;
    GameObject* over = PointerTarget(p, pressed || released);

    if (pressed) {
        // A finger enters before it presses and leaves in ProcessRelease; what it hovers is not
        // updated while it moves.
        if (touch) HandlePointerExitAndEnter(p, over);
        ProcessPress(p, over);
    }
    // Comes after the press, so a mouse button that goes down and up within one frame still gives
    // a full click.
    if (released) ProcessRelease(p, over, touch);
    if (touch) {
        if (!released) ProcessDrag(p);
        return;
    }
    // The mouse hovers: enter and exit follow it.
    HandlePointerExitAndEnter(p, over);
    ProcessDrag(p);
}

// Raycasts only when the answer can differ from the last one: the pointer
// moved or pressed or let go, or objects changed (activation, parents,
// components switched, transforms marked changed, a layout rebuilt). Fields
// of a transform written without MarkChanged are seen at the next of these.
GameObject* EventSystem::PointerTarget(PointerEventData& p, bool buttonChanged) {
    auto& key = p.hitKey_;
    bool objectsChanged = !key.valid || key.objects != ObjectRegistry::ChangeVersion() ||
                          key.layouts != LayoutRebuilder::rebuildCount;
    if (!buttonChanged && !objectsChanged && key.position == p.position) return p.pointerCurrentRaycast.get();
    auto hits = RaycastAll(p.position);
    ++pointerRaycastCount;
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    p.pointerCurrentRaycast = over;
    // Stored even when nothing was hit, so a pointer resting over empty space does not raycast
    // again either.
    key = {true, p.position, ObjectRegistry::ChangeVersion(), LayoutRebuilder::rebuildCount};
    return over;
}

void EventSystem::ProcessPress(PointerEventData& p, GameObject* over) {
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    // Must come before OnPointerDown: a handler that selects its own object there would otherwise
    // lose the selection again.
    DeselectIfSelectionChanged(over, p);
    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles only clicks still becomes the pressed one, since ProcessRelease
    // clicks nothing but pointerPress.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    float now = Time::unscaledTime;
    if (pressed && pressed == p.pointerPress.get() && now - p.clickTime < 0.3f)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;
    p.pointerPress = pressed;
    p.rawPointerPress = over;
    // Chosen once at the press. The same object gets the whole drag, even when the pointer leaves
    // it.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
}

void EventSystem::ProcessRelease(PointerEventData& p, GameObject* over, bool touch) {
    // Up goes to the pressed object wherever the pointer is now.
    if (GameObject* press = p.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // pointerPress is read again because OnPointerUp may have cleared it. A click needs the
    // release to lead to the very object that took the press, so a child that handles down but not
    // click keeps its clickable parent from being clicked.
    if (GameObject* press = p.pointerPress.get(); press && press == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    if (GameObject* drag = p.pointerDrag.get(); drag && p.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.pointerDrag = nullptr;
    if (touch) HandlePointerExitAndEnter(p, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.get();
    if (!drag || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        Vector2 moved = p.position - p.pressPosition;
        float threshold = static_cast<float>(pixelDragThreshold);
        // With the default threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and starts the
        // drag, while (6, 7) gives 85 and does not. useDragThreshold is set before OnPointerDown,
        // so a handler can clear it there to drag from the first movement.
        if (!p.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            p.dragging = true;
        }
    }
    if (!p.dragging) return;
    // A drag taken by another object cancels the press: no click follows.
    if (GameObject* press = p.pointerPress.get(); press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // Read again because a handler above may have ended the drag by disabling the system. The
    // frame that begins a drag also sends its first OnDrag.
    if (GameObject* d = p.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

// Going from button A to button B in one panel, A gets exit and B gets enter; the panel is their
// common root and hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& p, GameObject* newEnter) {
    // Also taken when the entered object is gone: the ancestors still listed in hovered get exit
    // here and, if they lie above newEnter, enter again below.
    if (!newEnter || !p.pointerEnter) {
        // A copy, because an exit handler that disables the system comes back here and clears
        // p.hovered during the loop.
        auto hovered = p.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        p.hovered.clear();
        if (!newEnter) {
            p.pointerEnter = nullptr;
            return;
        }
    }
    if (p.pointerEnter.get() == newEnter) return;
    GameObject* common = FindCommonRoot(p.pointerEnter.get(), newEnter);
    if (GameObject* old = p.pointerEnter.get()) {
        for (RectTransform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
            // Keeps hovered in step, so a later full exit does not reach this object a second
            // time.
            std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
        }
    }
    p.pointerEnter = newEnter;
    // Gathered before any enter handler runs, so a handler that changes parents does not change
    // who is entered. The innermost object comes first.
    std::vector<GameObject*> chain;
    for (RectTransform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        chain.push_back(t->gameObject());
    for (GameObject* g : chain) {
        ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.emplace_back(g);
    }
}

void EventSystem::KeepSelectionInTopLayer() {
    ModalLayer* top = ModalLayer::Top();
    if (!top || top->Contains(selected_.get())) return;
    // If the layer has no control, the selection stays outside it and KeyTarget keeps keys away
    // from it.
    if (GameObject* first = top->FirstControl()) SetSelectedGameObject(first);
}

GameObject* EventSystem::KeyTarget() const {
    GameObject* sel = selected_.get();
    const ModalLayer* top = ModalLayer::Top();
    if (!top) return sel;
    // The press that opened a layer acted already: it does not act on the layer too.
    return top->Contains(sel) && !top->OpenedThisFrame() ? sel : nullptr;
}

// Only clears, never selects what was pressed. A press on a child of the selected object leads up
// to that same object and keeps the selection; a press on nothing clears it.
void EventSystem::DeselectIfSelectionChanged(GameObject* over, BaseEventData& data) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr, data);
}

bool EventSystem::SendUpdateSelected() {
    GameObject* sel = KeyTarget();
    if (!sel) return false;
    BaseEventData data;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    return data.used;
}

bool EventSystem::SendMove() {
    float now = Time::unscaledTime;
    Vector2 move{Input::GetAxisRaw(horizontalAxis), Input::GetAxisRaw(verticalAxis)};
    bool pressedNow = false;
    if (Input::GetButtonDown(horizontalAxis)) {
        // A press counts as a full push. The sign comes from the axis, and zero counts as
        // positive.
        move.x = move.x < 0 ? -1.0f : 1.0f;
        pressedNow = true;
    }
    if (Input::GetButtonDown(verticalAxis)) {
        move.y = move.y < 0 ? -1.0f : 1.0f;
        pressedNow = true;
    }
    // The pad's direction buttons count like a fully pushed stick.
    const std::pair<const char*, Vector2> dpad[] = {
        {"Dleft", {-1, 0}}, {"Dright", {1, 0}}, {"Dup", {0, 1}}, {"Ddown", {0, -1}}};
    for (auto& [name, dir] : dpad) {
        if (!Input::GetButton(name)) continue;
        // Replaces the stick on this axis only. With opposite buttons held, the later table entry
        // wins: right over left, down over up.
        if (dir.x != 0) move.x = dir.x;
        if (dir.y != 0) move.y = dir.y;
        if (Input::GetButtonDown(name)) pressedNow = true;
    }
    if (move.x == 0 && move.y == 0) {
        consecutiveMoves_ = 0;
        return false;
    }
    // The dot product is positive for directions less than 90 degrees apart: right to up-right is
    // similar, right to up is not.
    bool similar = move.x * lastMoveVector_.x + move.y * lastMoveVector_.y > 0;
    bool allow = pressedNow;
    if (!allow) {
        // With the defaults, a direction held from 0 s moves at once, again after 0.5 s, then
        // about every 0.1 s. A new button press skips the wait.
        if (similar && consecutiveMoves_ == 1)
            allow = now > prevActionTime_ + repeatDelay;
        else
            allow = now > prevActionTime_ + 1.0f / inputActionsPerSecond;
    }
    if (!allow) return false;
    AxisEventData data;
    data.moveVector = move;
    data.moveDir = DetermineMoveDirection(move.x, move.y, 0.6f);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoves_ = 0;
        return false;
    }
    if (GameObject* sel = KeyTarget())
        ExecuteEvents::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { h.OnMove(data); });
    // Reset before counting, so the first move in a new direction counts as 1 and the long delay
    // applies again. This timing advances even when no object could take the move.
    if (!similar) consecutiveMoves_ = 0;
    ++consecutiveMoves_;
    prevActionTime_ = now;
    lastMoveVector_ = move;
    return data.used;
}

bool EventSystem::SendSubmitAndCancel() {
    GameObject* sel = KeyTarget();
    if (!sel) return false;
    BaseEventData data;
    if (Input::GetButtonDown(submitButton) || Input::GetKeyDown(KeyCode::Return) ||
        Input::GetKeyDown(KeyCode::KeypadEnter))
        ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    // Asked again, since OnSubmit may have moved the selection or opened a layer.
    if (GameObject* s = KeyTarget(); s && (Input::GetButtonDown(cancelButton) || Input::GetKeyDown(KeyCode::Escape)))
        ExecuteEvents::Execute<ICancelHandler>(s, [&](ICancelHandler& h) { h.OnCancel(data); });
    return data.used;
}

}  // namespace engine
