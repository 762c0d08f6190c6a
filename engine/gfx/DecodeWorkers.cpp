#include "engine/gfx/DecodeWorkers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/gfx/ProcessPool.h"

namespace engine::DecodeWorkers {

namespace {

// Decodes of one look-ahead overlap on this many processors; more would
// take processors the frame and the sound need.
constexpr unsigned kMostWorkers = 4;

// The frame thread hands jobs over with no lock and no system call (waking a
// thread costs the waker a millisecond or more on a busy machine): it pushes
// them on a list that the workers look at between pauses.
struct Node {
    std::function<void()> job;
    Node* next = nullptr;
};

// A worker finding nothing looks again after this pause, doubled up to the
// longest while nothing comes.
constexpr auto kFirstPause = std::chrono::milliseconds(1);
constexpr auto kLongestPause = std::chrono::milliseconds(16);

struct Pool {
    std::atomic<Node*> handed{nullptr};
    std::mutex mutex;  // the workers' own
    std::condition_variable more;
    std::deque<std::function<void()>> jobs;  // in the order handed over

    Pool() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned n = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
        for (unsigned i = 0; i < n; ++i) std::thread([this] { Work(); }).detach();
    }

    void Hand(std::function<void()> job) {
        Node* node = new Node{std::move(job), handed.load(std::memory_order_relaxed)};
        while (!handed.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
        }
    }

    // Moves the jobs handed over to the queue, oldest first; under the mutex.
    bool TakeHanded() {
        std::vector<Node*> taken;
        for (Node* n = handed.exchange(nullptr, std::memory_order_acquire); n; n = n->next) taken.push_back(n);
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            jobs.push_back(std::move((*it)->job));
            delete *it;
        }
        return !taken.empty();
    }

    void Work() {
        auto pause = kFirstPause;
        std::unique_lock lock(mutex);
        for (;;) {
            if (jobs.empty() && TakeHanded()) {
                if (jobs.size() > 1) more.notify_all();
            }
            if (jobs.empty()) {
                more.wait_for(lock, pause);
                pause = std::min(pause * 2, kLongestPause);
                continue;
            }
            pause = kFirstPause;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }
};

Pool& Workers() { return ProcessPool<Pool>::Get(); }

}  // namespace

void Post(std::function<void()> job) { Workers().Hand(std::move(job)); }

void Start() { Workers(); }

void Wake() {
    Pool* current = ProcessPool<Pool>::IfStarted();
    if (!current) return;
    // Under the mutex a worker is either before its look at the list or
    // already waiting, so the wake is not lost between the two.
    { const std::lock_guard lock(current->mutex); }
    current->more.notify_all();
}

}  // namespace engine::DecodeWorkers
