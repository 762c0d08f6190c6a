#pragma once
// Sharing a picture of the screen through the platform's share client, and
// the one-time present for the first share with a text.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ShareController : public engine::MonoBehaviour {
public:
    static constexpr float kWaitLimitSeconds = 5.0f;
    void Share();

private:
    engine::Routine ShareRoutine();
};

class TwitterAction : public engine::MonoBehaviour {
public:
    static constexpr const char* kIncentiveKey = "velq_share_incentive_recieve";
    void TweetActionScreenShot();
    void TweetActionTweetOnly();
    void TweetActionScreenShotDell();
    engine::Routine IncentiveReceive();

    // What the share client reports: "donetw", "donesc" or "cancelsc".
    std::string sucsses;
    int ActionMode = 0;
    bool isShoot = false;
    float latency = 0, latencyLimit = 5;
    const std::string& imagePath() const { return imageUri; }
    std::vector<std::string> shareTag;
    std::string shareImage;

protected:
    void Start() override;
    void Update() override;

private:
    std::string shareTitle, imageUri;
};
