#pragma once
// The download screen's progress bar: a filled image whose fill follows
// `value` (0 to 1), redrawn on the late update after the value changed.
// Same face as the shared gauge of the common widgets, so that one can
// take its place in the scene without touching the download.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class DownloadGauge : public engine::MonoBehaviour {
public:
    float value = 1.0f;
    engine::Ref<engine::Image> fill;

    // The fill last drawn.
    float drawnValue() const { return prevValue_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Draw();
    float prevValue_ = -1.0f;
};
