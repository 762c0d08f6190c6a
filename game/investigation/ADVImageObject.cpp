/*
 * Puts scripted pictures under a parent object and takes them away again. Create builds the
 * widget, stores the arguments, then sets position, optional size and sprite. A picture with a
 * label gets its touch area later, from Update, because the area copies the picture's rect and
 * that may still be empty at creation. Delete recognises pictures among the parent's direct
 * children by name prefix and component, and drops the touch areas of labelled ones too.
 */
#include "game/investigation/ADVImageObject.h"

#include <vector>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVTouchArea.h"

ADVImageObject* ADVImageObject::Create(engine::GameObject* parent, engine::GameObject* parentTouch, float x, float y,
                                       float width, float height, const std::string& filename, const std::string& name,
                                       const std::string& labelName, OnClickSelection callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, GetObjectName(name));
    auto* picture = go ? go->GetComponent<ADVImageObject>() : nullptr;
    if (!picture) return nullptr;
    picture->Initialized(filename, name, labelName, parentTouch, std::move(callback));
    investigation::SetLocal(go, {x, y});
    // A size counts only when both values are given: 300 by 200 is set on the rect and
    // UpdateSprite gets false, while -1 by 200 sets nothing and UpdateSprite gets true.
    const bool sized = width != -1 && height != -1;
    if (sized) investigation::SetSize(go, {width, height});
    if (auto* atlas = go->GetComponent<SpriteAtlasManager>()) atlas->UpdateSprite(filename, !sized);
    return picture;
}

void ADVImageObject::Delete(engine::GameObject* parent, engine::GameObject* parentTouch,
                            const std::optional<std::string>& name) {
    if (!parent) return;
    // Collected first and destroyed after the loop, so the walk does not depend on what Destroy
    // does to the child list.
    std::vector<engine::GameObject*> doomed;
    for (engine::RectTransform* c : parent->transform()->children()) {
        engine::GameObject* go = c->gameObject();
        if (go->IsDestroyRequested() || !go->name.starts_with(NAME_PREFIX)) continue;
        if (name && go->name != GetObjectName(*name)) continue;
        auto* picture = go->GetComponent<ADVImageObject>();
        if (!picture) continue;
        if (!picture->labelName.empty()) ADVTouchArea::Delete(parentTouch, name);
        doomed.push_back(go);
    }
    for (engine::GameObject* go : doomed) engine::Destroy(go);
}

void ADVImageObject::UpdateObject(engine::GameObject* parent) {
    if (!parent) return;
    for (engine::RectTransform* c : parent->transform()->children())
        if (auto* picture = c->gameObject()->GetComponent<ADVImageObject>())
            picture->UpdateObject(ADVManagerEx::IsDebug());
}

void ADVImageObject::Initialized(const std::string& file, const std::string& name, const std::string& label,
                                 engine::GameObject* parent, OnClickSelection callback) {
    fileName = file;
    objName = name;
    labelName = label;
    parentTouchArea = parent;
    onClickSelection = std::move(callback);
    UpdateObject(ADVManagerEx::IsDebug());
}

void ADVImageObject::UpdateObject(bool isDebug) {
    investigation::SetDebugLabel(gameObject(), objName, labelName, isDebug);
}

void ADVImageObject::Update() {
    // The touch area is made once; isImageSet stops later frames from adding another. A picture
    // without a label leaves here each frame.
    if (isImageSet || labelName.empty()) return;
    const engine::Rect r = transform()->rect();
    // Still 0 by 0 means there is no size to copy yet. The flag stays false, so the next frame
    // tries again.
    if (r.width == 0 && r.height == 0) return;
    isImageSet = true;
    const engine::Vector2 at = transform()->anchoredPosition;
    ADVTouchArea::Create(parentTouchArea.get(), at.x, at.y, r.width, r.height, objName, labelName, onClickSelection);
    // The picture's area comes after the others: the arrow keys reach it too.
    investigation::LinkArrows(parentTouchArea.get());
}

void ADVImageObject::OnClick() {
    if (investigation::TakeTap(IsEnable, labelName, static_cast<bool>(onClickSelection))) onClickSelection(labelName);
}

namespace {
[[maybe_unused]] const bool kGate = engine::World::KeepStatics("ADVImageObject", ADVImageObject::IsEnable);
}  // namespace
