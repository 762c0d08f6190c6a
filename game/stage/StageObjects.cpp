#include "game/stage/StageObjects.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/gfx/Shaders.h"
#include "engine/ui/WidgetTree.h"
#include "game/story/StoryPaths.h"

namespace stage {

namespace {

namespace ui = engine::ui;

const engine::Vector2 kFull{1920, 1080};
// Above the story and choice canvases; under the story canvas while one of
// its layers is open.
constexpr int kRenderOrder = 2, kUnderStory = -1;

// The backlog, the menu (and the settings it opens) and the controls help lie
// over the whole story: while one is open the icon and the eye-catch stay
// under them too. The menu stays in its host while the settings are open.
class UnderStoryLayers : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Canvas> canvas;
    std::vector<engine::Ref<engine::GameObject>> hosts;

protected:
    void LateUpdate() override {
        bool open = false;
        for (const auto& host : hosts)
            if (host)
                for (engine::RectTransform* child : host->transform()->children())
                    open = open || child->gameObject()->activeSelf();
        const int order = open ? kUnderStory : kRenderOrder;
        if (canvas && canvas->sortingOrder != order) canvas->sortingOrder = order;
    }
};

void KeepUnderStoryLayers(engine::GameObject* render, engine::RectTransform* story) {
    if (render->GetComponent<UnderStoryLayers>()) return;
    auto* keeper = render->AddComponent<UnderStoryLayers>();
    keeper->canvas = render->GetComponent<engine::Canvas>();
    for (const char* host : {story::paths::kBackLogHost, story::paths::kSystemMenuHost, story::paths::kHelpHost})
        if (engine::RectTransform* t = story->Find(host)) keeper->hosts.emplace_back(t->gameObject());
}

engine::GameObject* FindOrBuild(const ui::Node& node, engine::RectTransform* parent) {
    if (engine::RectTransform* t = parent->Find(node.name)) return t->gameObject();
    return ui::Build(node, parent);
}

ui::Node Holder(const std::string& name) { return {.name = name, .place = {ui::Anchor::Center, {0, 0}, kFull}}; }

// Above the story and choice canvases: the icon and the eye-catch cover the window too.
ui::Node RenderCanvas() {
    return {.name = "RenderCanvas",
            .parts = {ui::CanvasPart{.reference = kFull, .matchWidthOrHeight = 0.5f, .sortingOrder = kRenderOrder}},
            .children = {Holder("Icon"), Holder("Effect")}};
}

// Black over the stage pictures and characters, under the message window; takes no taps.
ui::Node Blackout() {
    return {.name = "antenImage",
            .place = {ui::Anchor::Center, {0, 0}, kFull},
            .image = ui::ImageSpec{.color = engine::Color::black(), .raycast = false},
            .group = ui::GroupSpec{.alpha = 0, .blocksRaycasts = false, .interactable = false},
            .active = false};
}

}  // namespace

bool StageObjects::Attach() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return false;
    engine::RectTransform* story = canvas->transform();
    engine::Scene* scene = canvas->scene();

    engine::GameObject* render = engine::GameObject::Find("RenderCanvas");
    if (!render && scene) render = ui::Build(RenderCanvas(), *scene);
    if (!render) return false;
    KeepUnderStoryLayers(render, story);
    iconParent = FindOrBuild(Holder("Icon"), render->transform());
    effectParent = FindOrBuild(Holder("Effect"), render->transform());

    engine::RectTransform* anten = story->Find("antenImage");
    if (!anten) {
        anten = ui::Build(Blackout(), story)->transform();
        anten->SetSiblingIndex(1);  // just above the camera layer
    }
    antenImageCanvasGroup = anten->gameObject()->GetComponent<engine::CanvasGroup>();

    if (!imageMaterial) {
        imageMaterial = std::make_shared<engine::Material>("imageMaterial", engine::Shaders::Default);
        imageMaterial->setColor(engine::Color::white());
    }
    return static_cast<bool>(antenImageCanvasGroup);
}

}  // namespace stage
