/*
 * Connects the story's command interface to the ADVManagerEx component on the story controller. A
 * line that passes Takes goes to Start, which finds or builds the extension and hands it the line;
 * Running and Label then read that same extension through ex_. SaveState and LoadState look on the
 * controller instead, so they work even when ex_ is not set.
 */
#include "game/investigation/InvestigationHost.h"

#include "engine/core/RectTransform.h"
#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVPlace.h"
#include "game/investigation/ADVTemplates.h"
#include "game/investigation/ExtensionSnapshot.h"

namespace investigation {

namespace {

// The extension and its canvas go; the next line makes them anew.
void Remove(ADVManagerEx& ex) {
    ex.SetEnableTouchLayer(false);
    ADVPlaceButton::SetCurrentPlace("");
    // The layer's parent is looked up before anything is destroyed; destroying that parent takes
    // the layer and its siblings along.
    engine::RectTransform* layer = ex.advImageLayer ? ex.advImageLayer->transform() : nullptr;
    if (layer && layer->parent()) engine::Destroy(layer->parent()->gameObject());
    engine::Destroy(&ex);
}

}  // namespace

bool InvestigationHost::Takes(std::string_view line) {
    // The bracket test comes first, so a line without brackets is never parsed for a command name.
    return ScenarioParser::IsCommandFomatLine(line) &&
           ADVManagerEx::IsCommandName(ScenarioParser::GetCommandName(ScenarioParser::GetParseCommand(line)));
}

ADVManagerEx* InvestigationHost::ExtensionOf(engine::GameObject* controller) {
    if (!controller) return nullptr;
    // An existing component is returned as it is, so the layers are built just once for each
    // extension.
    if (auto* ex = controller->GetComponent<ADVManagerEx>()) return ex;
    auto* ex = controller->AddComponent<ADVManagerEx>();
    BuildADVLayers(ex);
    return ex;
}

void InvestigationHost::Start(engine::GameObject* controller, const std::string& line) {
    ex_ = ExtensionOf(controller);
    if (ADVManagerEx* ex = ex_.get()) ex->ParseCommand(line);
}

bool InvestigationHost::Running() {
    ADVManagerEx* ex = ex_.get();
    return ex && ex->IsRunning;
}

std::string InvestigationHost::Label() {
    ADVManagerEx* ex = ex_.get();
    return ex ? ex->LabelJump() : "";
}

std::shared_ptr<const story::ExtensionState> InvestigationHost::SaveState(engine::GameObject* controller) {
    // Saving creates nothing: without an extension the state is null, which LoadState answers by
    // removing whatever extension exists then.
    ADVManagerEx* ex = controller ? controller->GetComponent<ADVManagerEx>() : nullptr;
    return ex ? std::make_shared<const ExtensionSnapshot>(ExtensionSnapshot::Of(*ex)) : nullptr;
}

void InvestigationHost::LoadState(engine::GameObject* controller, std::shared_ptr<const story::ExtensionState> state) {
    // The cast gives null both for a null state and for a state of another type, so both lead to
    // removal.
    const auto* snapshot = dynamic_cast<const ExtensionSnapshot*>(state.get());
    ADVManagerEx* ex = controller ? controller->GetComponent<ADVManagerEx>() : nullptr;
    if (!snapshot) {
        // Nothing of the extension before the point: nothing of it now.
        if (ex) Remove(*ex);
        ex_ = nullptr;
        return;
    }
    if (!ex) ex = ExtensionOf(controller);
    // ex_ is set again because the extension may be newly made; Running and Label would otherwise
    // not follow the restored one.
    ex_ = ex;
    snapshot->ApplyTo(*ex);
}

}  // namespace investigation
