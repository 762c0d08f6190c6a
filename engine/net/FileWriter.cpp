/*
 * Cuts appended bytes into blocks and passes them through a bounded queue to a writer thread,
 * started by the first full block. Append fills current_ without the lock, Push queues it and Run
 * writes the front block unlocked. One condition variable serves both waits: Push for room, Run
 * for work. Finish comes last: it hands over the remainder, joins the thread and closes the
 * descriptor.
 */
#include "engine/net/FileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine::net {

FileWriter::FileWriter(int fd, uint64_t offset) : fd_(fd), written_(offset), writebackFrom_(offset) {}

FileWriter::~FileWriter() { Finish(false); }

bool FileWriter::Append(const char* data, size_t size) {
    while (size > 0 && !failed_) {
        if (current_.capacity() == 0) current_.reserve(kBlockBytes);
        const size_t take = std::min(size, kBlockBytes - current_.size());
        current_.insert(current_.end(), data, data + take);
        data += take;
        size -= take;
        if (current_.size() == kBlockBytes) {
            Push(std::move(current_));
            current_ = {};
        }
    }
    return !failed_;
}

void FileWriter::Push(std::vector<char> block) {
    std::unique_lock lock(mutex_);
    // A block counts until its write ends, so with 16 MiB queued or being written the next 1 MiB
    // block waits. A failure also ends the wait, since nobody would drain the queue any more.
    changed_.wait(lock, [&] { return failed_ || queuedBytes_ + block.size() <= kMaxQueued; });
    if (failed_) return;
    queuedBytes_ += block.size();
    queue_.push_back(std::move(block));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.notify_all();
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        // Closing alone does not end the loop: blocks still queued are written first.
        if (queue_.empty()) return;
        std::vector<char> block = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const bool ok = WriteBlock(block);
        lock.lock();
        queuedBytes_ -= block.size();
        if (!ok) {
            failed_ = true;
            queue_.clear();
            queuedBytes_ = 0;
        }
        changed_.notify_all();
        if (!ok) return;
    }
}

bool FileWriter::WriteBlock(const std::vector<char>& block) {
    size_t done = 0;
    while (done < block.size()) {
        const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    written_ += block.size();
    // With offset 0, the fourth 1 MiB block brings the difference to 4 MiB; writeback of that
    // range starts and the next range begins there.
    if (written_ - writebackFrom_ >= kWritebackStep) {
        sync_file_range(fd_, static_cast<off_t>(writebackFrom_), static_cast<off_t>(written_ - writebackFrom_),
                        SYNC_FILE_RANGE_WRITE);
        writebackFrom_ = written_;
    }
    return true;
}

bool FileWriter::Finish(bool sync) {
    if (finished_) return result_;
    finished_ = true;
    bool ok = true;
    if (!current_.empty() && !failed_) {
        // Once a thread exists the remainder must go through it, behind the queued blocks, or
        // bytes would land out of order.
        if (thread_.joinable())
            Push(std::move(current_));
        else
            ok = WriteBlock(current_);
    }
    current_ = {};
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    ok = ok && !failed_;
    if (ok && sync) ok = ::fdatasync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    result_ = ok;
    return ok;
}

}  // namespace engine::net
