#pragma once
// Object paths of the help, FAQ and event FAQ screens (one layout for all three).
// Each pop-up scrolls on two layers: the input layer's view takes the
// player's drags and is not drawn; the view layer's view shows the texts
// and follows it.
#include <string>

namespace ui_paths::help {
inline constexpr const char* kHelpScene = "Help";
inline constexpr const char* kFaqScene = "FAQ";
inline constexpr const char* kEventFaqScene = "EventFAQ";
inline constexpr const char* kRoot = "HelpCanvas";
// The pop-ups lie on a canvas of their own above the kept header and footer;
// the paths from kPopUp to kToiawaseClose are below it.
inline constexpr const char* kPopUpRoot = "HelpPopUpCanvas";
inline constexpr const char* kPopUp = "PopUp";
inline constexpr const char* kInputLayer = "PopUp/Window/InputLayer";
inline constexpr const char* kScroll = "PopUp/Window/InputLayer/Scroll";
inline constexpr const char* kContent = "PopUp/Window/InputLayer/Scroll/Content";
inline constexpr const char* kPopUpTitle = "PopUp/Window/Title";
inline constexpr const char* kPopUpText = "PopUp/Window/InputLayer/Scroll/Content/Text";
inline constexpr const char* kPopUpText2 = "PopUp/Window/InputLayer/Scroll/Content/Text2";
inline constexpr const char* kViewLayer = "PopUp/Window/ViewLayer";
inline constexpr const char* kView = "PopUp/Window/ViewLayer/View";
inline constexpr const char* kViewContent = "PopUp/Window/ViewLayer/View/Content";
inline constexpr const char* kViewText = "PopUp/Window/ViewLayer/View/Content/Text";
inline constexpr const char* kViewText2 = "PopUp/Window/ViewLayer/View/Content/Text2";
inline constexpr const char* kViewScrollbar = "PopUp/Window/ViewLayer/View/Scrollbar";
inline constexpr const char* kClose = "PopUp/Window/CloseButton";
inline constexpr const char* kInquiryButton = "Topics/InquiryButton";
inline constexpr const char* kToiawase = "Toiawase";
inline constexpr const char* kToiawaseInputLayer = "Toiawase/Window/InputLayer";
inline constexpr const char* kToiawaseScroll = "Toiawase/Window/InputLayer/Scroll";
inline constexpr const char* kToiawaseContent = "Toiawase/Window/InputLayer/Scroll/Content";
inline constexpr const char* kToiawaseTitle = "Toiawase/Window/Title";
inline constexpr const char* kToiawaseText = "Toiawase/Window/InputLayer/Scroll/Content/Text";
inline constexpr const char* kToiawaseViewLayer = "Toiawase/Window/ViewLayer";
inline constexpr const char* kToiawaseView = "Toiawase/Window/ViewLayer/View";
inline constexpr const char* kToiawaseViewContent = "Toiawase/Window/ViewLayer/View/Content";
inline constexpr const char* kToiawaseViewText = "Toiawase/Window/ViewLayer/View/Content/Text";
inline constexpr const char* kToiawaseButton = "Toiawase/Window/MailButton";
inline constexpr const char* kToiawaseClose = "Toiawase/Window/CloseButton";
// Below a pop-up's scroll view: its scroll bar and the bar's handle.
inline constexpr const char* kScrollbar = "Scrollbar";
inline constexpr const char* kScrollbarHandle = "Scrollbar/Handle";
// The scrolling list of the topics; a topic's button, whose caption is the child "Text".
inline constexpr const char* kTopicList = "Topics/Viewport";
inline std::string TopicButton(const std::string& key) { return std::string(kTopicList) + "/Content/" + key; }
inline constexpr const char* kTipsScene = "Tips";
}  // namespace ui_paths::help
