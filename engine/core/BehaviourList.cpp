#include "engine/core/BehaviourList.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// In hierarchy order while !g_dirty: the first g_reachable entries are on
// objects of loaded scenes, the rest (if any) hang nowhere. Null entries were
// freed; entries whose OnDisable came are dropped at the next tidy-up.
std::vector<Component*> g_list;
size_t g_reachable = 0;
size_t g_stale = 0;
bool g_dirty = false;
bool g_rescan = false;  // after a reset: find every enabled behaviour again
std::vector<BehaviourList::Phase*> g_running;
// Lists of finished phases, kept so a frame's phases allocate nothing.
std::vector<std::vector<Component*>> g_spare;
// Moves with every reorder of g_list, so slot numbers taken before it lapse.
uint64_t g_order = 1;
// Per step, the slots of g_list whose behaviour had that step when they
// were taken. A class's empty steps stay empty and a started behaviour
// stays started, so the slots are a superset of the step's behaviours
// until g_list is reordered; each frame checks them again.
struct StepSlots {
    uint64_t order = 0;
    std::vector<uint32_t> slots;
};
StepSlots g_stepSlots[4];

void WalkObjects(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (RectTransform* child : go->transform()->children()) WalkObjects(child->gameObject(), out);
}

}  // namespace

void BehaviourList::Enabled(Component* c) {
    if (c->listIndex_ >= 0 || !c->IsBehaviour()) return;
    c->listIndex_ = static_cast<int>(g_list.size());
    g_list.push_back(c);
    g_dirty = true;
}

void BehaviourList::Disabled() { ++g_stale; }

void BehaviourList::Forget(Component* c) {
    if (c->listIndex_ >= 0) {
        g_list[static_cast<size_t>(c->listIndex_)] = nullptr;
        c->listIndex_ = -1;
        ++g_stale;
    }
    for (Phase* p : g_running)
        if (!p->walked_) std::replace(p->items_.begin(), p->items_.end(), c, static_cast<Component*>(nullptr));
}

void BehaviourList::HierarchyChanged() {
    if (!g_list.empty()) g_dirty = true;
}

void BehaviourList::Reset() {
    for (Component* c : g_list)
        if (c) c->listIndex_ = -1;
    g_list.clear();
    g_reachable = 0;
    g_stale = 0;
    ++g_order;
    // Objects that outlive the reset keep their calls.
    g_dirty = true;
    g_rescan = true;
}

// One walk of every loaded scene puts the enabled entries in hierarchy order.
void BehaviourList::Rebuild() {
    static std::vector<GameObject*> objects;  // kept: rebuilt after every reorder
    objects.clear();
    for (Scene* s : SceneManager::AllScenes())
        for (GameObject* root : s->GetRootGameObjects()) WalkObjects(root, objects);
    std::vector<Component*> next;
    next.reserve(g_list.size());
    for (Component* c : g_list)
        if (c) c->listIndex_ = -2;  // not placed yet
    for (GameObject* go : objects)
        for (auto& owned : go->Components())
            if (Component* c = owned.get();
                c->enabledCalled_ && (c->listIndex_ == -2 || (g_rescan && c->listIndex_ == -1 && c->IsBehaviour()))) {
                c->listIndex_ = static_cast<int>(next.size());
                next.push_back(c);
            }
    g_reachable = next.size();
    for (Component* c : g_list) {
        if (!c || c->listIndex_ != -2) continue;
        if (c->enabledCalled_) {
            c->listIndex_ = static_cast<int>(next.size());
            next.push_back(c);
        } else {
            c->listIndex_ = -1;
        }
    }
    g_list = std::move(next);
    g_stale = 0;
    g_dirty = false;
    g_rescan = false;
    ++g_order;
}

// Drops freed and disabled entries, keeping the order.
void BehaviourList::Compact() {
    size_t out = 0, reachable = 0;
    for (size_t i = 0; i < g_list.size(); ++i) {
        Component* c = g_list[i];
        if (!c) continue;
        if (!c->enabledCalled_) {
            c->listIndex_ = -1;
            continue;
        }
        c->listIndex_ = static_cast<int>(out);
        g_list[out++] = c;
        if (i < g_reachable) reachable = out;
    }
    g_list.resize(out);
    g_reachable = reachable;
    g_stale = 0;
    ++g_order;
}

// Whether the phase has anything to call on c.
bool BehaviourList::Steps(const Component* c, Step step) {
    switch (step) {
        case Step::Fixed: return !(c->noStep_ & Component::kNoFixedUpdate);
        case Step::StartAndUpdate: return !c->started_ || !(c->noStep_ & Component::kNoUpdate);
        case Step::Late: return !(c->noStep_ & Component::kNoLateUpdate);
        case Step::All: break;
    }
    return true;
}

void BehaviourList::Take(Phase& phase, Step step) {
    // Inside another phase (a frame stepped from a behaviour) or an open
    // build scope, the list may not be tidied: walk the tree as before.
    if (!g_running.empty() || ObjectRegistry::InBuild()) {
        phase.walked_ = true;
        ObjectRegistry::CollectBehaviours(phase.refs_);
        return;
    }
    if (g_dirty)
        Rebuild();
    else if (g_stale > 32 && g_stale * 4 > g_list.size())
        Compact();
    if (!g_spare.empty()) {
        phase.items_ = std::move(g_spare.back());
        g_spare.pop_back();
    }
    const std::vector<uint32_t>& slots = StepSlotsOf(step);
    phase.items_.reserve(slots.size());
    for (uint32_t i : slots) {
        Component* c = g_list[i];
        if (c && Steps(c, step) && c->awoken_ && c->IsBehaviourEnabled() && !c->IsDestroyRequested() &&
            c->gameObject()->activeInHierarchy())
            phase.items_.push_back(c);
    }
}

// Most behaviours do nothing in most steps: a frame looks at the slots of
// those that may, found again only after g_list was reordered.
const std::vector<uint32_t>& BehaviourList::StepSlotsOf(Step step) {
    StepSlots& s = g_stepSlots[static_cast<int>(step)];
    if (s.order == g_order) return s.slots;
    s.slots.clear();
    for (size_t i = 0; i < g_reachable; ++i)
        if (Component* c = g_list[i]; c && Steps(c, step)) s.slots.push_back(static_cast<uint32_t>(i));
    s.order = g_order;
    return s.slots;
}

BehaviourList::Phase::Phase(Step step) {
    Take(*this, step);
    g_running.push_back(this);
}

BehaviourList::Phase::~Phase() {
    std::erase(g_running, this);
    if (!walked_ && g_spare.size() < 4) {
        items_.clear();
        g_spare.push_back(std::move(items_));
    }
}

Component* BehaviourList::Phase::at(size_t i) const { return walked_ ? refs_[i].get() : items_[i]; }

}  // namespace engine
