#pragma once
// One slot per service: the implementation start-up binds, or until then a
// stand-in that does nothing harmful. Callers never test for a binding; the
// start-up check reads IsBound to prove nothing the program uses is left on
// its stand-in.
#include <memory>
#include <typeinfo>

#include "engine/app/World.h"

namespace services {

template <class Interface, class StandIn>
class Service {
public:
    static Interface& Get() { return bound_ ? *bound_ : *StandInShared(); }
    // For holders that keep the service (the story scene keeps its sound).
    static std::shared_ptr<Interface> Shared() {
        if (bound_) return bound_;
        return StandInShared();
    }
    static bool IsBound() { return bound_ != nullptr; }
    // An empty pointer goes back to the stand-in.
    static void Bind(std::shared_ptr<Interface> implementation) {
        // A world reset (between tests) puts every bound service back on its stand-in.
        [[maybe_unused]] static const bool kReset =
            engine::World::AddReset(typeid(Interface).name(), [] { bound_.reset(); });
        bound_ = std::move(implementation);
    }

private:
    static const std::shared_ptr<Interface>& StandInShared() {
        static const std::shared_ptr<Interface> standIn = std::make_shared<StandIn>();
        return standIn;
    }
    static inline std::shared_ptr<Interface> bound_;
};

}  // namespace services
