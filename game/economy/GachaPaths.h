#pragma once
// Widget paths of the box gacha "Gacha" and its draw presentation
// "GachaGet", shared by their builders and the tests.
#include <string>

namespace economy::gacha_paths {

constexpr const char* kScene = "Gacha";
constexpr const char* kGetScene = "GachaGet";
constexpr const char* kCanvas = "GachaCanvas";
// The character tabs "Tab0" (every gacha), "Tab1".. inside a horizontal view.
constexpr const char* kTabScroll = "GachaCanvas/TabScroll";
constexpr const char* kTabs = "GachaCanvas/TabScroll/Content";
// The carousel: spacers "header" and "footer" around the entries.
constexpr const char* kCarousel = "GachaCanvas/Carousel";
constexpr const char* kCarouselContent = "GachaCanvas/Carousel/Content";
constexpr const char* kThumbName = "GachaThumnail";
constexpr const char* kOneDraw = "GachaCanvas/OneDrawButton";
constexpr const char* kOneDrawText = "GachaCanvas/OneDrawButton/Price";
constexpr const char* kAllDraw = "GachaCanvas/AllDrawButton";
constexpr const char* kAllDrawText = "GachaCanvas/AllDrawButton/Price";
constexpr const char* kPrizeList = "GachaCanvas/PrizeListButton";
constexpr const char* kHelp = "GachaCanvas/HelpButton";
constexpr const char* kScore = "GachaCanvas/Score";
constexpr const char* kScoreLeft = "GachaCanvas/Score/Have";
constexpr const char* kScoreRight = "GachaCanvas/Score/Total";
constexpr const char* kComingSoon = "GachaCanvas/CommingSoonText";
// "Receiving n / m" while the drawn presents are received one by one.
constexpr const char* kProgress = "GachaCanvas/Progress";
constexpr const char* kBack = "GachaCanvas/BackButton";
// The prize list and the drawn prizes: rows "GachaItem" under the content.
constexpr const char* kItemList = "GachaCanvas/ItemListPOPUP";
constexpr const char* kItemListContent = "GachaCanvas/ItemListPOPUP/Window/List/Content";
constexpr const char* kItemListClose = "GachaCanvas/ItemListPOPUP/Window/CloseButton";
constexpr const char* kDrawList = "GachaCanvas/DrawItemListPOPUP";
constexpr const char* kDrawListContent = "GachaCanvas/DrawItemListPOPUP/Window/List/Content";
constexpr const char* kDrawListClose = "GachaCanvas/DrawItemListPOPUP/Window/CloseButton";
constexpr const char* kRowName = "GachaItem";
// A row's parts: the tap target is the row itself.
constexpr const char* kRowIcon = "Icon";
constexpr const char* kRowTitle = "Title";
constexpr const char* kRowSub = "Sub";
constexpr const char* kRowMissing = "Missing";

constexpr const char* kGetCanvas = "GachaGetCanvas";
constexpr const char* kGetClose = "GachaGetCanvas/CloseButton";
// The presentation's decorations, below its canvas: a halo that turns once behind the heading,
// which grows in; two sparkles that flicker; a burst of rising particles in
// a layer that switches off; the hint, flush with the bottom, shown late.
constexpr const char* kGetHalo = "CloseButton/Halo";
constexpr const char* kGetHeading = "CloseButton/Text";
constexpr const char* kGetHint = "CloseButton/Hint";
constexpr const char* kGetSparkleLeft = "CloseButton/SparkleLeft";
constexpr const char* kGetSparkleRight = "CloseButton/SparkleRight";
constexpr const char* kGetBurst = "CloseButton/Burst";
constexpr const char* kGetBurstLayer = "CloseButton/Burst/Layer";
constexpr const char* kGetBackdrop = "Backdrop";
constexpr const char* kGetTapMark = "CloseButton/TapMark";
// The way back for keys and pads (selected first), and the prizes drawn:
// "CloseButton/Prizes/Prize<n>" with its "Picture" and "Title" for the first
// few, "More" ("+n") for the rest.
constexpr const char* kGetOk = "CloseButton/OkButton";
constexpr const char* kGetPrizes = "CloseButton/Prizes";
constexpr const char* kGetPrizeName = "Prize";
constexpr const char* kGetPrizePicture = "Picture";
constexpr const char* kGetPrizeTitle = "Title";
constexpr const char* kGetPrizeMore = "More";
// The ribbon under the heading, one per screen shape (4:3, 3:2, 16:9).
constexpr const char* kGetRibbons[3] = {"CloseButton/Ribbon43", "CloseButton/Ribbon32", "CloseButton/Ribbon169"};
constexpr const char* kGetParticle0 = "Prefab/GachaSparkle0";
constexpr const char* kGetParticle1 = "Prefab/GachaSparkle1";

inline std::string Tab(int i) { return std::string(kTabs) + "/Tab" + std::to_string(i); }

}  // namespace economy::gacha_paths
