#pragma once
// Object paths of the help, FAQ and event FAQ screens (one layout for all three).
#include <string>

namespace ui_paths::help {
inline constexpr const char* kHelpScene = "Help";
inline constexpr const char* kFaqScene = "FAQ";
inline constexpr const char* kEventFaqScene = "EventFAQ";
inline constexpr const char* kRoot = "HelpCanvas";
inline constexpr const char* kPopUp = "PopUp";
inline constexpr const char* kScroll = "PopUp/Window/Scroll";
inline constexpr const char* kContent = "PopUp/Window/Scroll/Content";
inline constexpr const char* kPopUpTitle = "PopUp/Window/Title";
inline constexpr const char* kPopUpText = "PopUp/Window/Scroll/Content/Text";
inline constexpr const char* kPopUpText2 = "PopUp/Window/Scroll/Content/Text2";
inline constexpr const char* kClose = "PopUp/Window/CloseButton";
inline constexpr const char* kInquiryButton = "Topics/InquiryButton";
inline constexpr const char* kToiawase = "Toiawase";
inline constexpr const char* kToiawaseScroll = "Toiawase/Window/Scroll";
inline constexpr const char* kToiawaseContent = "Toiawase/Window/Scroll/Content";
inline constexpr const char* kToiawaseTitle = "Toiawase/Window/Title";
inline constexpr const char* kToiawaseText = "Toiawase/Window/Scroll/Content/Text";
inline constexpr const char* kToiawaseButton = "Toiawase/Window/MailButton";
inline constexpr const char* kToiawaseClose = "Toiawase/Window/CloseButton";
// A topic's button; its caption is the child "Text".
inline std::string TopicButton(const std::string& key) { return "Topics/Viewport/Content/" + key; }
inline constexpr const char* kTipsScene = "Tips";
}  // namespace ui_paths::help
