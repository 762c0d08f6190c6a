#pragma once
// Shared by the download benchmarks: the best time of each named run, frame
// pacing, the curl program as the yardstick, and the closing summary.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

inline constexpr const char* kCurlRun = "curl command";

inline std::map<std::string, double>& BestSeconds() {
    static std::map<std::string, double> best;
    return best;
}

inline void Record(const std::string& name, double seconds) {
    auto& best = BestSeconds();
    auto it = best.find(name);
    if (it == best.end() || seconds < it->second) best[name] = seconds;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sleeps to the next frame's start when frames are paced (frameSeconds > 0).
inline void PaceFrame(std::chrono::steady_clock::time_point& next, double frameSeconds) {
    if (frameSeconds <= 0) return;
    next +=
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds));
    std::this_thread::sleep_until(next);
}

// The curl program, quiet, failing on HTTP errors and bypassing any proxy,
// with the given outputs and addresses; built before the timing starts.
class CurlCommand {
public:
    explicit CurlCommand(const std::vector<std::string>& outputsAndUrls)
        : args_{"curl", "-sS", "--fail", "--noproxy", "*"} {
        args_.insert(args_.end(), outputsAndUrls.begin(), outputsAndUrls.end());
        for (auto& a : args_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
    }
    CurlCommand(const CurlCommand&) = delete;
    CurlCommand& operator=(const CurlCommand&) = delete;

    // True when curl ran and exited with 0.
    bool Run() {
        pid_t pid = 0;
        int status = -1;
        return posix_spawnp(&pid, argv_[0], nullptr, nullptr, argv_.data(), environ) == 0 &&
               waitpid(pid, &status, 0) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    std::vector<std::string> args_;
    std::vector<char*> argv_;
};

// Each run's best time and rate, and how it compares with curl's.
inline void PrintBest(const std::string& what, double megabytes, int nameWidth) {
    const auto& best = BestSeconds();
    auto curl = best.find(kCurlRun);
    std::printf("\n%s, best of the runs:\n", what.c_str());
    for (const auto& [name, s] : best) {
        std::printf("  %-*s %8.1f ms  %7.1f MB/s", nameWidth, name.c_str(), s * 1000, megabytes / s);
        if (curl != best.end() && name != curl->first) std::printf("  %.2f times as long as curl", s / curl->second);
        std::printf("\n");
    }
}

}  // namespace bench
