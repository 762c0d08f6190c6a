#include "tests/app/tour/ScreenChecks.h"

#include <functional>

#include "engine/app/HeadlessDriver.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/core/widgets/PictureSlot.h"

namespace tour {

namespace {

void ForEachObject(const std::function<void(engine::GameObject*)>& fn) {
    for (engine::Scene* scene : engine::SceneManager::AllScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (root->IsDestroyRequested()) continue;
            root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
                engine::GameObject* go = t->gameObject();
                if (go->activeInHierarchy()) fn(go);
            });
        }
}

bool Within(const engine::GameObject* go, const engine::GameObject* ancestor) {
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width) &&
           p.y < static_cast<float>(engine::Screen::height);
}

}  // namespace

std::string PathOf(const engine::GameObject* go) {
    std::string path;
    for (const engine::RectTransform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

std::vector<std::string> EmptyPictureSlots() {
    std::vector<std::string> out;
    ForEachObject([&](engine::GameObject* go) {
        if (!go->GetComponent<PictureSlot>()) return;
        if (auto* image = go->GetComponent<engine::Image>())
            if (image->enabled() && image->color.a > 0 && !image->activeSprite()) out.push_back(PathOf(go));
        if (auto* raw = go->GetComponent<engine::RawImage>())
            if (raw->enabled() && raw->color.a > 0 && !raw->texture) out.push_back(PathOf(go));
    });
    return out;
}

std::vector<std::string> CoveredButtons(const engine::GameObject* within) {
    std::vector<std::string> out;
    ForEachObject([&](engine::GameObject* go) {
        if (within && !Within(go, within)) return;
        auto* button = go->GetComponent<engine::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) return;
        const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
        if (!OnScreen(centre) || !engine::PassesMasks(go, centre)) return;
        const auto hits = engine::EventSystem::RaycastAll(centre);
        if (hits.empty())
            out.push_back(PathOf(go) + ": nothing takes a tap at its centre");
        else if (!Within(hits.front().gameObject, go))
            out.push_back(PathOf(go) + ": under " + PathOf(hits.front().gameObject));
    });
    return out;
}

std::vector<std::string> ButtonsAboveLayer(const engine::GameObject* layer) {
    std::vector<std::string> out;
    if (!layer) return out;
    engine::Vector2 corners[4];
    layer->transform()->GetWorldCorners(corners);
    auto inside = [&](engine::Vector2 p) {
        return p.x >= corners[0].x && p.x <= corners[2].x && p.y >= corners[0].y && p.y <= corners[2].y;
    };
    ForEachObject([&](engine::GameObject* go) {
        if (Within(go, layer)) return;
        auto* button = go->GetComponent<engine::Button>();
        if (!button || !button->enabled() || !button->IsInteractable()) return;
        const engine::Vector2 centre = engine::HeadlessDriver::CentreOf(go);
        if (!OnScreen(centre) || !inside(centre) || !engine::PassesMasks(go, centre)) return;
        const auto hits = engine::EventSystem::RaycastAll(centre);
        if (!hits.empty() && Within(hits.front().gameObject, go))
            out.push_back(PathOf(go) + ": above " + PathOf(layer));
    });
    return out;
}

}  // namespace tour
