#pragma once
// Widget paths of the stress-check screens (top, questionnaire, result),
// shared by their builders and their tests.
namespace events::stresscheck_paths {

// "StressCheckTop": categories, start, history.
constexpr const char* kTopScene = "StressCheckTop";
constexpr const char* kTopCanvas = "StressCheckTopCanvas";
// Category buttons "Category0".."Category3" below kCategories, each with
// its selected look in "Selected".
constexpr const char* kCategories = "Categories";
constexpr int kCategoryCount = 4;
constexpr const char* kStart = "StartButton";
constexpr const char* kNotYetDone = "NotYetDoneButton";
constexpr const char* kHistoryButton = "HistoryButton";
constexpr const char* kTopBack = "BackButton";
constexpr const char* kHistoryPOP = "HistoryPOP";
// History tabs "Tab0".."Tab2" below kTabs, each with "On" and its date in "Text".
constexpr const char* kTabs = "HistoryPOP/Window/Tabs";
constexpr int kTabCount = 3;
constexpr const char* kHistoryContent = "HistoryPOP/Window/Scroll/Content";
constexpr const char* kHistoryText = "HistoryPOP/Window/Scroll/Content/Comments";
constexpr const char* kHistoryMemo = "HistoryPOP/Window/Scroll/Content/Memo";
constexpr const char* kHistoryScroll = "HistoryPOP/Window/Scroll";
constexpr const char* kHistoryEditor = "HistoryPOP/Window/MemoEditor";
constexpr const char* kHistorySend = "HistoryPOP/Window/SendButton";
constexpr const char* kHistoryClose = "HistoryPOP/Window/CloseButton";

// "StressCheckMain": the questionnaire.
constexpr const char* kMainScene = "StressCheckMain";
constexpr const char* kMainCanvas = "StressCheckMainCanvas";
constexpr const char* kQuestion = "QuestionBox/Text";
// Answer buttons "Answer0".."Answer5" below kAnswers, each with "Text" and
// its selected look "Selected" holding "SelectedText".
constexpr const char* kAnswers = "Answers";
constexpr int kAnswerCount = 6;
constexpr const char* kBack = "BackButton";
constexpr const char* kNext = "NextButton";
constexpr const char* kGauge = "Gauge";
constexpr const char* kGaugeArrow = "GaugeArrow";

// "StressCheckResult": the server's comments and the memo.
constexpr const char* kResultScene = "StressCheckResult";
constexpr const char* kResultCanvas = "StressCheckResultCanvas";
constexpr const char* kResultText = "Scroll/Content/Comments";
constexpr const char* kResultMemo = "Scroll/Content/Memo";
constexpr const char* kResultEditor = "MemoEditor";
constexpr const char* kResultSend = "SendButton";
constexpr const char* kResultHome = "HomeButton";

}  // namespace events::stresscheck_paths
