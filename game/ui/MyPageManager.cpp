/*
 * Lays the layers over home and holds input and arrival until they are up. The hold is taken once
 * for all loads, and holding_ makes sure it is given back once, whether the wait ends or home goes
 * away first. The pop-up chain starts at once, without waiting for the layers.
 */
#include "game/ui/MyPageManager.h"

#include "engine/core/SceneManager.h"
#include "game/core/MyWebRequest.h"
#include "game/core/widgets/ArrivalHold.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/HomePopupChain.h"
#include "game/ui/MyPagePaths.h"

void MyPageManager::Start() {
    // Layers above ui are reached by name; a program without them has none.
    std::vector<engine::AsyncOp> loads;
    for (const char* layer : ui_paths::mypage::kOverLayers)
        if (engine::SceneManager::IsRegistered(layer) && !engine::SceneManager::GetSceneByName(layer))
            if (engine::AsyncOp op = engine::SceneManager::LoadSceneAsync(layer, engine::LoadSceneMode::Additive))
                loads.push_back(std::move(op));
    if (!loads.empty()) {
        holding_ = true;
        ++ArrivalHold::pending;
        MyWebRequest::SetInputActive(false);
        StartCoroutine(OpenWhenLayersAreUp(std::move(loads)));
    }
    StartCoroutine(home::PopupChain(gameObject(), StressCheckRecoveryPOP));
}

engine::Routine MyPageManager::OpenWhenLayersAreUp(std::vector<engine::AsyncOp> loads) {
    // Waiting in turn costs no extra time, as the loads run side by side.
    for (const engine::AsyncOp& op : loads)
        while (op && !op->isDone) co_await engine::NextFrame{};
    for (int i = 0; i < kLayerOpeningFrames; ++i) co_await engine::NextFrame{};
    Release();
    // A scene change still running gives input back itself once it is done.
    if (!ChangeSceneAsync::isProcessing) MyWebRequest::SetInputActive(true);
}

void MyPageManager::Release(bool stopped) {
    // After a normal end the later OnDisable and OnDestroy calls stop here, so the shared count
    // drops once per hold.
    if (!holding_) return;
    holding_ = false;
    if (ArrivalHold::pending > 0) --ArrivalHold::pending;
    if (stopped && !ChangeSceneAsync::isProcessing) MyWebRequest::SetInputActive(true);
}
