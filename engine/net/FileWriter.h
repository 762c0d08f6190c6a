#pragma once
// Writes a download's body to its file on a thread of its own, so the
// network thread goes on reading the socket while the disk takes the bytes.
// Bytes are gathered into large blocks (few system calls); the writer starts
// disk writeback as it goes, so the closing sync has little left to wait for.
// At most kMaxQueued bytes wait in memory: past that, Append waits for the
// disk. A body that fits in one block is written by Finish without a thread.
//
// Append is called by one thread; Finish and the destructor by whichever
// thread owns the transfer at that moment, never while Append runs.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::net {

class FileWriter {
public:
    static constexpr size_t kBlockBytes = 1u << 20;
    static constexpr size_t kMaxQueued = 16u << 20;
    static constexpr uint64_t kWritebackStep = 4u << 20;

    // Takes the descriptor; offset: bytes already in the file before these.
    FileWriter(int fd, uint64_t offset);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // False once a write has failed (nothing more is taken).
    bool Append(const char* data, size_t size);
    // Writes what is left, syncs the file when asked and closes it; true when
    // every byte went to the file (and, with sync, to the disk). A second call
    // returns the first one's answer.
    bool Finish(bool sync);

private:
    void Run();
    // Writes one block; false on a failed write. Writer side only.
    bool WriteBlock(const std::vector<char>& block);
    void Push(std::vector<char> block);

    int fd_;
    uint64_t written_;  // writer side
    uint64_t writebackFrom_;
    std::vector<char> current_;  // Append side

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<char>> queue_;
    size_t queuedBytes_ = 0;
    bool closing_ = false;
    std::atomic<bool> failed_{false};
    std::thread thread_;

    bool finished_ = false;
    bool result_ = false;
};

}  // namespace engine::net
