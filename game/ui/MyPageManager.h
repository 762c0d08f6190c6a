#pragma once
// The home screen's manager: on the screen's first frame it lays the home
// layers over the screen and starts the chain of pop-ups the last story left
// pending. Input waits until the layers are up.
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class MyPageManager : public engine::MonoBehaviour {
public:
    // Frames a layer has after its load to put up what it opens with (a forced notice, a tutorial).
    static constexpr int kLayerOpeningFrames = 2;

    engine::Ref<engine::GameObject> StressCheckRecoveryPOP;

protected:
    void Start() override;
    // A stopped wait gives up its hold.
    void OnDisable() override { Release(true); }
    void OnDestroy() override { Release(true); }

private:
    engine::Routine OpenWhenLayersAreUp(std::vector<engine::AsyncOp> loads);
    // Gives up the hold; when home goes away while holding, input comes back
    // unless a scene change is under way (it gives input back itself).
    void Release(bool stopped = false);
    bool holding_ = false;
};
