/*
 * Delivers lifecycle callbacks to components and carries out destruction. OnAttached and
 * ActivateTree lead to CallAwake and CallEnable, either at once or, while a build scope is open,
 * through a queue that the outermost EndBuild drains. RequestDestroy queues an object with a due
 * time, and FlushDestroyed hands the due ones to DestroyNow, which runs the callbacks before it
 * frees anything. The per-frame runs check each component again just before calling it. The queues
 * are globals without a lock, so calls belong on one thread.
 */
#include "engine/core/ObjectRegistry.h"

#include <algorithm>
#include <exception>

#include "engine/core/BehaviourList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

int g_buildDepth = 0;
uint64_t g_changeVersion = 0;
// Weak handles, so a component destroyed before the build ends reads as null and is skipped.
std::vector<Ref<Component>> g_pendingAwake;

// Holds the link, not the object: if something else destroys the target first, the entry reads
// null and drops out. dueTime is on the Time::time clock.
struct PendingDestroy {
    std::shared_ptr<ObjectLink> link;
    float dueTime;
};
std::vector<PendingDestroy> g_pendingDestroy;

// Logs what a callback throws and returns normally, so one failing component does not keep the
// others from their calls. The name is read after the throw, so c must still exist then.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of \"" + c->name + "\" threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of \"" + c->name + "\" threw");
    }
}

bool IsBehaviourComponent(Component* c) { return c->IsBehaviour(); }

// With onlyActive, inactive children are skipped; the starting object is
// always visited (it may just have been switched off). Components and
// children are copied first: callbacks may add or remove either.
template <class F>
void ForEachComponentDeep(GameObject* go, bool onlyActive, F&& fn, bool isStart = true) {
    if (onlyActive && !isStart && !go->activeSelf()) return;
    const auto& owned = go->Components();
    if (owned.size() == 1) {
        fn(owned.front().get());  // only the transform: no copy needed
    } else {
        std::vector<Component*> comps;
        comps.reserve(owned.size());
        for (auto& c : owned) comps.push_back(c.get());
        for (Component* c : comps) fn(c);
    }
    // Read after the components have run, so children added by their callbacks are visited too.
    const auto& children = go->transform()->children();
    if (children.empty()) return;
    std::vector<RectTransform*> kids = children;
    for (RectTransform* k : kids) ForEachComponentDeep(k->gameObject(), onlyActive, fn, false);
}

}  // namespace

void ObjectRegistry::CallAwake(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so an activation from inside Awake cannot run it again, and an Awake
    // that throws is not retried.
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
}

// enabledCalled_ pairs the two callbacks: OnEnable cannot run twice without a CallDisable between,
// and CallDisable does nothing unless OnEnable was delivered. Callers run CallAwake first.
void ObjectRegistry::CallEnable(Component* c) {
    if (c->enabledCalled_ || !c->IsBehaviourEnabled() || c->IsDestroyRequested()) return;
    c->enabledCalled_ = true;
    BehaviourList::Enabled(c);
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    NoteChange();
}

void ObjectRegistry::CallDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    BehaviourList::Disabled();
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    NoteChange();
}

void ObjectRegistry::CallDestroy(Component* c) {
    // Comes before the awoken_ check, so routines stop even for a behaviour whose Awake never ran.
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RoutineScheduler::StopAllOf(mb);
    if (!c->awoken_) return;  // never came to life: no OnDestroy, like the original engine
    Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
}

void ObjectRegistry::OnAttached(Component* c) {
    if (g_buildDepth > 0) {
        g_pendingAwake.push_back(Ref<Component>(c));
        return;
    }
    // Nothing is queued for an inactive object; ActivateTree delivers Awake once it is switched
    // on.
    if (!c->gameObject()->activeInHierarchy()) return;
    CallAwake(c);
    CallEnable(c);
}

void ObjectRegistry::BeginBuild() { ++g_buildDepth; }

