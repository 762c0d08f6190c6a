#pragma once
// dynamic_cast<T*> of a component, answered from a row of offsets kept per
// dynamic type: looked up every frame, the cast itself compares type names
// as strings. The pointer's offset to its T part is the same for every
// object of one most-derived type, so each row slot keeps that offset, and
// an attached component keeps its row, so a look-up is two loads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

namespace cast_detail {

// Room for every type the game asks for, at 1 KB a dynamic type.
inline constexpr int kSlots = 256;
using Offset = std::int32_t;  // a part's offset inside its object
inline constexpr Offset kUnknown = std::numeric_limits<Offset>::max();
inline constexpr Offset kNotOne = std::numeric_limits<Offset>::min();

struct CastRow {
    CastRow() {
        for (auto& o : offset) o.store(kUnknown, std::memory_order_relaxed);
    }
    // Racing threads compute the same value, so relaxed stores suffice.
    std::atomic<Offset> offset[kSlots];
};

// The row of a dynamic type, made on first use and kept for the program.
const CastRow* RowOf(const std::type_info& type);
// A new slot number for a target type; past kSlots the cast is not kept.
int NextSlot();

template <class T>
int SlotOf() {
    static const int slot = NextSlot();
    return slot;
}

}  // namespace cast_detail

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        using namespace cast_detail;
        if (!c) return nullptr;
        const int slot = SlotOf<T>();
        if (slot >= kSlots) return dynamic_cast<T*>(c);
        const CastRow* row = c->castRow_.load(std::memory_order_relaxed);
        if (!row) {
            row = RowOf(typeid(*c));
            // Only once built and attached is the object's dynamic type final.
            if (c->gameObject()) c->castRow_.store(row, std::memory_order_relaxed);
        }
        Offset offset = row->offset[slot].load(std::memory_order_relaxed);
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? static_cast<Offset>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
                       : kNotOne;
            const_cast<CastRow*>(row)->offset[slot].store(offset, std::memory_order_relaxed);
            return t;
        }
        if (offset == kNotOne) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace engine
