#pragma once
// Command lines of a command set above the story (the investigation mode).
// The tag chain offers every tag line to the bound host first; a line the
// host takes ends there: the story waits while the host runs, then goes on
// at the label the host reports, or at the next line.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/services/Service.h"

namespace story {

class IExtensionCommands {
public:
    virtual ~IExtensionCommands() = default;
    // Whether the line is one of the host's commands.
    virtual bool Takes(const std::string& line) = 0;
    // Carries the line out beside the story controller's object.
    virtual void Start(engine::GameObject* controller, const std::string& line) = 0;
    virtual bool Running() = 0;
    // "*label", or "" for the next line.
    virtual std::string Label() = 0;
};

// Without a host no line is taken.
class NoExtensionCommands final : public IExtensionCommands {
public:
    bool Takes(const std::string&) override { return false; }
    void Start(engine::GameObject*, const std::string&) override {}
    bool Running() override { return false; }
    std::string Label() override { return ""; }
};

using ExtensionCommandService = services::Service<IExtensionCommands, NoExtensionCommands>;

}  // namespace story
