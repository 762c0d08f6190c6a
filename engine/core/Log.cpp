/*
 * Sends each log line to stderr, to a ring of the latest 1000 lines and to an optional sink. Info,
 * Warning and Error all funnel into Write. One mutex guards the ring, the quiet flag and the sink;
 * the helpers that return them take no lock, so it must be held before they are touched.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {
// The fake server runs on its own thread in tests and may log too.
std::mutex& Mutex() {
    static auto* m = new std::mutex();
    return *m;
}
std::deque<std::string>& Ring() {
    static auto* r = new std::deque<std::string>();
    return *r;
}
bool& Quiet() {
    static bool q = false;
    return q;
}
std::function<void(LogLevel, const std::string&)>& Sink() {
    static auto* s = new std::function<void(LogLevel, const std::string&)>();  // never freed: outlives every object
    return *s;
}
constexpr size_t kRingSize = 1000;
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, const std::string& line) {
    // Copied under the lock but called after its release: std::mutex is not recursive, so a sink
    // that calls back into Log, say Recent, would otherwise deadlock.
    std::function<void(LogLevel, const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        // The ring stores the tag with the text, so Contains("error: ") can match it; the sink
        // gets the bare line and the level instead.
        Ring().push_back(tag + line);
        if (Ring().size() > kRingSize) Ring().pop_front();
        if (!Quiet()) std::fprintf(stderr, "%s%s\n", tag, line.c_str());
        sink = Sink();
    }
    if (sink) sink(level, line);
}

std::vector<std::string> Log::Recent() {
    std::lock_guard<std::mutex> lock(Mutex());
    return {Ring().begin(), Ring().end()};
}

bool Log::Contains(const std::string& text) {
    std::lock_guard<std::mutex> lock(Mutex());
    for (const auto& l : Ring())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::ClearRecent() {
    std::lock_guard<std::mutex> lock(Mutex());
    Ring().clear();
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(Mutex());
    Quiet() = quiet;
}

void Log::SetSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(Mutex());
    Sink() = std::move(sink);
}

}  // namespace engine
