#pragma once
// The line jump, a development aid: reads a line number and reloads the
// story scene so that the script replays silently up to that line.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/services/ISoundService.h"

namespace story {

// A whole number of 1 or more, an optional sign and surrounding white space
// allowed; nothing for anything else (empty, fractions, trailing words,
// out of range).
std::optional<int> ParseLineNumber(const std::string& text);

// True when the build option or the setting turns the line jump on.
bool LineJumpEnabled();

class JumpToLine : public engine::MonoBehaviour {
public:
    std::shared_ptr<ISoundService> audiomanager;
    engine::Ref<engine::Text> message;  // where a refused number is explained

    // Reads the number first: a bad one is refused with a message and
    // nothing stops; a good one starts the jump.
    bool StartJumpToLine(const std::string& text);
    engine::Routine JumpToLineCoroutine(int line);

    // The widgets (input, button, message) of the story screen.
    static engine::ui::Node Tree();
    // Wires the built widgets.
    static void Bind(engine::GameObject* root);
};

}  // namespace story
