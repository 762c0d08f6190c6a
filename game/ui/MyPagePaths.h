#pragma once
// Widget paths of the home screen and its pop-ups, shared by the builders and tests.
#include <string>

namespace ui_paths::mypage {

constexpr const char* kSceneName = "MyPage";
// Layers of their own loaded over home: the notice board and the present box.
constexpr const char* kOverLayers[] = {"Info", "Mail"};
constexpr const char* kCanvas = "MyPageCanvas";
constexpr const char* kManager = "MyPageManager";
constexpr const char* kCharacterStage = "CharacterStage";
constexpr const char* kCharacterImage = "CharacterStage/CharacterImage";
constexpr const char* kPrevChara = "PrevCharaButton";
constexpr const char* kNextChara = "NextCharaButton";
constexpr const char* kComment = "CommentBalloon/CommentText";
constexpr const char* kVoiceButton = "CommentBalloon/VoiceButton";
constexpr const char* kBanner = "Banner";
constexpr const char* kBannerImage = "Banner/View/Image";
constexpr const char* kBannerPrev = "Banner/PrevButton";
constexpr const char* kBannerNext = "Banner/NextButton";
constexpr const char* kLinkBanner = "LinkBanner";
constexpr const char* kLinkBannerImage = "LinkBanner/View/Image";
// The heart offer sits on a canvas of its own, above the kept header and footer.
constexpr const char* kHeartOfferCanvas = "HeartOfferCanvas";
constexpr const char* kHeartOffer = "StressCheckRecoveryPOP";
constexpr const char* kHeartOfferTitle = "StressCheckRecoveryPOP/Window/Title";
constexpr const char* kHeartOfferMain = "StressCheckRecoveryPOP/Window/Main";
constexpr const char* kHeartOfferClose = "StressCheckRecoveryPOP/Window/CloseButton";
constexpr const char* kHeartOfferGo = "StressCheckRecoveryPOP/Window/GoButton";  // to "StressCheckTop"
constexpr const char* kStoryButton = "Menu/StoryButton";
// Shares a picture of the home screen; the first share with a text earns the share present.
constexpr const char* kShareButton = "Wall/ShareButton";
// The buttons to the other screens, named by the scene each opens.
inline std::string MenuButton(const std::string& scene) { return "Menu/" + scene + "Button"; }
// The paths above are below the canvas; the test driver finds them from the scene root.
inline std::string InScene(const std::string& path) { return std::string(kCanvas) + "/" + path; }
inline std::string InOffer(const std::string& path) { return std::string(kHeartOfferCanvas) + "/" + path; }

}  // namespace ui_paths::mypage

namespace ui_paths::review {

constexpr const char* kRoot = "POPUP_SS_Type_CLOSE_Canvas_ReView";
constexpr const char* kReviewButton = "Popup/Window/ReviewButton";
constexpr const char* kCloseButton = "Popup/Window/CloseButton";

}  // namespace ui_paths::review
