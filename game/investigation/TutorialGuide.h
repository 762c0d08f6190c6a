#pragma once
// The tutorial guide: a dark overlay with one see-through rectangle that
// waits for a tap on the rectangle (or, in GuidOnly, anywhere), answers
// once and goes.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"

// On the dark overlay: while enabled, taps inside the unmasked rectangle
// miss the overlay and reach what lies beneath.
class UnmaskRaycastFilter : public engine::MonoBehaviour, public engine::ICanvasRaycastFilter {
public:
    engine::Ref<engine::RectTransform> targetUnmask;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;
};

// The dark overlay's look: its rectangle less the hole, in up to four quads.
class UnmaskImage : public engine::Image {
public:
    engine::Ref<engine::RectTransform> hole;
    void Populate(std::vector<engine::UIQuad>& out) const override;
};

class TutorialGuide : public engine::MonoBehaviour {
public:
    enum class Mode : int { GuideWithUnmaskTouchArea = 0, GuidOnly = 1 };
    using OnClickTutorialGuide = std::function<void(Mode)>;
    static constexpr const char* kTemplate = "TutorialGuide";

    engine::Ref<engine::Image> imageUnmask;
    engine::Ref<engine::Image> imageBlack;
    OnClickTutorialGuide callback;
    Mode mode = Mode::GuideWithUnmaskTouchArea;

    static TutorialGuide* Create(engine::GameObject* parent, Mode mode, float x, float y, float width, float height,
                                 OnClickTutorialGuide callback);
    void Initialize(Mode mode, float x, float y, float width, float height, OnClickTutorialGuide callback);
    // The rectangle's and the dark part's tap handlers.
    void OnClickTouchArea();
    void OnClickBlackImage();
    void RemoveGuide();

private:
    bool answered_ = false;
    void Answer(Mode answered);
};
