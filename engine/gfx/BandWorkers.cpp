#include "engine/gfx/BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/gfx/ProcessPool.h"

namespace engine::BandWorkers {

namespace {

// More bands than this gain little: the frame is bound by memory by then.
constexpr unsigned kMostThreads = 8;

struct Pool {
    std::mutex mutex;
    std::condition_variable wake, done;
    uint64_t generation = 0;  // under mutex
    const std::function<void(int)>* job = nullptr;  // under mutex
    int bands = 0;  // under mutex
    // The next band to take, under this generation's number: a worker that
    // woke for an earlier generation cannot take one of this.
    std::atomic<uint64_t> ticket{0};
    std::atomic<int> finished{0};
    std::mutex running;  // held by the Run in progress
    int width = 1;

    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned n = std::clamp(cores, 1u, kMostThreads);
        width = static_cast<int>(n);
        for (unsigned i = 1; i < n; ++i) std::thread([this] { Work(); }).detach();
    }

    // Takes and runs bands of generation gen while there are any.
    void Drain(uint64_t gen, const std::function<void(int)>& fn, int n) {
        for (;;) {
            uint64_t t = ticket.load(std::memory_order_acquire);
            if ((t >> 32) != (gen & 0xFFFFFFFFu) || static_cast<int>(t & 0xFFFFFFFFu) >= n) return;
            if (!ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel)) continue;
            fn(static_cast<int>(t & 0xFFFFFFFFu));
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == n) {
                const std::lock_guard lock(mutex);
                done.notify_all();
            }
        }
    }

    void Work() {
        uint64_t seen = 0;
        for (;;) {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return generation != seen; });
            seen = generation;
            const std::function<void(int)>* fn = job;
            const int n = bands;
            lock.unlock();
            Drain(seen, *fn, n);
        }
    }

    void Run(int n, const std::function<void(int)>& fn) {
        uint64_t gen;
        {
            const std::lock_guard lock(mutex);
            gen = ++generation;
            job = &fn;
            bands = n;
            finished.store(0, std::memory_order_relaxed);
            ticket.store((gen & 0xFFFFFFFFu) << 32, std::memory_order_release);
        }
        wake.notify_all();
        Drain(gen, fn, n);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == n; });
    }
};

Pool& Workers() { return ProcessPool<Pool>::Get(); }

}  // namespace

int Width() { return Workers().width; }

void Run(int n, const std::function<void(int)>& job) {
    if (n <= 0) return;
    Pool& pool = Workers();
    std::unique_lock lock(pool.running, std::try_to_lock);
    if (n == 1 || pool.width == 1 || !lock.owns_lock()) {
        for (int i = 0; i < n; ++i) job(i);
        return;
    }
    pool.Run(n, job);
}

}  // namespace engine::BandWorkers
