#pragma once
// Command lines of a command set above the story (the investigation mode).
// The tag chain offers every tag line to the bound host first; a line the
// host takes ends there: the story waits while the host runs, then goes on
// at the label the host reports, or at the next line.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/core/services/Service.h"

namespace story {

// What a host keeps of its own state at one point of play; a restore puts
// it back, so the host's conditions take the branches play took.
struct ExtensionState {
    virtual ~ExtensionState() = default;
};

class IExtensionCommands {
public:
    virtual ~IExtensionCommands() = default;
    // Whether the line is one of the host's commands.
    virtual bool Takes(std::string_view line) = 0;
    // Carries the line out beside the story controller's object.
    virtual void Start(engine::GameObject* controller, const std::string& line) = 0;
    virtual bool Running() = 0;
    // "*label", or "" for the next line.
    virtual std::string Label() = 0;
    // The host's state beside the controller now (null: it has none yet),
    // and back to such a state (null: as before its first line).
    virtual std::shared_ptr<const ExtensionState> SaveState(engine::GameObject* controller) = 0;
    virtual void LoadState(engine::GameObject* controller, std::shared_ptr<const ExtensionState> state) = 0;
};

// Without a host no line is taken.
class NoExtensionCommands final : public IExtensionCommands {
public:
    bool Takes(std::string_view) override { return false; }
    void Start(engine::GameObject*, const std::string&) override {}
    bool Running() override { return false; }
    std::string Label() override { return ""; }
    std::shared_ptr<const ExtensionState> SaveState(engine::GameObject*) override { return nullptr; }
    void LoadState(engine::GameObject*, std::shared_ptr<const ExtensionState>) override {}
};

using ExtensionCommandService = services::Service<IExtensionCommands, NoExtensionCommands>;

}  // namespace story