void ObjectRegistry::EndBuild() {
    // Only the outermost scope delivers: at depth 2 the first EndBuild leaves 1 and returns.
    if (--g_buildDepth > 0) return;
    // Awake and OnEnable may build more objects; those join the list.
    for (size_t i = 0; i < g_pendingAwake.size(); ++i) {
        // Fetched by index because a callback may grow the vector and move its storage. If Awake
        // runs a build of its own, the nested EndBuild walks the list from 0 and clears it;
        // awoken_ and enabledCalled_ prevent double calls, and this loop then ends on size 0.
        Component* c = g_pendingAwake[i].get();
        if (!c || c->IsDestroyRequested() || !c->gameObject()->activeInHierarchy()) continue;
        CallAwake(c);
        CallEnable(c);
    }
    g_pendingAwake.clear();
}

bool ObjectRegistry::InBuild() { return g_buildDepth > 0; }

void ObjectRegistry::ActivateTree(GameObject* go) {
    if (g_buildDepth > 0) {
        // Deliver after the build; queue what now became active.
        ForEachComponentDeep(go, true, [](Component* c) {
            if (!c->awoken_ || !c->enabledCalled_) g_pendingAwake.push_back(Ref<Component>(c));
        });
        return;
    }
    ForEachComponentDeep(go, true, [](Component* c) {
        if (c->IsDestroyRequested()) return;
        if (!c->gameObject()->activeInHierarchy()) return;  // a callback switched it off again
        CallAwake(c);
        CallEnable(c);
    });
}

void ObjectRegistry::DeactivateTree(GameObject* go) {
    ForEachComponentDeep(go, true, [](Component* c) {
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RoutineScheduler::StopAllOf(mb);
        CallDisable(c);
    });
}

void ObjectRegistry::RequestDestroy(Object* obj, float delaySeconds) {
    // A repeat: the object, or a parent that marked it, is already waiting for the flush.
    if (obj->destroyRequested_ && delaySeconds <= 0) return;
    if (delaySeconds <= 0) {
        // An immediate request marks the whole subtree now, so Live and Find pass over it before
        // the flush. A delayed request marks nothing until it falls due.
        obj->destroyRequested_ = true;
        NoteChange();
        if (auto* go = dynamic_cast<GameObject*>(obj))
            go->transform()->ForEachDescendant([](RectTransform* t) { t->gameObject()->destroyRequested_ = true; });
    }
    // At time 5 a delay of 2 falls due at 7; a delay of 0 is due at 5, so the next FlushDestroyed
    // takes it.
    g_pendingDestroy.push_back({obj->Link(), Time::time + std::max(0.0f, delaySeconds)});
}

// Only runs callbacks and sets flags. Nothing is freed here, so the callbacks still find the
// subtree attached to its parent or scene.
void ObjectRegistry::DestroyTreeContents(GameObject* go) {
    // OnDisable for what was live, then OnDestroy, children after parents.
    if (go->activeInHierarchy())
        ForEachComponentDeep(go, true, [](Component* c) {
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RoutineScheduler::StopAllOf(mb);
            CallDisable(c);
        });
    // Inactive children are included this time: they need no OnDisable, but an awoken one still
    // gets OnDestroy.
    ForEachComponentDeep(go, false, [](Component* c) {
        c->destroyRequested_ = true;
        c->gameObject()->destroyRequested_ = true;
        CallDestroy(c);
    });
}

