#pragma once
// The loading indicator: a row of dots of which one at a time is lit, moving
// on every 15 frames.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

class nowloading : public engine::MonoBehaviour {
public:
    static constexpr int kFramesPerDot = 15;
    std::vector<engine::Ref<engine::Image>> images;  // at least one
    engine::SpritePtr white, orange;
    int framecount = 0;
    int prevImageCur = -1, nowImageCur = -1;

protected:
    void Update() override;
};
