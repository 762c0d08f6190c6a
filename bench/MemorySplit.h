#pragma once
// Where a process's resident memory is: the heap (in use and free, in the
// heap proper or in pages mapped for big blocks), other anonymous pages
// (thread stacks, libraries' own mappings) and file-backed pages (the
// program, its libraries, fonts). For the benches' memory figures: a peak
// alone does not say what to cut.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/gfx/PictureCache.h"
#include "engine/gfx/PixelBuffers.h"

namespace bench {

struct MemorySplit {
    double rssMb = 0;
    double peakMb = 0;  // the process's peak so far
    double anonMb = 0;  // anonymous resident pages, the heap's among them
    double fileMb = 0;  // file-backed resident pages
    double heapUsedMb = 0;  // blocks handed out, big mapped ones included
    double heapFreeMb = 0;  // freed but kept by the allocator
    double heapMappedMb = 0;  // big blocks in pages of their own
    double picturesMb = 0;  // the picture cache's pixels (decodes ahead ended)
    double keptBuffersMb = 0;  // pixel buffers waiting for the next decode
};

namespace detail {

// Two fields of one read of the file, so that they describe the same moment
// (the decode workers change the pages between two reads).
inline void ProcFieldsMb(const char* path, const char* keyA, double& a, const char* keyB, double& b) {
    a = b = 0;
    std::FILE* f = std::fopen(path, "r");
    if (!f) return;
    char line[256];
    const size_t na = std::strlen(keyA), nb = std::strlen(keyB);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, keyA, na) == 0) a = static_cast<double>(std::atoll(line + na)) / 1024.0;
        if (std::strncmp(line, keyB, nb) == 0) b = static_cast<double>(std::atoll(line + nb)) / 1024.0;
    }
    std::fclose(f);
}

// The value in kB of `key` ("VmHWM:") in a /proc status-like file, as MB.
inline double ProcFieldMb(const char* path, const char* key) {
    double a = 0, b = 0;
    ProcFieldsMb(path, key, a, key, b);
    return a;
}

}  // namespace detail

inline MemorySplit TakeMemorySplit() {
    MemorySplit m;
    detail::ProcFieldsMb("/proc/self/smaps_rollup", "Rss:", m.rssMb, "Anonymous:", m.anonMb);
    m.fileMb = m.rssMb - m.anonMb;
    m.peakMb = detail::ProcFieldMb("/proc/self/status", "VmHWM:");
    const struct mallinfo2 mi = mallinfo2();
    constexpr double kMb = 1024.0 * 1024.0;
    m.heapUsedMb = static_cast<double>(mi.uordblks + mi.hblkhd) / kMb;
    m.heapFreeMb = static_cast<double>(mi.fordblks) / kMb;
    m.heapMappedMb = static_cast<double>(mi.hblkhd) / kMb;
    m.picturesMb = static_cast<double>(engine::PictureCache::HeldNow()) / kMb;
    m.keptBuffersMb = static_cast<double>(engine::PixelBuffers::KeptBytes()) / kMb;
    return m;
}

inline void PrintMemorySplit(std::FILE* out, const char* when, const MemorySplit& m) {
    std::fprintf(out,
                 "  memory %-28s rss %6.1f MB (peak %6.1f) = anonymous %6.1f + files %5.1f | heap in use %6.1f "
                 "(%5.1f in big mapped blocks; pictures %5.1f, buffers kept %4.1f), free but kept %5.1f\n",
                 when, m.rssMb, m.peakMb, m.anonMb, m.fileMb, m.heapUsedMb, m.heapMappedMb, m.picturesMb,
                 m.keptBuffersMb, m.heapFreeMb);
}

}  // namespace bench
