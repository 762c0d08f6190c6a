#pragma once
// A modal layer kept inside a bar's canvas: while it shows, its canvas draws
// (and takes taps) above the layers of the screen below, so its shade covers
// them; once hidden, the canvas goes back to its own place.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

class RaisedWhileShown : public engine::MonoBehaviour {
public:
    // Above the kept header and footer (50) and the home layers, below the heart offer and the common dialog.
    static constexpr int kOverBars = 78;
    int raisedOrder = kOverBars;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Canvas> canvas_;
    int ownOrder_ = 0;
};
