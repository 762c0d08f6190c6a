/*
 * Reads, writes, lists and moves files by string path, and reports disk failures through return
 * values. The writers all end in one WriteBytes overload, which fills a temporary file and renames
 * it over the target. Calls that change the tree tell FolderListings::Changed after the disk
 * operation, because Changed looks at the disk to learn the new state. Exists, IsDirectory and
 * IsFile ask those listings first and go to the disk when there is no answer.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FolderListings.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine::Files {

namespace {

// The whole file in one read, straight into the buffer the caller keeps.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff n = in.tellg();
    // tellg gives -1 when the stream cannot report a position, so the size is checked before it
    // becomes an unsigned buffer length.
    if (n < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    Buffer data(static_cast<size_t>(n), 0);
    // An empty file skips the read and comes back as an empty buffer, which callers can tell from
    // nullopt. A file that shrank since it was measured makes the read fail.
    if (n > 0 && !in.read(reinterpret_cast<char*>(data.data()), n)) return std::nullopt;
    return data;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) { return ReadWhole<std::vector<uint8_t>>(path); }

// A long script is not copied a second time.
std::optional<std::string> ReadText(const std::string& path) { return ReadWhole<std::string>(path); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::path target(path);
    // An error here is not looked at: if the folder is still missing, the open below fails and
    // reports it.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The process id keeps two processes apart and the counter keeps calls within one process
    // apart. In process 123 the first write of "a/b.png" goes to "a/b.png.tmp123_0". The name
    // stays in the target's folder, since rename cannot cross file systems.
    std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot write " + path);
        return false;
    }
    size_t done = 0;
    while (done < size) {
        // write may take fewer bytes than asked. With 10 bytes and a first result of 4, the next
        // call starts at offset 4 with 6 left. For size 0 the loop is skipped and an empty file is
        // put in place.
        ssize_t w = ::write(fd, data + done, size - done);
        if (w <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("write failed for " + path);
            return false;
        }
        done += static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("flush failed for " + path);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("rename failed for " + path);
        return false;
    }
    // Must follow the rename, or the listing would record what lay at the path before. It also
    // picks up parent folders created above.
    FolderListings::Changed(path);
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
    return WriteBytes(path, data.data(), data.size());
}

bool WriteText(const std::string& path, const std::string& text) {
    return WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool Exists(const std::string& path) {
    // An answer of Missing from the listings is final; nullopt alone leads to the disk.
    if (auto kind = FolderListings::Find(path)) return *kind != FolderListings::Kind::Missing;
    std::error_code ec;
    return fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
    if (auto kind = FolderListings::Find(path)) return *kind == FolderListings::Kind::Folder;
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const std::string& path) {
    if (auto kind = FolderListings::Find(path)) return *kind == FolderListings::Kind::File;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<uint64_t> Size(const std::string& path) {
    std::error_code ec;
    auto n = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(n);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    FolderListings::Changed(path);
    // create_directories returns false when the folder was already there, so success is judged by
    // whether a folder exists now.
    return fs::is_directory(path, ec);
}

bool Remove(const std::string& path) {
    std::error_code ec;
    // False also when nothing lay at path, so it does not by itself mean an error.
    const bool removed = fs::remove(path, ec);
    FolderListings::Changed(path);
    return removed;
}

bool RemoveAll(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    FolderListings::Changed(path);
    return !ec;
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    FolderListings::Changed(from);
    FolderListings::Changed(to);
    return !ec;
}

std::vector<std::string> List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // A failed step sets ec and ends the loop, so the names gathered until then are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ListRecursive(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // Links to folders are not descended into by default, while a link to a regular file counts as
    // a file.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool RestrictToOwner(const std::string& path) {
    // A folder needs the execute bit to be entered, hence 0700. A missing path gets 0600 and then
    // fails in chmod.
    mode_t mode = IsDirectory(path) ? 0700 : 0600;
    return ::chmod(path.c_str(), mode) == 0;
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    // Plain text joining: unlike the path operator /, an absolute b does not replace a, so "a" and
    // "/b" give "a//b".
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }
// Just the last extension is split off: "a.tar.gz" has the stem "a.tar" and the extension ".gz". A
// name like ".profile" is all stem.
std::string Stem(const std::string& path) { return fs::path(path).stem().string(); }
std::string Extension(const std::string& path) { return fs::path(path).extension().string(); }
std::string Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

}  // namespace engine::Files
