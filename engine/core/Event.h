#pragma once
// An ordered list of listeners, the engine's counterpart of a UI event.
// Listeners run in the order they were added; a listener may add or remove
// listeners while the event runs (the change applies from the next Invoke).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    size_t AddListener(Listener fn) {
        size_t id = ++next_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(size_t id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        size_t id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    size_t next_ = 0;
};

}  // namespace engine
