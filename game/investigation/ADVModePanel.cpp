/*
 * Builds the panel for the search or detective mode, colours and labels it, and can show a start
 * banner beside it. The panel's object is named after its type at creation, and that name is how a
 * later delete finds it among the parent's children. The banner is a separate object under the
 * same parent, and deleting the panel doesn't touch it.
 */
#include "game/investigation/ADVModePanel.h"

#include "engine/core/RectTransform.h"
#include "game/core/SystemTextManager.h"
#include "game/investigation/ADVWidgets.h"

namespace {
const SystemTextManager::SystemTextItem_ADV& Texts() { return SystemTextManager::systemTextJson.adv; }
}  // namespace

ADVModePanel* ADVModePanel::Create(engine::GameObject* parent, Type type, bool withBanner) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, GetObjectName(type));
    auto* panel = go ? go->GetComponent<ADVModePanel>() : nullptr;
    if (!panel) return nullptr;
    panel->SetMode(type);
    if (withBanner) panel->ShowModeStart(parent);
    return panel;
}

void ADVModePanel::DeletePanel(engine::GameObject* parent, Type type) {
    if (!parent) return;
    const std::string name = GetObjectName(type);
    // Children already marked for destruction are skipped, so a panel made anew under the same
    // name is found instead of the old one. One match is destroyed, and the return leaves the loop
    // right after it.
    for (engine::RectTransform* c : parent->transform()->children())
        if (!c->gameObject()->IsDestroyRequested() && c->gameObject()->name == name) {
            engine::Destroy(c->gameObject());
            return;
        }
}

void ADVModePanel::SetMode(Type t) {
    // The type has to be stored first: the lines below read it, and so does ShowModeStart when it
    // picks the banner text.
    type = t;
    const bool detective = type == Type::Detective;
    if (imageFooter) imageFooter->color = detective ? colorDetective : colorSearch;
    SystemTextManager::SetText(textMode.get(), detective ? Texts().modeDetective : Texts().modeSearch);
}

void ADVModePanel::ShowModeStart(engine::GameObject* parent) {
    const bool detective = type == Type::Detective;
    ADVModeStart::Create(parent, SystemTextManager::GetSystemTextAutoLanguageSelect(
                                     detective ? Texts().modeDetectiveStart : Texts().modeSearchStart));
}

ADVModeStart* ADVModeStart::Create(engine::GameObject* parent, const std::string& message) {
    engine::GameObject* go = investigation::CreateWidget(kTemplate, parent, kTemplate);
    auto* banner = go ? go->GetComponent<ADVModeStart>() : nullptr;
    if (banner && banner->textMessage) banner->textMessage->text = message;
    return banner;
}
