#pragma once
// Widget paths of the kept header and footer, shared by their builders and tests.
#include <string>

namespace ui_paths::header {

constexpr const char* kRoot = "Header";
constexpr const char* kBar = "Bar";
constexpr const char* kBackButton = "Bar/BackButton";
constexpr const char* kStatusUI = "Bar/StatusUI";
constexpr const char* kGemCount = "Bar/StatusUI/Gems/Count";
constexpr const char* kHeartCount = "Bar/StatusUI/Hearts/Count";
// The counters' pictures: the gem and the heart of the built-in item atlas.
constexpr const char* kGemMark = "Bar/StatusUI/Gems/Mark";
constexpr const char* kHeartMark = "Bar/StatusUI/Hearts/Mark";
constexpr const char* kStaminaMask = "Bar/StatusUI/Stamina/Gauge/Mask";
constexpr const char* kStaminaFill = "Bar/StatusUI/Stamina/Gauge/Mask/Fill";
constexpr const char* kStaminaCount = "Bar/StatusUI/Stamina/Count";
constexpr const char* kPageNameUI = "Bar/PageNameUI";
constexpr const char* kPageNames = "Bar/PageNameUI/PageNames";
constexpr const char* kDescriptionView = "Bar/PageNameUI/DescriptionView";
constexpr const char* kDescription = "Bar/PageNameUI/DescriptionView/PageDescription";
constexpr const char* kPageNameOnlyUI = "Bar/PageNameOnlyUI";

// One page-name object per member name of the page-name manager ("story", "gacha", ...).
inline std::string PageName(const std::string& member) { return std::string(kPageNames) + "/" + member; }

}  // namespace ui_paths::header

namespace ui_paths::footer {

constexpr const char* kRoot = "Footer";
constexpr const char* kBar = "Bar";
constexpr const char* kHomeButton = "Bar/HomeButton";
constexpr const char* kStoryButton = "Bar/StoryButton";
constexpr const char* kStoryEffect = "Bar/StoryButton/StoryEffect";
constexpr const char* kEventButton = "Bar/EventButton";
constexpr const char* kFreeButton = "Bar/FreeButton";
constexpr const char* kGachaButton = "Bar/GachaButton";
constexpr const char* kMenuButton = "Bar/MenuButton";
constexpr const char* kBalloon = "Bar/RewardBalloon";
constexpr const char* kBalloonNextTime = "Bar/RewardBalloonNextTime";
constexpr const char* kBalloonNextTimeText = "Bar/RewardBalloonNextTime/Text";
constexpr const char* kEventTapPOP = "EventTapPOP";
constexpr const char* kEventTapGo = "EventTapPOP/Window/GoButton";
constexpr const char* kEventTapClose = "EventTapPOP/Window/CloseButton";

}  // namespace ui_paths::footer
