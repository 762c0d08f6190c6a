/*
 * Recycles large byte buffers through one process-wide pool guarded by a mutex. Give parks a
 * buffer, Take hands it out again, and SetRoom changes the byte limit and evicts what exceeds it.
 * Buffers are counted by capacity, since that is the memory a vector really occupies. The helpers
 * Bytes and BestFor do not lock: their callers already hold the mutex, which is not recursive.
 */
#include "engine/gfx/PixelBuffers.h"

#include <algorithm>
#include <mutex>

namespace engine::PixelBuffers {

namespace {

struct Pool {
    std::mutex lock;
    std::vector<std::vector<uint8_t>> kept;
    size_t room = kMaxKeptBytes;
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

// The smallest that fits and wastes little: a picture keeps its buffer's whole capacity.
std::vector<std::vector<uint8_t>>::iterator BestFor(Pool& p, size_t size) {
    // For a size of 4,000,000 a capacity from 4,000,000 to 5,000,000 qualifies. The iterator is
    // good only until kept changes.
    auto best = p.kept.end();
    for (auto it = p.kept.begin(); it != p.kept.end(); ++it)
        if (Suits(it->capacity(), size) && (best == p.kept.end() || it->capacity() < best->capacity())) best = it;
    return best;
}

}  // namespace

std::vector<uint8_t> Take(size_t size) {
    std::vector<uint8_t> out;
    if (size >= kSmallest) {
        Pool& p = P();
        std::lock_guard<std::mutex> hold(p.lock);
        if (auto best = BestFor(p, size); best != p.kept.end()) {
            out = std::move(*best);
            p.kept.erase(best);
        }
    }
    // Shrinking writes nothing; growing within the capacity touches no new page.
    out.resize(size);
    return out;
}

void Give(std::vector<uint8_t>&& buffer) {
    // A buffer refused here is not moved from, so it stays with the caller.
    if (buffer.capacity() < kSmallest) return;
    std::vector<uint8_t> freed;  // let go outside the lock
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    if (p.kept.size() < kMaxKept && Bytes(p.kept) + buffer.capacity() <= p.room)
        p.kept.push_back(std::move(buffer));
    else
        freed = std::move(buffer);
}

size_t KeptBytes() {
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    return Bytes(p.kept);
}

size_t Fits(size_t size) {
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    // A snapshot that reserves nothing: another thread may take the buffer first.
    auto best = BestFor(p, size);
    return best == p.kept.end() ? 0 : best->capacity();
}

std::vector<std::vector<uint8_t>> SetRoom(size_t bytes) {
    std::vector<std::vector<uint8_t>> out;
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    p.room = std::min(bytes, kMaxKeptBytes);
    // The biggest go first: they free the most.
    std::sort(p.kept.begin(), p.kept.end(), [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    while (!p.kept.empty() && Bytes(p.kept) > p.room) {
        // After the ascending sort the back is the largest; moving it out leaves the freeing to
        // happen after the unlock.
        out.push_back(std::move(p.kept.back()));
        p.kept.pop_back();
    }
    return out;
}

size_t Room() {
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    return p.room;
}

void Clear() {
    // Declared before the guard, so the buffers are destroyed after the unlock.
    std::vector<std::vector<uint8_t>> freed;
    Pool& p = P();
    std::lock_guard<std::mutex> hold(p.lock);
    freed.swap(p.kept);
    p.room = kMaxKeptBytes;
}

}  // namespace engine::PixelBuffers
