#pragma once
// A listener of an engine event that goes away with its owner: a component
// that listens to scene loads holds one, so no handler outlives it.
#include <cstddef>
#include <optional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <class... Args>
class ScopedListener {
public:
    ScopedListener() = default;
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;
    ~ScopedListener() { Stop(); }

    // Listens once; a second call while listening changes nothing.
    void Listen(Event<Args...>& event, typename Event<Args...>::Listener fn) {
        if (id_) return;
        event_ = &event;
        id_ = event.AddListener(std::move(fn));
    }
    void Stop() {
        if (id_ && event_) event_->RemoveListener(*id_);
        id_.reset();
    }
    bool listening() const { return id_.has_value(); }

private:
    Event<Args...>* event_ = nullptr;
    std::optional<size_t> id_;
};

}  // namespace engine
