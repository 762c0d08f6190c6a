#pragma once
// A read-only zip archive on libzip, opened from a file or from bytes in
// memory. Every failure (not a zip, truncated, bad entry CRC) is a logged
// error and an empty result, never an exception.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
public:
    // label names the archive in log lines.
    static std::unique_ptr<ZipArchive> OpenFile(const std::string& path);
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes, const std::string& label);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Full entry names in archive order; folder entries ("x/") left out.
    const std::vector<std::string>& EntryNames() const { return names_; }
    // The whole entry, checked against its size and CRC. A recorded size past
    // kMaxEntryBytes or kMaxExpansion times the archive's size is refused.
    static constexpr uint64_t kMaxEntryBytes = 1ull << 30;
    static constexpr uint64_t kMaxExpansion = 1100;  // deflate's best ratio is about 1032
    static constexpr size_t kReadChunk = 1 << 20;
    std::optional<std::vector<uint8_t>> Read(const std::string& entryName) const;
    const std::string& label() const { return label_; }

    // "a/b/bg001.png" -> "bg001": the name an asset is found by.
    static std::string BareName(const std::string& entryName);

private:
    ZipArchive(zip* archive, std::vector<uint8_t> bytes, std::string label, uint64_t archiveBytes);
    zip* archive_;
    std::vector<uint8_t> bytes_;  // backing store of a memory archive
    std::string label_;
    uint64_t archiveBytes_ = 0;
    std::vector<std::string> names_;
};

}  // namespace engine
