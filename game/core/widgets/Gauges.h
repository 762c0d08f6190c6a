#pragma once
// A gauge drawn by sliding its mask over its contents, and the gem and heart
// counters that keep a text showing the player's balance.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GaugeMaskScript : public engine::MonoBehaviour {
public:
    enum Type : int { LeftToRight = 0, RightToLeft = 1, TopToBottom = 2, BottomToTop = 3 };

    engine::Ref<engine::Slider> slider;
    std::vector<engine::Ref<engine::GameObject>> targets;
    Type type = LeftToRight;
    float value = 1.0f;
    bool isStoryOrMiniGame = false;
    float prevValue = 1.0f;
    Type prevType = LeftToRight;

    // The stamina steps are drawn wider: 0.2 as 0.3, 0.4 as 0.48, 0.6 as 0.65, 0.8 as 0.84.
    static float StaminaStep(float v);

protected:
    void Awake() override { prevValue = value; }
    // After every other per-frame step, so this frame's value is drawn.
    void LateUpdate() override;
};

// The text shows the gems of the last player status; written only while
// input is allowed, so a running call does not change it.
class VELQGemTextUpdate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> gemCountText;
    std::string beforeText, afterText;
    bool useSystemText = false;
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override { SetText(); }
    void Update() override;
};

class VELQHeartTextUpdate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> heartCountText;
    std::string beforeText, afterText;
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override { SetText(); }
    void Update() override;
};
