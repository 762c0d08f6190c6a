#pragma once
// Makes files that are already in place durable on a thread of its own, so
// that the frame never waits for the disk. Add a path once the file is
// stored; before writing the record that says the files are there, wait
// until Pending() is 0 and check failed(). The folders of the files are
// synced too, so that their names last as well.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace engine {

class BackgroundSync {
public:
    BackgroundSync() = default;
    // Finishes what is queued.
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    void Add(std::string path);
    // Files added and not yet synced (with their folder).
    size_t Pending() const;
    // Files or folders that could not be synced so far.
    int failed() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::set<std::string> folders_;  // of the files synced since the queue was last empty
    size_t busy_ = 0;  // taken off the queue, not yet done
    int failed_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
