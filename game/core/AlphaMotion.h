#pragma once
// A frame-stepped fade of an object's group alpha and/or image alpha: show
// (up to alphaMax), hide (down to 0) or an endless loop between alphaMin and
// alphaMax. Used by every dialog panel and by other faded objects.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class AlphaMotion : public engine::MonoBehaviour {
public:
    enum : uint8_t { NONE = 0, SHOW = 1, HIDE = 2, LOOP = 3 };

    bool endDisable = false;
    float addalpha = 0.01f;
    float alphaMin = 0.0f;
    float alphaMax = 1.0f;
    int delay = 0;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::CanvasGroup> canvasgroup;
    uint8_t motiontype = NONE;
    bool _canvasgroup = false;
    bool _image = false;
    bool inheritance = false;
    engine::Ref<engine::GameObject> inheritanceObject;
    float initalpha = 0.0f;
    bool animationend = false;
    int framecount = 0;
    int delayframecount = 0;
    bool vitainputchangeOnce = false;

    bool GetAnimationEnd() const { return animationend; }
    void SetAnimationEnd(bool flag) { animationend = flag; }
    float GetAddAlpha() const { return addalpha; }
    // Takes the current alpha as the one restored at every enabling.
    void InitAlphaUpdate();
    // The enabling step: counters, end flag and alpha back to their start.
    void Restart();

    // The driven alpha now (the image's when both are driven).
    float CurrentAlpha() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void InheritanceCopy();
    void ShowStep();
    void HideStep();
    void LoopStep();
};
