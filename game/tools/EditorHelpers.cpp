/*
 * Sets one font on the texts below an object, and loads the character templates one after another
 * into a fixed row of slots. The preload first lists the folder into fs, then turns each path into
 * a resource name, skipping those without one, and waits for each load before asking for the next.
 */
#include "game/tools/EditorHelpers.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/LayoutHelpers.h"

namespace tools {

std::vector<engine::GameObject*> PrefabManager::objlist;

void EditorAutoChangeFont::Start() {
    for (engine::GameObject* child : GetAllChildren::GetAll(gameObject()))
        if (auto* text = child->GetComponent<engine::Text>()) text->font = font;
}

std::optional<std::string> PrefabManager::TemplateResourceName(const std::string& listedPath) {
    std::string path = listedPath;
    if (auto at = path.find(kResourceRoot); at != std::string::npos) path.erase(at, std::string(kResourceRoot).size());
    // Checked first because "body.prefab.meta" also contains ".prefab" and would otherwise pass as
    // a template.
    if (engine::Files::Extension(path) == ".meta") return std::nullopt;
    const std::string suffix = ".prefab";
    const size_t at = path.find(suffix);
    if (at == std::string::npos) return std::nullopt;
    path.erase(at, suffix.size());
    return path;
}

engine::Routine PrefabManager::StartPreLoadData(std::string projectRoot) {
    fs.clear();
    const std::string root = projectRoot.empty() || projectRoot.back() == '/' ? projectRoot : projectRoot + "/";
    for (const std::string& path : engine::Files::ListRecursive(root + kTemplateFolder))
        fs.push_back(path.rfind(root, 0) == 0 ? path.substr(root.size()) : path);
    co_await engine::NextFrame{};
    // Every slot starts null, so those from loadedCount() on stay null.
    CachePrefab.assign(kSlots, nullptr);
    next_ = 0;
    for (const std::string& path : fs) {
        const auto name = TemplateResourceName(path);
        if (!name) continue;
        // Tested before the load, so next_ never indexes past the last slot; exactly 2000
        // templates end without the warning.
        if (next_ == kSlots) {
            engine::Log::Warning("prefab preload: more than 2000 templates; the rest are not loaded");
            co_return;
        }
        resReq = engine::Resources::LoadAsync(*name);
        while (!resReq->isDone) co_await engine::NextFrame{};
        CachePrefab[next_++] = resReq->templ;
    }
}

}  // namespace tools
