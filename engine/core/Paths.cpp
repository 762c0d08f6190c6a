#include "engine/core/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"

namespace engine::Paths {
namespace {
std::string& DataOverride() {
    static std::string s;
    return s;
}
std::string& ResourcesOverride() {
    static std::string s;
    return s;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string PersistentDataPath() {
    std::string path = DataOverride();
    if (path.empty()) path = Env("VELQ_DATA_DIR");
    if (path.empty()) {
        std::string xdg = Env("XDG_DATA_HOME");
        if (!xdg.empty()) path = Files::Join(xdg, "velq");
    }
    if (path.empty()) {
        std::string home = Env("HOME");
        path = Files::Join(home.empty() ? "/tmp" : home, ".local/share/velq");
    }
    // Owner-only once per run, also when it already existed: an older or
    // copied folder may have been left open to others, and it holds the token.
    static std::string tightened;
    const bool missing = !Files::IsDirectory(path);
    if (missing) Files::CreateDirectories(path);
    if (missing || path != tightened) {
        Files::RestrictToOwner(path);
        tightened = path;
    }
    return path;
}

void SetPersistentDataPath(const std::string& path) { DataOverride() = path; }

std::string InstallPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string ResourcesPath() {
    if (!ResourcesOverride().empty()) return ResourcesOverride();
    std::string env = Env("VELQ_RESOURCES");
    if (!env.empty()) return env;
    return Files::Join(InstallPath(), "resources");
}

// The store named before and the one named now are listed afresh: either may
// have been made again in between.
void SetResourcesPath(const std::string& path) {
    FolderListings::ForgetTree(ResourcesPath());
    ResourcesOverride() = path;
    FolderListings::ForgetTree(ResourcesPath());
}

std::string MakeTempFolder(const std::string& prefix) {
    std::string base = std::filesystem::temp_directory_path().string();
    std::string templ = Files::Join(base, prefix + "XXXXXX");
    std::string buf = templ;
    char* made = ::mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

}  // namespace engine::Paths
