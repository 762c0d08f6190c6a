#pragma once
// Plain-line logging. Lines go to stderr and to a small in-memory ring that
// tests read to check that a problem was reported.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(LogLevel level, const std::string& line);

    // Most recent lines, oldest first (at most 1000 are kept).
    static std::vector<std::string> Recent();
    // True when some kept line contains the text.
    static bool Contains(const std::string& text);
    static void ClearRecent();

    // Silences stderr (tests that expect many errors); the ring still fills.
    static void SetQuiet(bool quiet);
    // Extra sink called for every line, e.g. a test recorder. Empty to remove.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
};

}  // namespace engine
