#pragma once
// Widget paths of the present box, shared by its builder and its tests.
namespace economy::present_paths {

constexpr const char* kScene = "Mail";
constexpr const char* kCanvas = "MailCanvas";
constexpr const char* kManager = "MailManager";
// The present button with its attention mark.
constexpr const char* kButton = "MailButton";
constexpr const char* kButtonMark = "MailButton/Mark";
// The box's pop-up.
constexpr const char* kBox = "MailPOP";
constexpr const char* kBoxMark = "MailPOP/Window/Mark";
constexpr const char* kUnreceivedTab = "MailPOP/Window/UnreceivedTab";
constexpr const char* kUnreceivedOn = "MailPOP/Window/UnreceivedTab/OnImage";
constexpr const char* kReceivedTab = "MailPOP/Window/ReceivedTab";
constexpr const char* kReceivedOn = "MailPOP/Window/ReceivedTab/OnImage";
constexpr const char* kScroll = "MailPOP/Window/Scroll";
constexpr const char* kContent = "MailPOP/Window/Scroll/Content";
constexpr const char* kReceiveAll = "MailPOP/Window/ReceiveAll";
constexpr const char* kHistory = "MailPOP/Window/History";
constexpr const char* kNoUnreceived = "MailPOP/Window/NoUnreceived";
constexpr const char* kProgress = "MailPOP/Window/Progress";
constexpr const char* kClose = "MailPOP/Window/CloseButton";
// Row templates and the children of a row.
constexpr const char* kRowUnreceived = "Prefab/Mail/Mail_Item_S";
constexpr const char* kRowReceived = "Prefab/Mail/Mail_Item_S_Recieved";
constexpr const char* kRowDate = "Date";
constexpr const char* kRowDescription = "Description";
constexpr const char* kRowIcon = "Icon";
constexpr const char* kRowReceive = "ReceiveButton";

}  // namespace economy::present_paths
