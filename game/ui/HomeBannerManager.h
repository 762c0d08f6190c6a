#pragma once
// The home screen's two banner strips from the last banner reply: the main
// strip leads to the event, trade, gacha and technique screens, the link
// strip opens web pages. Each banner becomes a picture and a jump string:
// the scene, then "/" and an item, then "/" and characters ("Trade/5/c01,c02");
// a link is "link/" and its address.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/VELQMainSystem.h"
#include "game/ui/HomeBannerCarousel.h"

class ChangeSceneAsync;

namespace home {

// "/"-separated parts; keepEmpty keeps the empty ones ("/gacha/7" -> "", "gacha", "7").
std::vector<std::string> SplitRoute(const std::string& text, bool keepEmpty);
// sceneCategoty when it is given, else scene.
std::string RoutingText(const VELQMainSystem::BannerData& banner);
// The first part, or the second when the first is empty.
std::string BannerCategory(const VELQMainSystem::BannerData& banner);
// The main strip's jump string; nullopt for a category outside the main strip.
std::optional<std::string> MainJumpString(const VELQMainSystem::BannerData& banner);
std::string LinkJumpString(const VELQMainSystem::BannerData& banner);
// A tap on a banner: a link opens in the browser; otherwise the item and
// character go to the game state and the named scene opens through change.
// A scene the program does not have is logged and the tap ignored.
void FollowJump(const std::string& jump, ChangeSceneAsync* change);

}  // namespace home

class BannerManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> banner, linkBanner;
    engine::Ref<ScrollSpriteChange> scrollSpriteChange_Banner, scrollSpriteChange_LinkBanner;
    std::vector<VELQMainSystem::BannerData> bannerDataList, linkBannerDataList;

    void InitBanner();

protected:
    void Awake() override { InitBanner(); }
};
