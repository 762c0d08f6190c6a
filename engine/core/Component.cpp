/*
 * Connects component state to the lifecycle hooks and routine calls: set_enabled delivers hooks
 * through ObjectRegistry, and MonoBehaviour passes itself to RoutineScheduler as the owner of its
 * routines.
 */
#include "engine/core/Component.h"

#include "engine/core/BehaviourList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectRegistry.h"

namespace engine {

Component::~Component() {
    // Empties the list slot so no later phase reads a freed pointer.
    BehaviourList::Forget(this);
    ObjectRegistry::NoteChange();  // caches holding component pointers start again
}

RectTransform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // The switch is already stored, but no hook is due while the object is inactive or being
    // destroyed.
    if (!go || !go->activeInHierarchy() || IsDestroyRequested()) return;
    if (value) {
        // A behaviour first switched on late gets its Awake here, ahead of OnEnable.
        if (!awoken_) {
            if (ObjectRegistry::InBuild()) return;  // the build scope delivers it
            ObjectRegistry::CallAwake(this);
        }
        ObjectRegistry::CallEnable(this);
    } else {
        ObjectRegistry::CallDisable(this);
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

MonoBehaviour::~MonoBehaviour() { RoutineScheduler::StopAllOf(this); }

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    GameObject* go = gameObject();
    // Only the object's active state matters: a disabled behaviour, or one without an object, can
    // still start routines.
    if (go && !go->activeInHierarchy()) {
        Log::Error("StartCoroutine on inactive object \"" + go->name + "\" ignored");
        return Coroutine();
    }
    return RoutineScheduler::Start(std::move(routine), this);
}

void MonoBehaviour::StopCoroutine(const Coroutine& routine) {
    if (routine.State()) RoutineScheduler::Stop(routine.State());
}

void MonoBehaviour::StopAllCoroutines() { RoutineScheduler::StopAllOf(this); }

size_t MonoBehaviour::RunningCoroutineCount() const { return RoutineScheduler::CountOf(this); }

}  // namespace engine
