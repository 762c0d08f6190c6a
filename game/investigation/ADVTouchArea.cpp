/*
 * Puts invisible tap areas over a stage and passes a tap on one to its callback. Create
 * instantiates the template and Initialized stores label and callback; OnClick then goes through
 * TakeTap. The gate IsEnable is shared by all areas, so one taken tap shuts out the others until
 * it is set to true again.
 */
#include "game/investigation/ADVTouchArea.h"

#include "engine/app/World.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVPaths.h"

ADVTouchArea* ADVTouchArea::Create(engine::GameObject* parent, float x, float y, float width, float height,
                                   const std::string& name, const std::string& labelName, OnClickSelection callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, GetObjectName(name));
    auto* area = go ? go->GetComponent<ADVTouchArea>() : nullptr;
    if (!area) return nullptr;
    // Needs the object's final name, which CreateWidget has already set, because the debug text is
    // cut from it.
    area->Initialized(labelName, std::move(callback));
    investigation::SetLocal(go, {x, y});
    investigation::SetSize(go, {width, height});
    return area;
}

void ADVTouchArea::Delete(engine::GameObject* parent, const std::optional<std::string>& name) {
    // Without a name each prefixed child goes; with "door" only "ADVTouchArea_door" does, not
    // "ADVTouchArea_door2".
    investigation::DestroyChildren(parent, [&](const std::string& n) {
        return n.starts_with(NAME_PREFIX) && (!name || n == GetObjectName(*name));
    });
}

void ADVTouchArea::UpdateObject(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::RectTransform* c : parent->transform()->children())
        if (c->gameObject()->name.starts_with(NAME_PREFIX))
            if (auto* area = c->gameObject()->GetComponent<ADVTouchArea>()) area->UpdateObject(ADVManagerEx::IsDebug());
}

void ADVTouchArea::Initialized(const std::string& label, OnClickSelection callback) {
    labelName = label;
    onClickSelection = std::move(callback);
    UpdateObject(ADVManagerEx::IsDebug());
}

void ADVTouchArea::UpdateObject(bool isDebug) {
    const std::string& objName = gameObject()->name;
    const size_t prefix = std::string_view(NAME_PREFIX).size();
    // "ADVTouchArea_door" is shown as "door"; a name no longer than the prefix becomes "?".
    const std::string shown = objName.size() > prefix ? objName.substr(prefix) : "?";
    investigation::SetDebugLabel(gameObject(), shown, labelName, isDebug);
    if (auto* image = GetComponent<engine::Image>(); image && !isDebug) image->color = engine::Color{0, 0, 0, 0};
}

void ADVTouchArea::OnClick() {
    // The gate is already closed when the callback runs, so the callback may open it again.
    if (investigation::TakeTap(IsEnable, labelName, static_cast<bool>(onClickSelection))) onClickSelection(labelName);
}

namespace {
// The constant exists only so that the call runs during static initialisation.
[[maybe_unused]] const bool kGate = engine::World::KeepStatics("ADVTouchArea", ADVTouchArea::IsEnable);
}  // namespace
