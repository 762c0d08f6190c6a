#pragma once
// A process's one pool of long-lived worker threads: made on first use and
// never destroyed, as its workers wait on it until the process ends. A child
// of fork has none of the workers and makes a pool of its own.
#include <mutex>

#ifdef __linux__
#include <pthread.h>
#endif

namespace engine {

template <class Pool>
class ProcessPool {
public:
    static Pool& Get() {
        const std::lock_guard lock(starting_);
        if (!current_) {
            current_ = new Pool();
#ifdef __linux__
            pthread_atfork(nullptr, nullptr, [] { current_ = nullptr; });
#endif
        }
        return *current_;
    }
    // Null until the first Get.
    static Pool* IfStarted() { return current_; }

private:
    static inline Pool* current_ = nullptr;
    static inline std::mutex starting_;
};

}  // namespace engine
