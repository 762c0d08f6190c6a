#pragma once
// The process-wide implementation of one port, with a logging default.
#include <memory>

namespace engine::detail {

template <class Port, class Default>
std::shared_ptr<Port>& PortSlot() {
    static std::shared_ptr<Port> current = std::make_shared<Default>();
    return current;
}

template <class Port, class Default>
void SetPort(std::shared_ptr<Port> client) {
    PortSlot<Port, Default>() = client ? std::move(client) : std::make_shared<Default>();
}

}  // namespace engine::detail
