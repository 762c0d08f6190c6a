/*
 * Asks the enabled filters on one object, in component order, whether a screen point may hit it,
 * stopping at the first refusal.
 */
#include "engine/ui/RaycastFilter.h"

#include "engine/core/Component.h"

namespace engine {

bool PassesRaycastFilters(const GameObject* obj, Vector2 screenPoint) {
    for (auto& c : obj->Components()) {
        auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
        if (!filter || c->IsDestroyRequested() || !c->IsBehaviourEnabled()) continue;
        if (!filter->IsRaycastLocationValid(screenPoint)) return false;
    }
    return true;
}

}  // namespace engine
