#pragma once
// Scene preparation helpers: a font changer for whole object trees and the
// preload of character templates from the resource store.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/gfx/FontChain.h"
#include "engine/gfx/Sprite.h"

namespace engine {
class Image;
}

namespace tools {

// At start every text below its object, at any depth, takes its font; its
// own object's text is left as it is.
class EditorAutoChangeFont : public engine::MonoBehaviour {
public:
    const engine::FontChain* font = nullptr;

protected:
    void Start() override;
};

// Fields only: the scene lists what it keeps loaded.
class PreLoad : public engine::MonoBehaviour {
public:
    std::string resourcespath;
    std::vector<const engine::Template*> CachePrefab;
    std::vector<engine::Image*> CacheImage;
};

class PrefabManager : public engine::MonoBehaviour {
public:
    static constexpr size_t kSlots = 2000;
    static constexpr const char* kTemplateFolder = "Assets/Resources/chara";
    static constexpr const char* kResourceRoot = "Assets/Resources/";

    static std::vector<engine::GameObject*> objlist;

    std::vector<engine::SpritePtr> CacheImage;
    const engine::Template* body_prefab = nullptr;
    const engine::Template* face_prefab = nullptr;
    std::vector<const engine::Template*> CachePrefab;
    std::vector<std::string> fs;
    std::shared_ptr<engine::Resources::Request> resReq;

    // The resource a listed path names ("Assets/Resources/chara/body.prefab"
    // -> "chara/body"); nullopt for ".meta" files and paths without ".prefab".
    static std::optional<std::string> TemplateResourceName(const std::string& listedPath);

    // Lists the template folder below projectRoot and loads each template
    // in turn, one per finished load. Nothing in the program starts it.
    engine::Routine StartPreLoadData(std::string projectRoot);
    size_t loadedCount() const { return next_; }

private:
    size_t next_ = 0;
};

}  // namespace tools
