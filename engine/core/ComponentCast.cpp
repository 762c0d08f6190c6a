/*
 * Supplies the shared cast rows, one per dynamic type under a mutex, and numbers target types from
 * an atomic counter.
 */
#include "engine/core/ComponentCast.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine::cast_detail {

const CastRow* RowOf(const std::type_info& type) {
    static std::mutex mutex;
    // Rows are never erased, so pointers kept by components stay valid.
    static std::unordered_map<const std::type_info*, std::unique_ptr<CastRow>> rows;
    std::lock_guard<std::mutex> lock(mutex);
    auto& row = rows[&type];
    if (!row) row = std::make_unique<CastRow>();
    return row.get();
}

int NextSlot() {
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::cast_detail
