#pragma once
// The log's lines while it lives, for tests that check what the server logged.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace server_test {

class LogLines {
public:
    LogLines() {
        engine::Log::SetSink([this](engine::LogLevel, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogLines() { engine::Log::SetSink({}); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // How many lines hold the text.
    int Count(const std::string& part) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace server_test
