#pragma once
// Two reusable looks for investigation objects: an endless alpha pulse and a
// one-shot fade-out, both on a canvas group.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"

class ADVAnimationBlink : public engine::MonoBehaviour {
public:
    float blinkSpeed = 0.03f;  // radians per frame
    float MaxAlpha = 1;
    float radius = 0;
    float alpha = 0;
    engine::Ref<engine::CanvasGroup> canvasGroup;

protected:
    void Start() override;
    void Update() override;
};

class ADVAnimationFade : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    float interval = 0.5f;  // seconds
    float intervalStart = 0;  // seconds of delay
    bool isAutoStart = false;
    bool isAutoDestroy = false;

    void FadeOut(engine::CanvasGroup* group, float interval, float intervalStart, bool isAutoDestroy,
                 std::function<void()> action);

protected:
    void Start() override;

private:
    engine::Routine FadeOutStart(engine::Ref<engine::CanvasGroup> group, float interval, float intervalStart,
                                 bool isAutoDestroy, std::function<void()> action);
};

// The canvas group of obj, added when it has none.
engine::CanvasGroup* CanvasGroupOf(engine::GameObject* obj);
