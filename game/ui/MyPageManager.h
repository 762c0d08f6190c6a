#pragma once
// The home screen's manager: on the screen's first frame it starts the chain
// of pop-ups the last story left pending.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MyPageManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> StressCheckRecoveryPOP;

protected:
    void Start() override;
};
