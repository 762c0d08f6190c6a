#pragma once
// Shared set-up of the fuzz targets: a private data folder and a quiet log,
// so that a run leaves nothing behind in the user's folders.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace fuzz {

// The folder made once per process for everything a target writes.
inline const std::string& Folder() {
    static const std::string folder = [] {
        engine::Log::SetQuiet(true);
        std::string f = engine::Paths::MakeTempFolder("velq_fuzz");
        engine::Paths::SetPersistentDataPath(f + "/data");
        engine::Paths::SetResourcesPath(f + "/resources");
        return f;
    }();
    // Registered after the name exists, so it runs before the name is destroyed.
    static const bool removedAtExit = std::atexit([] { engine::Files::RemoveAll(Folder()); }) == 0;
    (void)removedAtExit;
    return folder;
}

inline std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) { return std::vector<uint8_t>(data, data + size); }

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Splits the input at each line "----" (the seed files use it to hold
// several texts in one input).
inline std::vector<std::string> Parts(const std::string& input, size_t count) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < count) {
        size_t at = input.find("\n----\n", start);
        if (at == std::string::npos) break;
        parts.push_back(input.substr(start, at - start));
        start = at + 6;
    }
    parts.push_back(input.substr(start));
    parts.resize(count);
    return parts;
}

// For LLVMFuzzerInitialize: runs the target under the plain schedule rather
// than the entropic one, whose bookkeeping grows with the code an input
// touches and costs more than the input itself in targets that run much of
// the game. Flags given on the command line still win (they come later).
inline void UsePlainSchedule(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char flag[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), flag);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

}  // namespace fuzz
