#pragma once
// The eye-catch: a short animation of particles with a sound; the story
// takes no input while it plays.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace stage {

// Paths of the eye-catch template and its particle in the resource store.
inline constexpr const char* kAiCatchTemplate = "Prefab/ADV/AiCatch";
inline constexpr const char* kAiCatchParticleTemplate = "Prefab/ADV/AiCatchParticle";
inline constexpr const char* kAiCatchParticlePicture = "ui/adv/aicatch_particle";  // in the built-in store
inline constexpr const char* kAiCatchSound = "SE_No_74";
inline constexpr int kAiCatchSoundChannel = 7;
// The copy removes itself in its 112th frame; the input comes back by this
// many frames even when the copy never goes (its object switched off).
inline constexpr int kAiCatchFrameLimit = 180;

// Drops particles on a fixed schedule, then removes its own object.
class AiCatch : public engine::MonoBehaviour {
public:
    const engine::Template* particleObj = nullptr;
    engine::Ref<engine::GameObject> targetLayer;
    int framecount = 0;

protected:
    void Update() override;

private:
    void Particle(float x, float y, bool half);
};

// Registers the stand-in templates unless the store already has them.
void RegisterAiCatchTemplates();

}  // namespace stage