void ObjectRegistry::DestroyNow(Object* obj) {
    NoteChange();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTreeContents(go);
        // Takes the object out of its parent or scene first, so its destructor runs when no list
        // holds it any more.
        std::unique_ptr<GameObject> owned;
        if (RectTransform* p = go->transform()->parent()) {
            p->RemoveChild(go, owned);
        } else if (Scene* s = go->scene_) {
            for (auto it = s->roots_.begin(); it != s->roots_.end(); ++it)
                if (it->get() == go) {
                    owned = std::move(*it);
                    s->roots_.erase(it);
                    break;
                }
        }
        owned.reset();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        GameObject* go = c->gameObject();
        // Refused because tree walks such as ForEachComponentDeep use the transform without a null
        // check.
        if (c == go->transform()) {
            Log::Error("the transform of \"" + go->name + "\" cannot be destroyed");
            return;
        }
        if (go->activeInHierarchy()) {
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RoutineScheduler::StopAllOf(mb);
            CallDisable(c);
        }
        c->destroyRequested_ = true;
        CallDestroy(c);
        // Searched only after the callbacks, since they may have changed the vector. The erase
        // frees c.
        auto& comps = go->components_;
        for (auto it = comps.begin(); it != comps.end(); ++it)
            if (it->get() == c) {
                comps.erase(it);
                break;
            }
    }
}

void ObjectRegistry::FlushDestroyed() {
    if (g_pendingDestroy.empty()) return;
    // Split before anything is destroyed: an OnDestroy may call RequestDestroy and so append to
    // g_pendingDestroy. Such entries wait for the next flush.
    std::vector<PendingDestroy> due, later;
    for (auto& p : g_pendingDestroy) {
        if (!p.link->target) continue;
        if (p.dueTime <= Time::time)
            due.push_back(p);
        else
            later.push_back(p);
    }
    g_pendingDestroy = std::move(later);
    // The target is checked again because an earlier pass may have freed it, as when a parent and
    // its child are both due.
    for (auto& p : due)
        if (Object* o = p.link->target) DestroyNow(o);
}

void ObjectRegistry::CollectBehaviours(std::vector<Ref<Component>>& out) {
    for (Scene* s : SceneManager::AllScenes()) {
        // Roots are tested here because ForEachComponentDeep visits its starting object even when
        // that is inactive.
        for (GameObject* root : s->GetRootGameObjects())
            if (root->activeSelf())
                ForEachComponentDeep(root, true, [&](Component* c) {
                    if (c->awoken_ && c->IsBehaviourEnabled() && !c->IsDestroyRequested() && IsBehaviourComponent(c))
                        out.push_back(Ref<Component>(c));
                });
    }
}

namespace {
// Asked right before each call, since an earlier callback in the same phase may have disabled,
// deactivated or marked this component.
bool Live(Component* c) {
    return c && c->IsBehaviourEnabled() && !c->IsDestroyRequested() && !c->gameObject()->IsDestroyRequested() &&
           c->gameObject()->activeInHierarchy();
}
}  // namespace

void ObjectRegistry::RunFixedUpdate() {
    BehaviourList::Phase list(BehaviourList::Step::Fixed);
    // Waits for started_, which RunStartAndUpdate sets, so no component gets a fixed step before
    // its Start.
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list.at(i); Live(c) && c->started_) Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); });
}

void ObjectRegistry::RunStartAndUpdate() {
    BehaviourList::Phase list(BehaviourList::Step::StartAndUpdate);
    // A separate pass, so the pending Starts are done before the first Update and an Update can
    // rely on what another component's Start set up.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list.at(i);
        if (!Live(c) || c->started_) continue;
        // Set first, so a Start that throws is not retried; the component still gets its Update.
        c->started_ = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list.at(i); Live(c) && c->started_) Guarded(c, "Update", [&] { c->Update(); });
}

void ObjectRegistry::RunLateUpdate() {
    BehaviourList::Phase list(BehaviourList::Step::Late);
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list.at(i); Live(c) && c->started_) Guarded(c, "LateUpdate", [&] { c->LateUpdate(); });
}

uint64_t ObjectRegistry::ChangeVersion() { return g_changeVersion; }
void ObjectRegistry::NoteChange() { ++g_changeVersion; }

// g_changeVersion keeps counting: going back to 0 could make it equal a version that a caller
// remembered from before.
void ObjectRegistry::Reset() {
    BehaviourList::Reset();
    g_pendingAwake.clear();
    g_pendingDestroy.clear();
    g_buildDepth = 0;
}

}  // namespace engine
