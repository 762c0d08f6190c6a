#pragma once
// The story's host for investigation command lines: the first line it takes
// puts the extension and its layers beside the story controller; each line
// goes to ParseCommand, and the story waits while the extension runs.
#include <string>

#include "game/story/ExtensionCommands.h"

class ADVManagerEx;

namespace investigation {

class InvestigationHost final : public story::IExtensionCommands {
public:
    bool Takes(std::string_view line) override;
    void Start(engine::GameObject* controller, const std::string& line) override;
    bool Running() override;
    std::string Label() override;
    std::shared_ptr<const story::ExtensionState> SaveState(engine::GameObject* controller) override;
    void LoadState(engine::GameObject* controller, std::shared_ptr<const story::ExtensionState> state) override;

    // The extension beside controller, made with its layers when missing.
    static ADVManagerEx* ExtensionOf(engine::GameObject* controller);

private:
    engine::Ref<ADVManagerEx> ex_;
};

}  // namespace investigation
