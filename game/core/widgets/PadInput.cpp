/*
 * Merges several input sources into one answer per query, read afresh from Input with no state
 * kept between calls.
 */
#include "game/core/widgets/PadInput.h"

using engine::Input;

namespace {

// On the press frame -0.3 becomes -1; on later frames of the same push -0.3 passes through. Zero
// stays zero, so a press without a direction makes no step.
float WholeStepOnPress(float value, const std::string& axis) {
    if (Input::GetButtonDown(axis) && value != 0) return value < 0 ? -1.0f : 1.0f;
    return value;
}

}  // namespace

float PadDirection::Horizontal(const std::string& axis) {
    float x = Input::GetAxisRaw(axis);
    if (Input::GetButton("Dleft")) x = -1;
    if (Input::GetButton("Dright")) x = 1;
    return WholeStepOnPress(x, axis);
}

float PadDirection::Vertical(const std::string& axis) {
    float y = Input::GetAxisRaw(axis);
    if (Input::GetButton("Dup")) y = 1;
    if (Input::GetButton("Ddown")) y = -1;
    return WholeStepOnPress(y, axis);
}

bool InputFunction::GetDecideButton() const {
    // The None test comes first, so an unset key is not looked up at all.
    return Input::GetButton(decide) || (decideKey != engine::KeyCode::None && Input::GetKey(decideKey));
}
bool InputFunction::GetDecideButtonDown() const {
    return Input::GetButtonDown(decide) || (decideKey != engine::KeyCode::None && Input::GetKeyDown(decideKey));
}
bool InputFunction::GetCancelButton() const {
    return Input::GetButton(cancel) || (cancelKey != engine::KeyCode::None && Input::GetKey(cancelKey));
}
bool InputFunction::GetCancelButtonDown() const {
    return Input::GetButtonDown(cancel) || (cancelKey != engine::KeyCode::None && Input::GetKeyDown(cancelKey));
}
