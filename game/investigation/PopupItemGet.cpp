/*
 * Builds the obtained-item pop-up from its template, makes its hint blink and reports one tap.
 * Popup creates the object and fills it at once; Start picks up the hint's colour, which Update
 * then uses in each frame. OnClick ends it by running the callback and then destroying the object.
 */
#include "game/investigation/PopupItemGet.h"

#include <cmath>

#include "engine/ui/Selectable.h"
#include "game/core/SystemTextManager.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/investigation/ADVWidgets.h"

PopupItemGet* PopupItemGet::Popup(engine::GameObject* parent, const std::string& name, const std::string& image,
                                  std::function<void()> callback) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, kTemplate);
    auto* popup = go ? go->GetComponent<PopupItemGet>() : nullptr;
    if (popup) popup->Initialized(name, image, std::move(callback));
    return popup;
}

void PopupItemGet::Initialized(const std::string& name, const std::string& image, std::function<void()> c) {
    callback = std::move(c);
    SetImageFileName(image);
    if (textItemName) textItemName->text = name;
    // The whole pop-up is its tap area: keys and the pad confirm on it.
    FirstSelection::On(gameObject(), {GetComponent<engine::Button>()});
}

void PopupItemGet::SetImageFileName(const std::string& filename) {
    if (imageItem) imageItem->UpdateSprite(filename, false);
}

void PopupItemGet::Start() {
    // Update replaces just the alpha, so the hint's own red, green and blue are kept here.
    if (textTapScreen) color = textTapScreen->color;
    SystemTextManager::SetText(textDescription.get(), SystemTextManager::systemTextJson.adv.itemgetDesc);
}

void PopupItemGet::Update() {
    // The alpha is sin(radius) + 1, between 0 and 2. With the default step the first frame has
    // radius 10, sine about -0.54 and alpha about 0.46.
    radius += blinkSpeed;
    if (textTapScreen) textTapScreen->color = {color.r, color.g, color.b, std::sin(radius) + 1};
}

void PopupItemGet::OnClick() {
    // One answer: a second tap in the frame the pop-up goes does nothing.
    if (closed_) return;
    // Set before the callback, so a callback that leads back here cannot report twice.
    closed_ = true;
    if (callback) callback();
    engine::Destroy(gameObject());
}

std::string PopupItemGet::GetItemFileName(int) { return "p22_icon_+"; }
std::string PopupItemGet::GetItemName(int) { return "何かのボタン"; }
