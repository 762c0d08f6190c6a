#pragma once
// Widget paths of the menu scene "Menu", shared by its builder and its tests.
namespace ui::menu_paths {

constexpr const char* kCanvas = "MenuCanvas";
constexpr const char* kTitle = "Title";
constexpr const char* kConfig = "Entries/ConfigButton";
constexpr const char* kTransfer = "Entries/TransferButton";
constexpr const char* kInquire = "Entries/InquireButton";
constexpr const char* kInquiryPage = "Entries/InquiryPageButton";
constexpr const char* kClearCache = "Entries/ClearCacheButton";
constexpr const char* kTitleScreen = "Entries/TitleButton";
constexpr const char* kHelp = "Entries/HelpButton";
constexpr const char* kFaq = "Entries/FaqButton";
constexpr const char* kLinks = "Entries/LinksButton";
constexpr const char* kBirthday = "Entries/BirthdayButton";
constexpr const char* kLanguage = "Entries/LanguageButton";

}  // namespace ui::menu_paths
