#pragma once
// Lets a component turn down hits on its object's graphic at some points,
// so taps there go on to whatever lies beneath (a dark overlay with a
// see-through hole, a round button in a square picture).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // False when a hit at this screen point should miss the object.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

// True unless an enabled filter on obj itself turns the point down.
bool PassesRaycastFilters(const GameObject* obj, Vector2 screenPoint);

}  // namespace engine
