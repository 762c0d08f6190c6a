#include "game/assets/DownloadGauge.h"

#include <algorithm>

void DownloadGauge::Awake() { Draw(); }

void DownloadGauge::LateUpdate() {
    if (value != prevValue_) Draw();
}

void DownloadGauge::Draw() {
    prevValue_ = value;
    if (engine::Image* image = fill.get()) {
        image->type = engine::Image::Type::Filled;
        image->fillMethod = engine::Image::FillMethod::Horizontal;
        // NaN and out-of-range values draw as an empty or a full bar.
        image->fillAmount = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    }
}
