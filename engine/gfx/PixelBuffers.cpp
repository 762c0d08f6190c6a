#include "engine/gfx/PixelBuffers.h"

#include <algorithm>
#include <mutex>

namespace engine::PixelBuffers {

namespace {

struct Pool {
    std::mutex lock;
    std::vector<std::vector<uint8_t>> kept;
};

Pool& P() {
    static Pool pool;
    return pool;
}

size_t Bytes(const std::vector<std::vector<uint8_t>>& kept) {
    size_t total = 0;
    for (const auto& b : kept) total += b.capacity();
    return total;
}

}  // namespace

std::vector<uint8_t> Take(size_t size) {
    std::vector<uint8_t> out;
    if (size >= kSmallest) {
        Pool& p = P();
        std::lock_guard<std::mutex> hold(p.lock);
        // The smallest that fits and wastes little: a picture keeps its buffer's whole capacity.
        auto best = p.kept.end();
        for (auto it = p.kept.begin(); it != p.kept.end(); ++it)
            if (it->capacity() >= size && it->capacity() <= size + size / 4 &&
                (best == p.kept.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != p.kept.end()) {
            out = std::move(*best);
            p.kept.erase(best);
        }
    }
    // Shrinking writes nothing; growing within the capacity touches no new page.
    out.resize(size);
    return out;
}

void Give(std::vector<uint8_t>&& buffer) {
    if (buffer.capacity() < kSmallest) return;
    std::vector<uint8_t> freed;  // let go outside the lock
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    if (p.kept.size() < kMaxKept && Bytes(p.kept) + buffer.capacity() <= kMaxKeptBytes)
        p.kept.push_back(std::move(buffer));
    else
        freed = std::move(buffer);
}

size_t KeptBytes() {
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    return Bytes(p.kept);
}

void Clear() {
    std::vector<std::vector<uint8_t>> freed;
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    freed.swap(p.kept);
}

}  // namespace engine::PixelBuffers
