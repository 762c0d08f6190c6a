#pragma once
// Objects of a scene: a name, an active flag, a rect transform and owned
// components. Objects are owned by their parent (or their scene, at the
// root); code keeps Ref<> handles, never raw pointers across frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class RectTransform;
class GameObject;
void DontDestroyOnLoad(GameObject* obj);

class GameObject : public Object {
public:
    // A new active object under parent (or at the root of the active scene).
    static GameObject* Create(const std::string& name, RectTransform* parent = nullptr);
    ~GameObject() override;

    RectTransform* transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    std::string tag;
    int layer = 0;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // First active object with this name in any loaded scene (or a path "a/b").
    static GameObject* Find(const std::string& nameOrPath);

private:
    friend class ObjectRegistry;
    friend class RectTransform;
    friend class Scene;
    friend void DontDestroyOnLoad(GameObject* obj);
    GameObject();
    static void ActivationChanged();
    void Attach(std::unique_ptr<Component> c);
    void CollectInChildren(const std::function<void(Component*)>& fn, bool includeInactive) const;

    RectTransform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // scene of the root this object hangs under
    bool activeSelf_ = true;
    // activeInHierarchy as of activation epoch activeEpoch_ (see GameObject.cpp).
    mutable bool activeCached_ = false;
    mutable uint64_t activeEpoch_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

// Marks an object or component for destruction at the end of the frame
// (after a delay in seconds of frame time, when given).
void Destroy(Object* obj, float delaySeconds = 0.0f);
inline void Destroy(GameObject* obj, float delaySeconds = 0.0f) { Destroy(static_cast<Object*>(obj), delaySeconds); }
// Destroys now: for tear-down and editor-like code, never during a frame's
// own iteration of that object.
void DestroyImmediate(Object* obj);
// Keeps a root object (or the root of obj) across single scene loads.
void DontDestroyOnLoad(GameObject* obj);

// A registered object builder: the engine's stand-in for a prefab. Its
// function builds the object under parent; Awake and OnEnable run after the
// whole build, so fields set by the builder are in place for them.
struct Template {
    std::string path;
    std::function<GameObject*(RectTransform* parent)> build;
};

GameObject* Instantiate(const Template& templ, RectTransform* parent = nullptr);

// While a BuildScope is alive, new components are not awoken; when the
// outermost scope closes, Awake and OnEnable run for everything built, in
// hierarchy order. Scene and template builders run inside one.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

#include "engine/core/RectTransform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    CollectInChildren(
        [&](Component* c) {
        if (!found) found = ComponentAs<T>(c);
        },
        includeInactive);
    return found;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(
        [&](Component* c) {
        if (auto* t = ComponentAs<T>(c)) out.push_back(t);
        },
        includeInactive);
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (RectTransform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
