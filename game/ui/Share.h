#pragma once
// Sharing a picture of the screen through the platform's share client, and
// the one-time present for the first share with a text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/Share.h"

class ShareController : public engine::MonoBehaviour {
public:
    static constexpr float kWaitLimitSeconds = 5.0f;
    void Share();

private:
    engine::Routine ShareRoutine();
};

// The share control's machine: captures the screen (a ScreenCapture on its
// own object), hands the text and picture to the share client once the
// picture is there, and reads the client's answer into `sucsses`.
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

    // The share client's answer as `sucsses` reads it.
    static const char* ResultText(engine::ShareResult result);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandOver();

    std::string shareTitle, imageUri;
    bool awaitingAnswer_ = false;  // only the answer to our own share counts
    std::weak_ptr<engine::ShareClient> client_;
    size_t resultId_ = 0;
};
