#pragma once
// The page framework of the pad-driven screens as the settings pages use it:
// switching from one page to another and leaving the screen. The stand-in
// does neither; start-up binds the page framework's own (CommonUIScreenPages).
#include "engine/core/GameObject.h"
#include "game/core/services/Service.h"

class IScreenPages {
public:
    virtual ~IScreenPages() = default;
    // Shows `next` in place of the page `from`.
    virtual void ChangeUI(engine::GameObject* from, engine::GameObject* next) = 0;
    // Leaves the screen with nothing to confirm.
    virtual void LeaveScreen() = 0;
};

class NoScreenPages : public IScreenPages {
public:
    void ChangeUI(engine::GameObject*, engine::GameObject*) override {}
    void LeaveScreen() override {}
};

// Activates the next page and deactivates the calling one at once; leaving
// closes a settings scene opened over the story, and anything else stays.
class DirectScreenPages : public IScreenPages {
public:
    void ChangeUI(engine::GameObject* from, engine::GameObject* next) override;
    void LeaveScreen() override;
};

// Closes the settings scene opened over the story, if that is where it is;
// true when it did (the story underneath goes on).
bool CloseSettingsOverStory();

using ScreenPagesService = services::Service<IScreenPages, NoScreenPages>;
