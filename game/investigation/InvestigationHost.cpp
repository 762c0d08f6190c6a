#include "game/investigation/InvestigationHost.h"

#include "game/investigation/ADVManagerEx.h"
#include "game/investigation/ADVTemplates.h"

namespace investigation {

bool InvestigationHost::Takes(const std::string& line) {
    return ScenarioParser::IsCommandFomatLine(line) &&
           ADVManagerEx::IsCommandName(ScenarioParser::GetCommandName(ScenarioParser::GetParseCommand(line)));
}

ADVManagerEx* InvestigationHost::ExtensionOf(engine::GameObject* controller) {
    if (!controller) return nullptr;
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

}  // namespace investigation
