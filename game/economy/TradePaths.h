#pragma once
// Widget paths of the point-trade shop "Trade" and the psychological-
// techniques shop "Tech" (one screen, two types), shared by the builder and
// the tests.
#include <string>

namespace economy::trade_paths {

constexpr const char* kTradeScene = "Trade";
constexpr const char* kTechScene = "Tech";
constexpr const char* kCanvas = "TradeCanvas";
// The character tabs "Tab0".. (character 1 on) inside a horizontal view.
constexpr const char* kTabScroll = "TradeCanvas/TabScroll";
constexpr const char* kTabs = "TradeCanvas/TabScroll/Content";
constexpr const char* kList = "TradeCanvas/List";
constexpr const char* kListContent = "TradeCanvas/List/Content";
constexpr const char* kThumbName = "TradeThumnail";
constexpr float kThumbWidth = 420;  // one entry of the list, which a swipe moves on by
// Step the list back and on by one item; each is hidden at its end.
constexpr const char* kPrev = "TradeCanvas/PrevButton";
constexpr const char* kNext = "TradeCanvas/NextButton";
constexpr const char* kTrade = "TradeCanvas/TradeButton";
constexpr const char* kCheck = "TradeCanvas/CheckButton";
constexpr const char* kNeedPoint = "TradeCanvas/Price/Need";
constexpr const char* kCurrent = "TradeCanvas/Price/Current";
constexpr const char* kLimit = "TradeCanvas/Price/Limit";
constexpr const char* kComingSoon = "TradeCanvas/CommingSoonText";
constexpr const char* kBack = "TradeCanvas/BackButton";
// The result pop-up: the item card and its side-story button, on a canvas of its own over the kept bars.
constexpr const char* kPopupCanvas = "TradePopupCanvas";
constexpr const char* kPopup = "TradePopupCanvas/POPUP";
constexpr const char* kPopupTitle = "TradePopupCanvas/POPUP/Window/Heading";
constexpr const char* kPopupCard = "TradePopupCanvas/POPUP/Window/GachaItem";
constexpr const char* kPopupStory = "TradePopupCanvas/POPUP/Window/StoryButton";
constexpr const char* kPopupClose = "TradePopupCanvas/POPUP/Window/CloseButton";

inline std::string Tab(int i) { return std::string(kTabs) + "/Tab" + std::to_string(i); }

}  // namespace economy::trade_paths
