#pragma once
// Widget paths of the mini-game screens (start, quiz, result, picture),
// shared by their builders and their tests.
namespace events::minigame_paths {

// "MiniGame": the start screen.
constexpr const char* kScene = "MiniGame";
constexpr const char* kCanvas = "MiniGameCanvas";
constexpr const char* kNowStamina = "Status/NowStamina";
constexpr const char* kNeedStamina = "Status/NeedStamina";
constexpr const char* kTrust = "Status/Trust";
constexpr const char* kQuizButton = "QuizButton";
// Place buttons "Place1".."Place4" below kPlaces.
constexpr const char* kPlaces = "Places";
constexpr int kPlaceCount = 4;
constexpr const char* kSkipButton = "SkipButton";
constexpr const char* kBack = "BackButton";
// The skip pop-up lies on a canvas of its own above the kept header and
// footer; the paths from kSkipPOP to kSkipClose are below it.
constexpr const char* kSkipCanvas = "MiniGameSkipCanvas";
constexpr const char* kSkipPOP = "SkipPOP";
// Run-count buttons "Runs1".."Runs5" below kSkipRuns; each has "On" and "Off".
constexpr const char* kSkipRuns = "SkipPOP/Window/Runs";
constexpr int kSkipRunCount = 5;
constexpr const char* kSkipDecide = "SkipPOP/Window/DecideButton";
constexpr const char* kSkipClose = "SkipPOP/Window/CloseButton";

// "MiniGameMain": the quiz.
constexpr const char* kQuizScene = "MiniGameMain";
constexpr const char* kQuizCanvas = "MiniGameMainCanvas";
constexpr const char* kQuestionText = "QuestionBox/Text";
// Answer buttons "Answer1".."Answer3", each with its label in "Text".
constexpr const char* kAnswers = "Answers";
constexpr int kAnswerCount = 3;

// "MiniGameAnimation": the place game's picture under the result.
constexpr const char* kAnimationScene = "MiniGameAnimation";
constexpr const char* kAnimationCanvas = "MiniGameAnimationCanvas";
constexpr const char* kPlaceBg = "PlaceBg";
constexpr const char* kChara = "Chara";
constexpr const char* kExcellent = "Excellent";
constexpr const char* kGreat = "Great";
constexpr const char* kNice = "Nice";

// "MiniGameResult": the result over the mini game.
constexpr const char* kResultScene = "MiniGameResult";
constexpr const char* kResultCanvas = "MiniGameResultCanvas";
constexpr const char* kTextSpace = "TextSpace";
constexpr const char* kTips = "TextSpace/Tips";
constexpr const char* kPopupS = "PopupS";
constexpr const char* kPopupLL = "PopupLL";
constexpr const char* kTitleS = "PopupS/Title";
constexpr const char* kMainS = "PopupS/Main";
constexpr const char* kNoteS = "PopupS/Note";
constexpr const char* kTitleL = "PopupLL/Title";
constexpr const char* kMainL = "PopupLL/Main";
constexpr const char* kAdRewardImage = "PopupS/AdRewardImage";
constexpr const char* kAdRewardText = "PopupS/AdRewardImage/Text";
// The main-story-only layer.
constexpr const char* kMainOnly = "PopupS/MainOnly";
constexpr const char* kPoint = "PopupS/MainOnly/PointRow/Value";
constexpr const char* kStamina = "PopupS/MainOnly/Stamina";
constexpr const char* kPlayMore = "PopupS/MainOnly/PlayMoreButton";
constexpr const char* kGoStory = "PopupS/MainOnly/GoStoryButton";
constexpr const char* kAdReward = "PopupS/MainOnly/AdRewardButton";
// The main-story and event layer of the small pop-up.
constexpr const char* kMainAndEvent = "PopupS/MainAndEvent";
constexpr const char* kEventPoint = "PopupS/MainAndEvent/PointRow/Value";
constexpr const char* kEventEventPoint = "PopupS/MainAndEvent/EventPointRow/Value";
constexpr const char* kEventStamina = "PopupS/MainAndEvent/Stamina";
constexpr const char* kEventPlayMore = "PopupS/MainAndEvent/PlayMoreButton";
constexpr const char* kEventGoStory = "PopupS/MainAndEvent/GoStoryButton";
constexpr const char* kEventGoEvent = "PopupS/MainAndEvent/GoEventButton";
constexpr const char* kEventAdReward = "PopupS/MainAndEvent/AdRewardButton";
// The main-story and event layer of the large pop-up.
constexpr const char* kMainAndEventL = "PopupLL/MainAndEvent";
constexpr const char* kEventPointL = "PopupLL/MainAndEvent/PointRow/Value";
constexpr const char* kEventEventPointL = "PopupLL/MainAndEvent/EventPointRow/Value";
constexpr const char* kEventStaminaL = "PopupLL/MainAndEvent/Stamina";
constexpr const char* kEventPlayMoreL = "PopupLL/MainAndEvent/PlayMoreButton";
constexpr const char* kEventGoStoryL = "PopupLL/MainAndEvent/GoStoryButton";
constexpr const char* kEventGoEventL = "PopupLL/MainAndEvent/GoEventButton";
constexpr const char* kEventAdRewardL = "PopupLL/MainAndEvent/AdRewardButton";
constexpr const char* kResultBack = "BackButton";

}  // namespace events::minigame_paths
