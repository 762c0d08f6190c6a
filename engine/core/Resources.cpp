/*
 * Resolves slash-separated paths to files under the resources root or to registered build
 * functions. Text and byte loads go through FindFile, which checks the path, has the folder tree
 * indexed and then tries extensions in order. LoadAsync only queues a request; Pump, run from the
 * frame loop, fills it in a later frame. The template map and the queue are process-wide and last
 * until Reset.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Files.h"
#include "engine/core/FolderListings.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::map<std::string, Template>& Templates() {
    static auto* t = new std::map<std::string, Template>();  // never freed: outlives every object
    return *t;
}

// The request is shared with the caller, so either side may let go first. The frame is the one
// LoadAsync was called in.
struct PendingRequest {
    std::shared_ptr<Resources::Request> request;
    std::string path;
    int frame;
};
std::vector<PendingRequest>& Pending() {
    static auto* p = new std::vector<PendingRequest>();  // never freed: outlives every object
    return *p;
}

// Only a whole ".." part is refused: "a/../b" fails, while "a..b" passes. An empty path fails too.
bool SafeRelative(const std::string& path) {
    // Paths come from scripts and tables: keep them inside the store.
    if (path.empty() || path[0] == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace

const std::vector<std::string>& Resources::TextExtensions() {
    static const std::vector<std::string> ext{".txt", ".json", ".csv", ".bytes", ".xml"};
    return ext;
}

std::optional<std::string> Resources::FindFile(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) {
        Log::Warning("resource path refused: " + path);
        return std::nullopt;
    }
    // The store is not written while the program runs: its listings answer.
    const std::string root = Paths::ResourcesPath();
    FolderListings::IndexTree(root);
    std::string base = Files::Join(root, path);
    // "Json/a" tries "Json/a.txt" before "Json/a.json", so list order decides between files of the
    // same name. A path that already has its extension matches last, as the bare base.
    for (const auto& e : extensions) {
        std::string p = base + e;
        if (Files::IsFile(p)) return p;
    }
    if (Files::IsFile(base)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = FindFile(path, TextExtensions());
    if (!file) return std::nullopt;
    return Files::ReadText(*file);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& path) {
    auto file = FindFile(path, TextExtensions());
    if (!file) return std::nullopt;
    return Files::ReadBytes(*file);
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllText(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!SafeRelative(folder)) return out;
    std::string root = Paths::ResourcesPath();
    std::string dir = Files::Join(root, folder);
    for (const auto& file : Files::ListRecursive(dir)) {
        std::string ext = Files::Extension(file);
        bool isText = false;
        for (const auto& e : TextExtensions()) isText = isText || e == ext;
        if (!isText) continue;
        auto text = Files::ReadText(file);
        if (!text) continue;
        // With root "res", "res/Json/a.txt" loses 4 characters to give "Json/a.txt", then its
        // extension, leaving "Json/a". A root ending in a slash has no separator left to skip.
        // Files that differ only in extension give the same key twice.
        std::string rel = file.substr(root.size() + (root.back() == '/' ? 0 : 1));
        rel = rel.substr(0, rel.size() - ext.size());
        out.emplace_back(rel, *text);
    }
    return out;
}

void Resources::RegisterTemplate(const std::string& path, std::function<GameObject*(RectTransform*)> build) {
    Templates()[path] = Template{path, std::move(build)};
}

// The pointer aims into a map node, so later registrations leave it valid and registering the same
// path again changes what it shows. Reset invalidates it.
const Template* Resources::LoadTemplate(const std::string& path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) return nullptr;
    return &it->second;
}

std::shared_ptr<Resources::Request> Resources::LoadAsync(const std::string& path) {
    auto r = std::make_shared<Request>();
    Pending().push_back({r, path, Time::frameCount});
    return r;
}

void Resources::Pump() {
    auto& pending = Pending();
    std::vector<PendingRequest> keep;
    // The queue is emptied before any request completes, so one queued meanwhile cannot disturb
    // this loop.
    auto now = std::move(pending);
    pending.clear();
    for (auto& p : now) {
        // A request made in frame 10 is kept while the count is 10 and served from frame 11 on.
        if (Time::frameCount <= p.frame) {
            keep.push_back(p);
            continue;
        }
        // A template wins over a file of the same path. The result is stored before SetDone, so
        // whoever sees the request done can read it.
        p.request->templ = LoadTemplate(p.path);
        if (!p.request->templ) p.request->text = LoadText(p.path);
        p.request->SetDone();
    }
    for (auto& k : keep) pending.push_back(k);
}

void Resources::Reset() {
    Templates().clear();
    Pending().clear();
}

}  // namespace engine
