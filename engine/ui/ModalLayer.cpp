#include "engine/ui/ModalLayer.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

std::vector<ModalLayer*>& Open() {
    static auto* open = new std::vector<ModalLayer*>();  // outlives every object
    return *open;
}

GameObject* Selected() {
    EventSystem* es = EventSystem::current.get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

void Select(GameObject* go) {
    EventSystem* es = EventSystem::current.get();
    if (es && !es->alreadySelecting()) es->SetSelectedGameObject(go);
}

// Where the layer is drawn: its root canvas's place in the drawing order,
// then the sibling indices below that canvas. Empty when it is not drawn.
std::vector<int> DrawKey(const ModalLayer* layer, const std::vector<Canvas*>& canvases) {
    std::vector<int> key;
    const RectTransform* t = layer->transform();
    for (; t; t = t->parent()) {
        key.push_back(t->GetSiblingIndex());
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    if (!t) return {};
    auto it = std::find(canvases.begin(), canvases.end(), t->gameObject()->GetComponent<Canvas>());
    if (it == canvases.end()) return {};
    key.back() = static_cast<int>(it - canvases.begin());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

ModalLayer* ModalLayer::Top() {
    auto& open = Open();
    if (open.empty()) return nullptr;
    const std::vector<Canvas*> canvases = Canvas::SortedRootCanvases();
    ModalLayer* top = nullptr;
    std::vector<int> topKey;
    for (ModalLayer* layer : open) {
        if (!layer->isActiveAndEnabled() || layer->IsDestroyRequested()) continue;
        std::vector<int> key = DrawKey(layer, canvases);
        if (key.empty()) continue;
        if (!top || topKey < key) {
            top = layer;
            topKey = std::move(key);
        }
    }
    return top;
}

bool ModalLayer::Admits(const GameObject* go) {
    const ModalLayer* top = Top();
    return !top || top->Contains(go);
}

bool ModalLayer::Contains(const GameObject* go) const { return go && go->transform()->IsChildOf(transform()); }

bool ModalLayer::Usable(const GameObject* go) {
    if (!go || go->IsDestroyRequested() || !go->activeInHierarchy()) return false;
    const auto* s = go->GetComponent<Selectable>();
    return s && s->IsActive() && s->IsInteractable() && s->navigation.mode != Navigation::Mode::None;
}

GameObject* ModalLayer::FirstControl() const {
    if (GameObject* first = firstSelected.get(); Usable(first) && Contains(first)) return first;
    GameObject* found = nullptr;
    transform()->ForEachDescendant([&](RectTransform* t) {
        if (!found && Usable(t->gameObject())) found = t->gameObject();
    });
    return found;
}

void ModalLayer::OnEnable() {
    if (open_) return;
    open_ = true;
    openedFrame_ = Time::frameCount;
    Open().push_back(this);
    GameObject* now = Selected();
    before_ = Contains(now) ? nullptr : now;
    // Controls below that wake after the layer are taken by the event system's next frame.
    if (Top() == this && !Contains(now))
        if (GameObject* first = FirstControl()) Select(first);
}

bool ModalLayer::OpenedThisFrame() const { return openedFrame_ == Time::frameCount; }

void ModalLayer::OnDisable() { Close(); }
void ModalLayer::OnDestroy() { Close(); }

void ModalLayer::Close() {
    if (!open_) return;
    open_ = false;
    std::erase(Open(), this);
    GameObject* back = before_.get();
    before_ = nullptr;
    // A layer opened over this one and still open goes back to where this one would have.
    for (ModalLayer* later : Open())
        if (Contains(later->before_.get())) later->before_ = back;
    GameObject* now = Selected();
    // A selection the player moved elsewhere meanwhile stays where it is.
    if (now && !Contains(now) && now->activeInHierarchy() && !now->IsDestroyRequested()) return;
    ModalLayer* top = Top();
    if (!Usable(back) || (top && !top->Contains(back))) back = top ? top->FirstControl() : nullptr;
    if (back) Select(back);
}

}  // namespace engine
