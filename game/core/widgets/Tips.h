#pragma once
// Tip objects shown one at a time, stepped or drawn at random.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Pages through tip objects, one visible at a time.
class TipsScript : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> TipsList;
    int prevNo = -1;

    void RandomShow();
    void ChangeTipsAdd();
    void ChangeTipsDec();

protected:
    void Awake() override;

private:
    void ShowOnly(int index);
};

// Shows a random other tip of `tips` once, when its screen starts.
class RandomTipOnShow : public engine::MonoBehaviour {
public:
    engine::Ref<TipsScript> tips;

protected:
    void Start() override {
        if (tips) tips->RandomShow();
    }
};
