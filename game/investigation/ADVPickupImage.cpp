/*
 * Shows a picture window and lays its tap areas on a separate touch layer. Creation adds a backing
 * area at once, while the picture and close areas wait until the picture has a size, after which
 * key or pad selection is offered. Closing reports the label and then removes the window along
 * with the tap areas. Since window and areas live under different parents, each window keeps a
 * reference to its touch layer for that clean-up.
 */
#include "game/investigation/ADVPickupImage.h"

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVTouchArea.h"

namespace {

engine::Vector2 Size(const engine::RectTransform* t) {
    engine::Rect r = t->rect();
    return {r.width, r.height};
}

}  // namespace

ADVPickupImage* ADVPickupImage::Create(engine::GameObject* parent, engine::GameObject* parentTouch, float x, float y,
                                       const std::string& filename, const std::string& labelName,
                                       const std::string& labelCloseName, OnClickSelection callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, NAME_PREFIX);
    auto* window = go ? go->GetComponent<ADVPickupImage>() : nullptr;
    if (!window) return nullptr;
    window->Initialized(filename, NAME_PREFIX, labelName, labelCloseName, parentTouch, std::move(callback));
    investigation::SetLocal(go, {x, y});
    return window;
}

void ADVPickupImage::Delete(engine::GameObject* parent, engine::GameObject* parentTouch) {
    if (!parent) return;
    // Set once a window is found; from then on later siblings are taken whatever their name. With
    // children A, window, B, C, the last three are destroyed and A stays.
    bool deleting = false;
    // Objects are gathered first and destroyed after the loop, so the child list isn't altered
    // while it is being walked. The touch areas below are handled the same way.
    std::vector<engine::GameObject*> doomed;
    for (engine::RectTransform* c : parent->transform()->children()) {
        engine::GameObject* child = c->gameObject();
        if (child->IsDestroyRequested() || (child->name != NAME_PREFIX && !deleting)) continue;
        if (child->GetComponent<ADVPickupImage>()) {
            doomed.push_back(child);
            deleting = true;
        } else if (deleting) {
            doomed.push_back(child);
        }
    }
    for (engine::GameObject* go : doomed) engine::Destroy(go);
    // If no window was found, the touch layer is left alone, because its areas then belong to
    // something else on screen.
    if (!deleting || !parentTouch) return;
    std::vector<engine::GameObject*> areas;
    for (engine::RectTransform* c : parentTouch->transform()->children())
        if (c->gameObject()->GetComponent<ADVTouchArea>()) areas.push_back(c->gameObject());
    for (engine::GameObject* go : areas) engine::Destroy(go);
}

void ADVPickupImage::OfferSelection(engine::GameObject* touchLayer) {
    if (!touchLayer) return;
    // Looks up an area by the name it was created with, so the parts "Image" and "Close" must
    // match the suffixes used in Update. A missing or dying area gives null.
    auto area = [touchLayer](const char* part) -> engine::GameObject* {
        engine::RectTransform* t = touchLayer->transform()->Find(ADVTouchArea::GetObjectName(GetObjectName(part)));
        return t && !t->gameObject()->IsDestroyRequested() ? t->gameObject() : nullptr;
    };
    FirstSelection::On(touchLayer, {area("Image"), area("Close"), touchLayer});
    investigation::LinkArrows(touchLayer);
}

void ADVPickupImage::Initialized(const std::string& file, const std::string& name, const std::string& label,
                                 const std::string& labelClose, engine::GameObject* parent, OnClickSelection callback) {
    fileName = file;
    objName = name;
    labelName = label;
    labelCloseName = labelClose;
    parentTouchArea = parent;
    onClickSelection = std::move(callback);
    UpdateObject(ADVManagerEx::IsDebug());
    if (auto* picture = imagePickup.get()) picture->UpdateSprite(fileName, false);
    // Taps on the window outside its own areas are taken and do nothing.
    const engine::Vector2 at = transform()->anchoredPosition;
    const engine::Vector2 size = Size(transform());
    // This area comes before the picture and close areas, which Update adds to the same layer
    // later.
    ADVTouchArea::Create(parent, at.x, at.y, size.x, size.y, objName + "Back", labelName, nullptr);
}

void ADVPickupImage::UpdateObject(bool isDebug) {
    investigation::SetDebugLabel(gameObject(), objName, labelName, isDebug);
}

// Until this has stored the picture's transform, Update returns early and no picture or close area
// is made.
void ADVPickupImage::Start() {
    if (imagePickup) rectTransformImage = imagePickup->transform();
}

void ADVPickupImage::Update() {
    engine::RectTransform* picture = rectTransformImage.get();
    if (isImageSet || !picture) return;
    const engine::Vector2 size = Size(picture);
    // A size of 0 by 0 means the picture isn't laid out yet, so the work is tried again on the
    // next frame. isImageSet is set after this test and makes the rest run once.
    if (size.x == 0 && size.y == 0) return;
    isImageSet = true;
    engine::GameObject* touch = parentTouchArea.get();
    // A window without a label gets no picture area, so a tap there falls to the backing area.
    if (!labelName.empty()) {
        const engine::Vector2 at = picture->anchoredPosition;
        ADVTouchArea::Create(touch, at.x, at.y, size.x, size.y, objName + "Image", labelName, onClickSelection);
    }
    if (engine::GameObject* close = buttonClose.get()) {
        const engine::Vector2 at = close->transform()->anchoredPosition;
        const engine::Vector2 closeSize = Size(close->transform());
        // The area sits on another layer and could outlast the window, so its callback holds a
        // reference that it tests instead of a bare this.
        engine::Ref<ADVPickupImage> self(this);
        ADVTouchArea::Create(touch, at.x, at.y, closeSize.x, closeSize.y, objName + "Close", labelCloseName,
                             [self](const std::string& label) {
            if (auto* w = self.get()) w->OnClickClose(label);
        });
    }
    // The window's areas come a frame after it: they take the selection then.
    OfferSelection(touch);
}

void ADVPickupImage::OnClickClose(const std::string& label) {
    // While the gate is closed the tap is logged and the window stays open.
    if (!IsEnable) {
        engine::Log::Info("OnClick in Disable:" + label);
        return;
    }
    // The label is reported before Delete, which destroys this window and the tapped area. Delete
    // runs even when TakeTap refuses, so a window without a callback can still be closed.
    if (investigation::TakeTap(IsEnable, label, static_cast<bool>(onClickSelection))) onClickSelection(label);
    Delete(transform()->parent() ? transform()->parent()->gameObject() : nullptr, parentTouchArea.get());
}

namespace {
// Registers the shared gate with World at static initialisation; the constant itself is never
// read.
[[maybe_unused]] const bool kGate = engine::World::KeepStatics("ADVPickupImage", ADVPickupImage::IsEnable);
}  // namespace
