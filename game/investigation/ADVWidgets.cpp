/*
 * Holds the steps the investigation widgets have in common, from creation by template to tap,
 * debug text, placement and key navigation. A widget's Create starts with CreateWidget, and its
 * taps end in TakeTap, which works on the gate passed in by the widget's class. LinkArrows comes
 * last, once the controls of the layer are in place.
 */
#include "game/investigation/ADVWidgets.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/investigation/ADVPaths.h"
#include "game/investigation/ADVTemplates.h"

namespace investigation {

engine::GameObject* CreateWidget(const std::string& templateName, engine::GameObject* parent, const std::string& name) {
    // Must come before the lookup, since the templates are registered on demand.
    RegisterADVTemplates();
    const std::string path = kTemplatePrefix + templateName;
    const engine::Template* templ = engine::Resources::LoadTemplate(path);
    // A missing parent is treated like a missing template, so callers check the result for null in
    // both cases.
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
    // Matches are gathered first and destroyed afterwards, so the child list is not changed while
    // it is being walked.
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
    // A tap with no one to report to leaves the gate open, so it does not block the other widgets
    // of the class.
    if (!hasCallback) return false;
    gate = false;
    engine::Log::Info("OnClick:" + label);
    return true;
}

void SetDebugLabel(engine::GameObject* widget, const std::string& name, const std::string& label, bool isDebug) {
    // The true includes inactive children: the label starts inactive and would otherwise not be
    // found.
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
    // Depth is reset because anchoredPosition holds only x and y.
    t->localPosition.z = 0;
    t->MarkChanged();
}

void SetSize(engine::GameObject* go, engine::Vector2 size) {
    go->transform()->sizeDelta = size;
    go->transform()->MarkChanged();
}

void LinkArrows(engine::GameObject* touchLayer) {
    if (!touchLayer) return;
    // areas holds every control whose arrows are set; among holds only those that can be selected
    // now and may be a target.
    std::vector<engine::Selectable*> areas, among;
    for (engine::RectTransform* c : touchLayer->transform()->children())
        if (auto* s = c->gameObject()->GetComponent<engine::Selectable>()) {
            areas.push_back(s);
            if (FirstSelection::Selectable(c->gameObject())) among.push_back(s);
        }
    // The scene's buttons are siblings of the touch layer, hence the search from its parent. They
    // can be reached from an area, but their own arrows are not changed here.
    if (engine::RectTransform* canvas = touchLayer->transform()->parent())
        for (const char* name : {adv_paths::kMoveSelect, adv_paths::kItemListButton, adv_paths::kEquipButton})
            if (engine::RectTransform* t = canvas->Find(name); t && FirstSelection::Selectable(t->gameObject()))
                among.push_back(t->gameObject()->GetComponent<engine::Selectable>());
    for (engine::Selectable* s : areas) {
        // Explicit mode makes the four links below the only moves. They reflect the present
        // layout, so run this again after controls are added, moved or removed.
        s->navigation.mode = engine::Navigation::Mode::Explicit;
        s->navigation.selectOnLeft = s->FindSelectable({-1, 0}, among);
        s->navigation.selectOnRight = s->FindSelectable({1, 0}, among);
        s->navigation.selectOnUp = s->FindSelectable({0, 1}, among);
        s->navigation.selectOnDown = s->FindSelectable({0, -1}, among);
    }
}

SpriteAtlasManager* AddPicture(engine::GameObject* go) {
    MarkPictureSlot(go);
    return go->AddComponent<SpriteAtlasManager>();
}

}  // namespace investigation
