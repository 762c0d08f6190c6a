#pragma once
// Widget paths of the story scene "Main" and its choice panels, shared by the
// builder and the tests. Paths are below the root named first.
namespace story::paths {

constexpr const char* kCanvas = "Canvas";
constexpr const char* kCameraLayer = "CameraLayer";
constexpr const char* kUITransition = "CameraLayer/_UITransition";
constexpr const char* kBackground = "CameraLayer/_UITransition/bgimage";
constexpr const char* kTapButton = "TapButton";
constexpr const char* kMessageWindow = "MessageWindow";
constexpr const char* kMessagePanel = "MessageWindow/Panel";
constexpr const char* kNamePlate = "MessageWindow/Panel/NamePlate";
constexpr const char* kName = "MessageWindow/Panel/NamePlate/Name";
constexpr const char* kMainText = "MessageWindow/Panel/MainText";
constexpr const char* kMessageWait = "MessageWindow/Panel/MessageWait";
// The player's face window beside the text: its shadow, its frame, and in the
// frame the layer of the character shown as the window face.
constexpr const char* kFaceWindow = "MessageWindow/FaceWindow";
constexpr const char* kFaceWindowShadow = "MessageWindow/FaceWindow/Shadow";
constexpr const char* kFaceWindowFrame = "MessageWindow/FaceWindow/Frame";
constexpr const char* kWindowCharaLayer = "MessageWindow/FaceWindow/Frame/_windowCharaLayer";
constexpr const char* kExtraText = "ExtraText";
constexpr const char* kAutoSkip = "AutoSkip";
constexpr const char* kDateCutIn = "DateCutIn";  // four children "DatePart": month, day tens, day units, time
constexpr const char* kTransition = "Transition";
constexpr const char* kAlphaTransition = "AlphaTransition";
// Over the story: its buttons and the hosts of the backlog, menu and help.
constexpr const char* kMenuButton = "MenuButton";
constexpr const char* kBackLogButton = "BackLogButton";
constexpr const char* kHelpButton = "HelpButton";
constexpr const char* kSkipButton = "SkipButton";  // skips the rest of the story
// Jumps to the choice the story has announced; shown only while one is.
constexpr const char* kNextChoiceButton = "NextChoiceButton";
constexpr const char* kBackLogHost = "BackLogUI";
constexpr const char* kBackLog = "BackLogUI/BackLog";
constexpr const char* kSystemMenuHost = "SystemMenu";
constexpr const char* kHelpHost = "KihonSousa";
constexpr const char* kLineJump = "LineJump";  // only when the line jump is enabled

constexpr const char* kChoiceCanvas = "Canvas_depth1";
constexpr const char* kSelect = "Select";
// A choice panel holds "SelectButton0", "SelectButton1", ... each with its label in kChoiceLabel.
constexpr const char* kChoiceButtonPrefix = "SelectButton";
constexpr const char* kChoiceLabel = "Text";

constexpr const char* kController = "ADVManager";
// The indicator's pictures, registered in the shared sprite cache by the controller.
constexpr const char* kAutoSprite = "auto";
constexpr const char* kSkipSprite = "skip";
constexpr const char* kForceSkipSprite = "forceskip";

}  // namespace story::paths
