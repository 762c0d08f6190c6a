#pragma once
// Mirrors a scroll view that takes the player's input onto a second, visible
// scroll view on another layer, frame by frame: layer and view placement,
// scrollbars, the content's fit and its position.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

class ByPassScrollView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> thisParentLayer, targetParentLayer;
    engine::Ref<engine::GameObject> targetScrollViewObj;
    std::vector<engine::Ref<engine::Button>> buttons;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> content_, targetContent_;
    engine::Ref<engine::ScrollRect> scroll_, targetScroll_;
    engine::Ref<engine::Scrollbar> targetScrollbar_;
    engine::Ref<engine::ContentSizeFitter> fitter_, targetFitter_;
};
