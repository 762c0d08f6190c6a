#pragma once
// dynamic_cast<T*> of a component, answered from a table once asked for its
// dynamic type: looked up every frame, the cast itself compares type names
// as strings. The pointer's offset to its T part is the same for every
// object of one most-derived type, so the table keeps that offset.
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        constexpr std::ptrdiff_t kNotOne = std::numeric_limits<std::ptrdiff_t>::min();
        // The type's own type_info object, so the key compares addresses only.
        thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
        const std::type_info* type = &typeid(*c);
        auto [it, added] = offsets.try_emplace(type, kNotOne);
        if (added) {
            T* t = dynamic_cast<T*>(c);
            if (t) it->second = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
            return t;
        }
        if (it->second == kNotOne) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
    }
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine
