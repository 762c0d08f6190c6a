#include "game/investigation/ADVWidgets.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/investigation/ADVTemplates.h"

namespace investigation {

engine::GameObject* CreateWidget(const std::string& templateName, engine::GameObject* parent, const std::string& name) {
    RegisterADVTemplates();
    const std::string path = kTemplatePrefix + templateName;
    const engine::Template* templ = engine::Resources::LoadTemplate(path);
    if (!templ || !parent) {
        engine::Log::Error("ADV: no template or parent for " + path);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*templ, parent->transform());
    if (go) go->name = name;
    return go;
}

void DestroyChildren(engine::GameObject* parent, const std::function<bool(const std::string&)>& match) {
    if (!parent) return;
    std::vector<engine::GameObject*> doomed;
    for (engine::RectTransform* c : parent->transform()->children())
        if (!c->gameObject()->IsDestroyRequested() && match(c->gameObject()->name)) doomed.push_back(c->gameObject());
    for (engine::GameObject* go : doomed) engine::Destroy(go);
}

bool TakeTap(bool& gate, const std::string& label, bool hasCallback) {
    if (!gate) {
        engine::Log::Info("OnClick in Disable:" + label);
        return false;
    }
    if (!hasCallback) return false;
    gate = false;
    engine::Log::Info("OnClick:" + label);
    return true;
}

void SetDebugLabel(engine::GameObject* widget, const std::string& name, const std::string& label, bool isDebug) {
    if (auto* text = widget->GetComponentInChildren<engine::Text>(true)) {
        text->text = name + "\n" + label;
        text->gameObject()->SetActive(isDebug);
    }
}

engine::Vector2 ReferenceSize(engine::GameObject* obj) {
    auto* scaler = obj ? obj->GetComponentInParent<engine::CanvasScaler>() : nullptr;
    return scaler ? scaler->referenceResolution : engine::Vector2{1920, 1080};
}

void SetLocal(engine::GameObject* go, engine::Vector2 position) {
    auto* t = go->transform();
    t->anchoredPosition = position;
    t->localPosition.z = 0;
    t->MarkChanged();
}

void SetSize(engine::GameObject* go, engine::Vector2 size) {
    go->transform()->sizeDelta = size;
    go->transform()->MarkChanged();
}

SpriteAtlasManager* AddPicture(engine::GameObject* go) {
    MarkPictureSlot(go);
    return go->AddComponent<SpriteAtlasManager>();
}

}  // namespace investigation
