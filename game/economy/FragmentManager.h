#pragma once
// The free-reward screen: a rewarded video earns a gem fragment; after every
// third counted watch the offer rests for 12 hours. The selected character
// is shown with one picture and comment while a video can be watched and
// another during the wait, and greets the player with a voice line.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/DateTime.h"
#include "game/economy/RewardedVideo.h"

namespace economy {

class FragmentManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kRewardPresentID = "free_reward_item001";

    engine::Ref<engine::Button> watchButton;
    engine::Ref<engine::GameObject> timeFrame;
    engine::Ref<engine::Text> timeFrameText;
    std::vector<engine::Ref<engine::GameObject>> FragmentObjects, POPUPFragmentObjects;
    engine::Ref<engine::GameObject> popUpObject_SS, popUpObject_L;
    engine::Ref<engine::Text> LeftText, RightText;
    engine::Ref<ShowRewardedVideoScript> showRewordedVideoScript;
    engine::Ref<engine::GameObject> charaLayerObj, CoolTimeLayerObj;
    std::vector<engine::Ref<engine::GameObject>> charaImageObj, charaCommentObj;
    std::vector<engine::Ref<engine::GameObject>> charaCoolTimeImageObj, charaCommentCoolTimeObj;
    LocalDateTime recoveryTime;
    bool isCool = false;

    static inline bool showRewordedVideoStart = false;
    static inline bool addFragmentStart = false;

    // The waiting-time text for a span in seconds ("[hours]" and "[minutes]", two digits).
    static std::string WaitText(long long spanSeconds);

    void ShowAds();
    void CheckFragment();
    void TimeCheck();
    void PlayVoice();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Reward();
};

}  // namespace economy
