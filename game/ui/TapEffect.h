#pragma once
// A small animated effect at every tap and along a dragging finger, from a
// pool of ten effects reused in turn, for the whole process.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One pooled effect: plays its child "particle"'s sprite animation once.
class TapEffectPut : public engine::MonoBehaviour {
public:
    static constexpr const char* kAnimation = "tap";
    engine::Ref<engine::GameObject> ChildObj;
    void AnimeStart();
};

class TapEffect : public engine::MonoBehaviour {
public:
    static constexpr int kLayer = 31;
    static constexpr float kDragStep = 2.0f;
    static constexpr float kDragScale = 0.3f;

    const engine::Template* Effect01 = nullptr;
    engine::Ref<engine::GameObject> PutFolder;
    engine::Ref<engine::GameObject> sspjCamera;
    static constexpr int max = 10;
    std::array<engine::Ref<engine::GameObject>, max> EffectObj{};
    int NowCount = 0;
    float SaveX = -1, SaveY = -1;
    float mx = 0, my = 0;

    static TapEffect* Instance();

protected:
    void Awake() override;
    void Update() override;

private:
    void Put(float scale);
    void Advance() { NowCount = (NowCount + 1) % max; }
    static inline engine::Ref<TapEffect> mInstance;
};

// "Prefab/TapEffect" and "Prefab/TapEffectCamera" when the store has none.
void RegisterTapEffectTemplates();
