#pragma once
// The routines that animate a character's body on the stage: the appear
// routine and its motion (slide and fade, rise, squat), the vanish, the move
// and the shake. Each jumps to its end state on a finish request.
#include <array>
#include <optional>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"

namespace stage {

class StageDisplay;

enum class BustUpShowHideMoveType : int { Normal = 0, Rising = 1, SquatDown = 2 };
using Keyframes = std::array<float, 3>;  // one value per phase

// Draw order asked for by a tag: an absolute index, in front, behind.
struct BustUpLayering {
    bool islayer = false;
    int layer = 0;
    bool frontlayer = false, backlayer = false;
};

struct ShowArgs {
    int i = 0;
    float startposx = 0, endposx = 0, addposx = 0;
    float startposy = 0, endposy = 0, addposy = 0;
    float addalpha = 1;
    BustUpLayering layering;
    int face = -1, cheek = -1;  // -1: unchanged
    BustUpShowHideMoveType type = BustUpShowHideMoveType::Normal;
    Keyframes value{}, time{};  // Rising and SquatDown only
};

struct HideArgs {
    float posx = 0, addposx = 0, posy = 0, addposy = 0;
    float addalpha = 1;
    BustUpLayering layering;
    int face = -1, cheek = -1;
};

// Local position of a body in its layer, and its placement truncated to whole pixels with z 0.
engine::Vector3 BodyPosition(const engine::GameObject* body);
void PlaceBody(engine::GameObject* body, engine::Vector3 p);
// The body's group alpha (made when a body has none).
engine::CanvasGroup* GroupOf(engine::GameObject* body);
// Front, then back, then the absolute index; later ones win.
void SetBustUpLayer(engine::GameObject* body, const BustUpLayering& layering);

// Appear: composes character i transparent at the start, removes whoever
// stands at its end x one frame later, plays the motion and records the slot.
engine::Routine BustUpShow(StageDisplay* display, ShowArgs args);
engine::Routine BustUpMoveFunc(engine::Ref<engine::GameObject> obj, ShowArgs args);
// Fades the body out, drifting by the increments, then destroys it and its face.
engine::Routine BustUpHide(engine::Ref<engine::GameObject> obj, HideArgs args);
// Moves the body to (x, y) over time= (accel=-1 eases); without time= at once.
engine::Routine BustUpMove(std::string tmp, engine::Ref<engine::GameObject> obj, float x, float y);
// Shakes the body's "base": "ガクガク" or "ガクガク大", for time= (1000 frames without).
engine::Routine BustUpAction(std::string tmp, engine::Ref<engine::GameObject> obj, std::string action,
                             std::mt19937* random);

// time= and accel= of a move or shake line: the text between the first two
// "=" after the key, its first word without "]"; none when unreadable.
std::optional<float> MotionNumber(const std::string& line, const std::string& key);

}  // namespace stage
