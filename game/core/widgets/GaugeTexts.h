#pragma once
// Texts that follow the two local gauges: the story tickets and the mini-game
// stamina as "n/max" (or the time to the next refill once empty), and the
// time left until the story gauge refills. They only format the game state;
// written while input is allowed, so a running call leaves them as they are.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class VELQMiniGameGaugeTextUpdate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> MiniGameGaugeCountText;
    std::string textData;

    // "current/max", or the hours-and-minutes text of remainMinutes when empty.
    static std::string GetRemainTimeText(int current, int max, int remainMinutes);
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

class VELQStoryGaugeTextUpdate : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> StoryGaugeCountText;
    std::string textData;
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

class VELQStoryGaugeAfterMinTextUpdate : public engine::MonoBehaviour {
public:
    std::string beforeword, afterword;
    engine::Ref<engine::Text> thisText;

    // The text for a span in seconds to the next refill.
    static std::string Format(const std::string& before, long long spanSeconds, const std::string& after);
    void SetText();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
