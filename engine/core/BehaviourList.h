#pragma once
// The behaviours that get the per-frame calls, kept as they are enabled,
// disabled and destroyed, so a frame does not walk the object tree to find
// them. The list is in hierarchy order (scenes, then depth first, then the
// object's components); after the order of objects changes it is rebuilt by
// one walk before the next phase.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class BehaviourList {
public:
    // OnEnable was delivered to c.
    static void Enabled(Component* c);
    // OnDisable was delivered; the entry is dropped at the next tidy-up.
    static void Disabled();
    // c is being freed.
    static void Forget(Component* c);
    // Objects were reordered, reparented or moved between scenes.
    static void HierarchyChanged();
    // Forgets every entry (world reset).
    static void Reset();

    // Which calls a phase makes. Behaviours whose class does nothing in
    // them (found on the first call) are left out; one not started yet is
    // always in a Start phase.
    enum class Step { Fixed, StartAndUpdate, Late, All };

    // The behaviours one phase calls, taken at its start: every awoken,
    // enabled, not destroyed behaviour on an active object of a loaded
    // scene, in hierarchy order. Entries freed while the phase runs read null.
    class Phase {
    public:
        explicit Phase(Step step = Step::All);
        ~Phase();
        Phase(const Phase&) = delete;
        Phase& operator=(const Phase&) = delete;
        size_t size() const { return walked_ ? refs_.size() : items_.size(); }
        Component* at(size_t i) const;

    private:
        friend class BehaviourList;
        std::vector<Component*> items_;
        std::vector<Ref<Component>> refs_;  // when the tree had to be walked
        bool walked_ = false;
    };

private:
    static void Rebuild();
    static void Compact();
    static bool Steps(const Component* c, Step step);
    static void Take(Phase& phase, Step step);
    static const std::vector<uint32_t>& StepSlotsOf(Step step);
};

}  // namespace engine
