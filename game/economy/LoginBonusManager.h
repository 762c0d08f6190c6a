#pragma once
// The login-bonus screen: the bonus of the day just granted, the bonuses of
// the following days, and one extra present for a rewarded video per bonus
// day ("velq_loginbonus_ad_reward" is 1 once it has been received).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/economy/RewardedVideo.h"

namespace economy {

class LoginBonusManager : public engine::MonoBehaviour {
public:
    static constexpr const char* kAdRewardKey = "velq_loginbonus_ad_reward";
    static constexpr const char* kRewardPresentID = "login_reward_item001";

    engine::Ref<engine::GameObject> watchPOPObj, watchedPOPObj;
    engine::Ref<ShowRewardedVideoScript> showRewordedVideoScript;
    engine::Ref<engine::Image> todayLoginBonusImage;
    engine::Ref<engine::Text> loginBonusText, loginBonusNumText, loginBonusDayText;
    std::vector<engine::Ref<engine::Image>> sinceTomorrowLoginBonusImage;
    std::vector<engine::Ref<engine::Text>> sinceTomorrowLoginBonusNumText;
    std::vector<engine::Ref<engine::Text>> sinceTomorrowLoginBonusDayText;
    engine::Ref<engine::Image> rewardItemImage;
    engine::Ref<engine::Text> rewardText, rewardNumText;
    engine::Ref<engine::Button> getMore;

    static inline bool showRewordedVideoStart = false;
    static inline bool addBonusItemStart = false;

    // The entry of bonus day c (from 1): the first run, then the loop list
    // over and over; null when the tables have none for that day.
    static const VELQMainSystem::LoginBonus* EntryOfDay(const VELQMainSystem::LoginBonusGet& get, int c);
    // "×n", or empty without a count.
    static std::string CountText(std::optional<int> count);

    void SetLoginBonusPOP();
    void ShowAds();
    engine::Routine AddBonusItem();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace economy
