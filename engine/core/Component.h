#pragma once
// Components and their lifecycle hooks.
//
// Order: Awake and OnEnable when the component comes to life (for objects
// made by a scene or template builder: after the whole build, in hierarchy
// order); Start once, before the component's first Update and after every
// Awake of its scene; Update, LateUpdate, FixedUpdate each frame while the
// component is enabled and its object active in the hierarchy; OnDisable
// when either stops; OnDestroy when destroyed (after OnDisable).
#include <atomic>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class RectTransform;
using Transform = RectTransform;

namespace cast_detail {
struct CastRow;
}

class Component : public Object {
public:
    ~Component() override;
    GameObject* gameObject() const { return gameObject_; }
    RectTransform* transform() const;

    // Convenience lookups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    friend class GameObject;
    friend class ObjectRegistry;
    virtual void Awake() {}
    virtual void OnEnable() {}
    // The frame steps a class leaves as they are mark the component, so later
    // frames leave it out of those steps instead of calling them for nothing.
    virtual void Start() { noStep_ |= kNoStart; }
    virtual void Update() { noStep_ |= kNoUpdate; }
    virtual void LateUpdate() { noStep_ |= kNoLateUpdate; }
    virtual void FixedUpdate() { noStep_ |= kNoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Plain components (like the transform) are always "enabled".
    bool IsBehaviourEnabled() const { return enabled_; }
    // Only behaviours get the per-frame calls.
    virtual bool IsBehaviour() const { return false; }

private:
    friend class Behaviour;
    friend class MonoBehaviour;
    friend class BehaviourList;
    template <class T>
    friend T* ComponentAs(Component* c);
    std::atomic<const cast_detail::CastRow*> castRow_{nullptr};  // offsets of its dynamic type's casts
    enum : unsigned char { kNoStart = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoFixedUpdate = 8 };
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;  // a behaviour's switch; held here so the frame's checks need no virtual call
    unsigned char noStep_ = 0;  // kNo* of the steps found to do nothing
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    int listIndex_ = -1;  // slot in the registry's list of enabled behaviours, -1: not listed
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    bool IsBehaviour() const override { return true; }
};

// A behaviour that runs routines. Routines belong to it: they stop when its
// object is deactivated or it is destroyed (switching `enabled` off alone
// does not stop them).
class MonoBehaviour : public Behaviour {
public:
    ~MonoBehaviour() override;
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();
    // Number of routines of this behaviour still running.
    size_t RunningCoroutineCount() const;

private:
    friend class GameObject;
};

}  // namespace engine
