#pragma once
// Widget paths of the notice board, shared by its builder and its tests.
namespace economy::notice_paths {

constexpr const char* kScene = "Info";
constexpr const char* kCanvas = "InfoCanvas";
constexpr const char* kManager = "InfoManager";
// The button that opens the board, with its unread mark.
constexpr const char* kButton = "InfoButton";
constexpr const char* kButtonMark = "InfoButton/Mark";
// The list panel.
constexpr const char* kList = "NewsCanvas";
constexpr const char* kUpdateTab = "NewsCanvas/Window/UpdateTab";
constexpr const char* kUpdateOn = "NewsCanvas/Window/UpdateTab/OnImage";
constexpr const char* kUpdateMark = "NewsCanvas/Window/UpdateTab/Mark";
constexpr const char* kBugTab = "NewsCanvas/Window/BugTab";
constexpr const char* kBugOn = "NewsCanvas/Window/BugTab/OnImage";
constexpr const char* kBugMark = "NewsCanvas/Window/BugTab/Mark";
constexpr const char* kListScroll = "NewsCanvas/Window/Scroll";
constexpr const char* kListContent = "NewsCanvas/Window/Scroll/Content";
constexpr const char* kListClose = "NewsCanvas/Window/CloseButton";
// The detail panel.
constexpr const char* kDetail = "NewsViewCanvas";
constexpr const char* kDetailTitle = "NewsViewCanvas/Window/Title";
constexpr const char* kDetailScroll = "NewsViewCanvas/Window/Scroll";
constexpr const char* kDetailContent = "NewsViewCanvas/Window/Scroll/Content";
constexpr const char* kDontDisplay = "NewsViewCanvas/Window/DontDisplay";
constexpr const char* kDontDisplayLabel = "NewsViewCanvas/Window/DontDisplay/Label";
constexpr const char* kDetailClose = "NewsViewCanvas/Window/CloseButton";
// Row templates and the children a row has.
constexpr const char* kRowWithBanner = "Prefab/Info/Banner_News_M";
constexpr const char* kRowPlain = "Prefab/Info/Banner_News_S";
constexpr const char* kRowTitle = "TitleText";
constexpr const char* kRowMain = "MainText";
constexpr const char* kRowMark = "icon_ surprisedmark";
constexpr const char* kRowBanner = "banner";
// Block templates of the detail's body.
constexpr const char* kTextBlock = "Prefab/Info/InfoText";
constexpr const char* kPictureBlock = "Prefab/Info/InfoImage";

}  // namespace economy::notice_paths
