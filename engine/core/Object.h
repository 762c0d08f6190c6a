#pragma once
// Base of everything that lives in a scene, and the weak handle to it.
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; cleared when the object
// is destroyed, so handles read null from then on.
struct ObjectLink {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    int GetInstanceID() const { return id_; }
    // False once Destroy has taken effect (or is about to, at end of frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<ObjectLink>& Link() const { return link_; }

protected:
    friend class ObjectRegistry;
    bool destroyRequested_ = false;

private:
    int id_;
    std::shared_ptr<ObjectLink> link_;
};

// A weak handle: reads as null once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : link_(obj ? obj->Link() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return link_ && link_->target ? static_cast<T*>(link_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    std::shared_ptr<ObjectLink> link_;
};

}  // namespace engine
