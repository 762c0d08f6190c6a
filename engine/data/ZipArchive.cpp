/*
 * Turns a zip, on disk or in memory, into a list of entry names and whole-entry reads through
 * libzip. OpenFile and OpenMemory both end in the private constructor, which takes over the open
 * handle and lists the names once. Read then finds an entry by name, limits its claimed size and
 * unpacks it. Read is const but works through the one libzip handle, which has no locking of its
 * own, so reads of one archive must not overlap.
 */
#include "engine/data/ZipArchive.h"

#include <zip.h>

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The text belongs to the error object, so it is copied out before zip_error_fini releases it.
std::string ErrorText(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(zip* archive, std::vector<uint8_t> bytes, std::string label, uint64_t archiveBytes)
    : archive_(archive), bytes_(std::move(bytes)), label_(std::move(label)), archiveBytes_(archiveBytes) {
    zip_int64_t n = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // A guessed encoding is also what the flags of 0 in Read mean, so a name listed here finds
        // its entry there.
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || !*name) continue;
        std::string s(name);
        if (s.back() == '/') continue;
        names_.push_back(std::move(s));
    }
}

ZipArchive::~ZipArchive() {
    // Discard frees the handle without writing anything. It runs before the members are destroyed,
    // so bytes_ still backs the source.
    if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path) {
    int err = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        Log::Error("asset archive " + path + ": cannot open: " + ErrorText(err));
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(z, {}, path, Files::Size(path).value_or(0)));
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, const std::string& label) {
    // libzip takes an empty buffer for a new, empty archive.
    if (bytes.size() < 22) {
        Log::Error("asset archive " + label + ": cannot open: " + ErrorText(ZIP_ER_NOZIP));
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // libzip reads the buffer in place; the archive object keeps it alive.
    zip_source_t* src = zip_source_buffer_create(bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0, &error);
    // A successful open hands src over to the archive; after a failed one it is still ours to
    // free.
    zip* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!z) {
        Log::Error("asset archive " + label + ": cannot open: " + zip_error_strerror(&error));
        if (src) zip_source_free(src);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    // Taken before the move below empties bytes. The move keeps the heap block, so the pointer
    // libzip holds stays valid.
    const uint64_t size = bytes.size();
    return std::unique_ptr<ZipArchive>(new ZipArchive(z, std::move(bytes), label, size));
}

// For an archive of 1000 bytes the size limit is 1000 * 1100 + 1100 = 1101100 bytes.
std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& entryName) const {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
        Log::Error("asset archive " + label_ + ": cannot read " + entryName + ": " + why);
        return std::nullopt;
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, entryName.c_str(), 0, &st) != 0) return fail(zip_strerror(archive_));
    if (!(st.valid & ZIP_STAT_SIZE)) return fail("unknown size");
    // The recorded size is the archive's word only: a damaged or hostile
    // header may claim gigabytes in a few hundred bytes.
    if (st.size > kMaxEntryBytes || st.size > archiveBytes_ * kMaxExpansion + kMaxExpansion)
        return fail("recorded size " + std::to_string(st.size) + " is beyond what a " + std::to_string(archiveBytes_) +
                    "-byte archive can hold");
    // Opened by the index just examined, so the size checks and the data concern the same entry.
    zip_file_t* f = zip_fopen_index(archive_, st.index, 0);
    if (!f) return fail(zip_strerror(archive_));
    const size_t size = static_cast<size_t>(st.size);
    std::vector<uint8_t> out;
    // Grown as data arrives, so a false size costs no more than the data.
    out.reserve(std::min<size_t>(size, kReadChunk));
    // Read to the end even when the size is reached: the CRC is checked there.
    for (;;) {
        const size_t done = out.size();
        // Once size bytes are in, a one-byte probe either meets the end or proves the entry too
        // long. With size 5 the requests are 5, then 1. It also keeps the request above zero for
        // an empty entry.
        const size_t want = done < size ? std::min(size - done, kReadChunk) : 1;
        out.resize(done + want);
        zip_int64_t n = zip_fread(f, out.data() + done, want);
        if (n < 0) {
            std::string why = zip_file_strerror(f);
            zip_fclose(f);
            return fail(why);
        }
        out.resize(done + static_cast<size_t>(n));
        if (n == 0) break;
        if (out.size() > size) {
            zip_fclose(f);
            return fail("entry is longer than its recorded size");
        }
    }
    // Closed ahead of both checks, so neither return leaks the handle.
    int rc = zip_fclose(f);
    if (out.size() != size) return fail("entry is shorter than its recorded size");
    if (rc != 0) return fail(ErrorText(rc));
    return out;
}

std::string ZipArchive::BareName(const std::string& entryName) { return Files::Stem(Files::FileName(entryName)); }

}  // namespace engine
