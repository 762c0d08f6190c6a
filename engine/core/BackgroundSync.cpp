/*
 * A single worker, started by the first Add, syncs queued files with the lock released. Parent
 * folders collect in a set and are synced when the queue runs empty, so ten files in one folder
 * cost one folder sync.
 */
#include "engine/core/BackgroundSync.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Files.h"

namespace engine {

namespace {

bool SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    // The descriptor is closed even after a failed sync, and a failing close counts as failure
    // too.
    return ::close(fd) == 0 && ok;
}

}  // namespace

BackgroundSync::~BackgroundSync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void BackgroundSync::Add(std::string path) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(path));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
}

size_t BackgroundSync::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + busy_;
}

int BackgroundSync::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void BackgroundSync::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping alone does not end the loop; the queue must be empty, so the destructor waits
        // for remaining work.
        if (queue_.empty()) return;
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        // Counted before unlocking and released after the folder syncs, so Pending cannot read 0
        // while either is under way.
        ++busy_;
        lock.unlock();
        int failures = SyncPath(path, false) ? 0 : 1;
        lock.lock();
        folders_.insert(Files::Parent(path));
        // The names last once their folders are synced: once per batch.
        std::set<std::string> folders;
        if (queue_.empty()) folders.swap(folders_);
        lock.unlock();
        for (const auto& folder : folders)
            if (!folder.empty() && !SyncPath(folder, true)) ++failures;
        lock.lock();
        failed_ += failures;
        --busy_;
    }
}

}  // namespace engine
