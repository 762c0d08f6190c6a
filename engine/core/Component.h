#pragma once
// Components and their lifecycle hooks.
//
// Order: Awake and OnEnable when the component comes to life (for objects
// made by a scene or template builder: after the whole build, in hierarchy
// order); Start once, before the component's first Update and after every
// Awake of its scene; Update, LateUpdate, FixedUpdate each frame while the
// component is enabled and its object active in the hierarchy; OnDisable
// when either stops; OnDestroy when destroyed (after OnDisable).
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class RectTransform;
using Transform = RectTransform;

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
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Plain components (like the transform) are always "enabled".
    virtual bool IsBehaviourEnabled() const { return true; }
    // Only behaviours get the per-frame calls.
    virtual bool IsBehaviour() const { return false; }

private:
    friend class Behaviour;
    friend class MonoBehaviour;
    friend class BehaviourList;
    GameObject* gameObject_ = nullptr;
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

    bool IsBehaviourEnabled() const override { return enabled_; }
    bool IsBehaviour() const override { return true; }

private:
    bool enabled_ = true;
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
