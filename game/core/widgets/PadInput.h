#pragma once
// Pad input as the pad screens read it: named buttons ("Circle" decides,
// "Cross" cancels) and the axes "Horizontal" and "Vertical", where a held
// direction button overrides the axis and the axis's own button going down
// turns a partial push into a whole step.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

struct PadDirection {
    // Raw axis, then "Dleft" -1 and "Dright" 1 (the later wins); on the frame
    // the axis button goes down a non-zero value becomes its sign.
    static float Horizontal(const std::string& axis = "Horizontal");
    // Raw axis, then "Dup" 1 and "Ddown" -1 (the later wins); as above.
    static float Vertical(const std::string& axis = "Vertical");
};

// The decide and cancel buttons of a screen. Keys stand in for them where a
// screen sets one (none by default).
class InputFunction : public engine::MonoBehaviour {
public:
    std::string decide = "Circle";
    std::string cancel = "Cross";
    engine::KeyCode decideKey = engine::KeyCode::None;
    engine::KeyCode cancelKey = engine::KeyCode::None;

    bool GetDecideButton() const;
    bool GetDecideButtonDown() const;
    bool GetCancelButton() const;
    bool GetCancelButtonDown() const;
};
