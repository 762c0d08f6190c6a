#pragma once
// Engine-internal bookkeeping of objects: build scopes, lifecycle delivery,
// deferred destruction. Game code uses GameObject.h instead.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class ObjectRegistry {
public:
    // Lifecycle delivery with exceptions caught and logged.
    static void CallAwake(Component* c);
    static void CallEnable(Component* c);
    static void CallDisable(Component* c);
    static void CallDestroy(Component* c);

    // A component was attached: awake now, or after the open build scope.
    static void OnAttached(Component* c);
    static void BeginBuild();
    static void EndBuild();
    static bool InBuild();

    // Activation changes of an object subtree.
    static void ActivateTree(GameObject* go);
    static void DeactivateTree(GameObject* go);

    // Deferred destruction.
    static void RequestDestroy(Object* obj, float delaySeconds);
    static void DestroyNow(Object* obj);
    static void FlushDestroyed();
    static void DestroyTreeContents(GameObject* go);  // OnDisable/OnDestroy of a subtree

    // Per-frame calls over every live object in hierarchy order. The phases
    // take their behaviours from BehaviourList; CollectBehaviours walks the
    // whole tree for the same answer (inside builds and nested frames).
    static void CollectBehaviours(std::vector<Ref<Component>>& out);
    static void RunFixedUpdate();
    static void RunStartAndUpdate();
    static void RunLateUpdate();

    // Bumped by every change of objects that can change what a screen point
    // hits: transforms marked changed, activation, parents, components
    // enabled, disabled or marked for destruction. Plain writes to transform
    // fields do not count.
    static uint64_t ChangeVersion();
    static void NoteChange();

    static void Reset();
};

}  // namespace engine
