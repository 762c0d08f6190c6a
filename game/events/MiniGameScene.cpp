// The mini-game start screen and the quiz.
#include "engine/core/SceneManager.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/RaisedWhileShown.h"
#include "game/core/widgets/TabManager.h"
#include "game/economy/SceneBack.h"
#include "game/events/MiniGameLabels.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MiniGamePaths.h"
#include "game/events/MiniGameScenes.h"
#include "game/events/MiniGameWiring.h"
#include "game/events/QuizScreen.h"
#include "game/flow/ChangeSceneAsync.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::minigame_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// Places() indexes this table by button, so entry 0 colours Place1. Four colours are listed, and a
// kPlaceCount below four would not compile.
constexpr Color kPlaceColours[paths::kPlaceCount] = {
    {0.42f, 0.66f, 0.46f}, {0.72f, 0.52f, 0.38f}, {0.34f, 0.56f, 0.78f}, {0.62f, 0.50f, 0.74f}};

std::string Cap(const char* key) { return MiniGameCaption(key); }

ui::Node StatusBox() {
    // The captions are fixed here, while the three value labels start empty and get their text at
    // run time.
    return Box("Status", At({80, screens::bars::Below(10)}, {1760, 110}), kPanel,
               {Label("StaminaLabel", At({40, -20}, {260, 70}), Cap("Stamina"), 36, kDimText),
                Label("NowStamina", At({300, -20}, {160, 70}), "", 48, kAccent),
                Label("NeedLabel", At({520, -20}, {220, 70}), Cap("Need"), 36, kDimText),
                Label("NeedStamina", At({740, -20}, {160, 70}), "", 48, kText),
                Label("TrustLabel", At({1020, -20}, {260, 70}), Cap("Trust"), 36, kDimText),
                Label("Trust", At({1280, -20}, {300, 70}), "", 48, kAccent)});
}

ui::Node Places() {
    std::vector<ui::Node> buttons;
    for (int i = 0; i < paths::kPlaceCount; ++i) {
        // Two columns, filled row by row: i = 3 gives column 1, row 1, so x = 520 and y = -210.
        // With 490 by 190 buttons, four places fill the 1010 by 400 parent exactly; a fifth would
        // start a row below it.
        const float x = static_cast<float>(i % 2) * 520.0f, y = -static_cast<float>(i / 2) * 210.0f;
        // The name counts from 1 and doubles as the caption key. BuildMiniGame looks the button up
        // by the same "Place" + number, so both spellings must change together.
        buttons.push_back(TextButton("Place" + std::to_string(i + 1), At({x, y}, {490, 190}),
                                     Cap(("Place" + std::to_string(i + 1)).c_str()), kPlaceColours[i], 44, kDarkText));
    }
    return {.name = paths::kPlaces,
            .place = At({800, screens::bars::Below(190)}, {1010, 400}),
            .children = std::move(buttons)};
}

ui::Node RunButton(int i) {
    const std::string caption = Cap("Runs");
    // Keeps the caption up to "[num]" and appends the count, so "x[num]y" with i = 1 becomes "x2".
    // If the marker is absent, find returns npos, substr keeps the whole caption and the number
    // still goes at the end.
    const std::string label = caption.substr(0, caption.find("[num]")) + std::to_string(i + 1);
    // On and Off cover the same area. BuildMiniGame hands the pair to the TabManager as the two
    // looks of one tab, so these child names are part of the wiring.
    ui::Node on = Box("On", At({0, 0}, {200, 140}), kAccent);
    ui::Node off = Box("Off", At({0, 0}, {200, 140}), kButton);
    return {.name = "Runs" + std::to_string(i + 1),
            .place = At({30.0f + static_cast<float>(i) * 225.0f, 0}, {200, 140}),
            .image = ui::ImageSpec{.color = kButton},
            .parts = {ui::ButtonPart{}},
            .children = {std::move(on), std::move(off),
                         Label("Text", At({0, 0}, {200, 140}), label, 44, kText, TextAnchor::MiddleCenter)}};
}

// The pop-up's shade lies over the kept bars and takes their taps while it is up.
ui::Node SkipTree() {
    std::vector<ui::Node> runs;
    for (int i = 0; i < paths::kSkipRunCount; ++i) runs.push_back(RunButton(i));
    ui::Node pop =
        Modal(paths::kSkipPOP, {1200, 620},
              {Label("Title", At({0, -40}, {1200, 80}), Cap("SkipTitle"), 44, kAccent, TextAnchor::MiddleCenter),
               {.name = "Runs", .place = At({0, -170}, {1200, 140}), .children = std::move(runs)},
               TextButton("DecideButton", At({180, -420}, {400, 120}), Cap("Decide"), kAccent, 40, kDarkText),
               TextButton("CloseButton", At({620, -420}, {400, 120}), Cap("Close"), kButton, 40)});
    // Only the pop-up starts inactive, not its canvas. The close handler in BuildMiniGame returns
    // it to this state.
    pop.active = false;
    return {.name = paths::kSkipCanvas,
            .parts = {ui::CanvasPart{
                .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = RaisedWhileShown::kOverBars}},
            .children = {std::move(pop)}};
}

// The header names the screen; everything else sits between the kept bars.
ui::Node StartTree() {
    return ScreenCanvas(
        paths::kCanvas,
        {StatusBox(), Label("QuizLead", At({110, screens::bars::Below(130)}, {600, 50}), Cap("QuizLead"), 32, kDimText),
         TextButton("QuizButton", At({110, screens::bars::Below(190)}, {600, 400}), Cap("Quiz"), kAccent, 64,
                    kDarkText),
         Label("PlaceLead", At({800, screens::bars::Below(130)}, {1000, 50}), Cap("PlaceLead"), 32, kDimText), Places(),
         TextButton("SkipButton", At({1420, screens::bars::Below(610)}, {390, 100}), Cap("Skip"), kButton, 38),
         TextButton("BackButton", At({110, screens::bars::Below(610)}, {300, 100}), Cap("Back"), kButton, 38)});
}

ui::Node QuizTree() {
    std::vector<ui::Node> answers;
    // The captions stay empty until MiniGameQuiz::Start fills them. Three answers take 2 * 170 +
    // 140 = 480, the full height of the parent node below.
    for (int i = 0; i < paths::kAnswerCount; ++i)
        answers.push_back(TextButton("Answer" + std::to_string(i + 1),
                                     At({0, -static_cast<float>(i) * 170.0f}, {1400, 140}), "", kButton, 44));
    return ScreenCanvas(
        paths::kQuizCanvas,
        {Label("Title", At({0, -30}, {1920, 100}), Cap("Quiz"), 56, kAccent, TextAnchor::MiddleCenter),
         Box("QuestionBox", At({160, -160}, {1600, 300}), kPanel,
             {Label("Text", At({60, -30}, {1480, 240}), "", 48, kText, TextAnchor::MiddleCenter)}),
         {.name = paths::kAnswers, .place = At({260, -520}, {1400, 480}), .children = std::move(answers)}});
}

}  // namespace

// Builds the start screen and the skip pop-up as separate trees, puts the manager on a root object
// of its own, then connects the two by node path. The paths must match the names given in the tree
// functions above.
void BuildMiniGame(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(StartTree(), scene));
    const ui::Binder pop(ui::Build(SkipTree(), scene));
    GameObject* host = scene.CreateRoot("MiniGameManager");
    auto* m = host->AddComponent<MiniGameManager>();
    // The click handlers hold this Ref instead of the raw pointer, so OnClick can test whether the
    // manager still exists before calling it.
    Ref<MiniGameManager> self = m;
    m->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    m->NowMiniGameGaugeText = bind.Get<Text>(paths::kNowStamina);
    m->NeedMiniGameGaugeText = bind.Get<Text>(paths::kNeedStamina);
    m->TrustText = bind.Get<Text>(paths::kTrust);
    m->POPUP_Skip = pop.Object(paths::kSkipPOP);
    m->decideButton = pop.Get<Button>(paths::kSkipDecide);
    auto* tabs = pop.Object(paths::kSkipRuns)->AddComponent<TabManager>();
    // Tab indexes start at 0, so -1 matches no run button.
    tabs->tabNo = -1;
    for (int i = 0; i < paths::kSkipRunCount; ++i) {
        const std::string run = std::string(paths::kSkipRuns) + "/Runs" + std::to_string(i + 1);
        // The push order matters: index i holds the button for i + 1 runs, the same mapping
        // MiniGameSkipButtons uses for its enabled flags. The tab list below is filled in step, so
        // a tab and its button share an index.
        m->SkipTimesButtons.push_back(pop.Get<Button>(run));
        tabs->tabList.push_back(
            {.root = pop.Object(run), .ON = pop.Object(run + "/On"), .OFF = pop.Object(run + "/Off")});
        // The listener outlives this function, so it keeps a checked Ref and its own copy of i.
        Ref<TabManager> tabRef = tabs;
        if (auto* b = pop.Get<Button>(run))
            b->onClick.AddListener([tabRef, i] {
                if (tabRef) tabRef->ChangeTab(i);
            });
    }
    m->tabManager = tabs;
    OnClick(bind.Get<Button>(paths::kQuizButton), self, [](MiniGameManager& g) { g.MiniGameStart(); });
    // Counts from 1 because both the node names and the place number passed to MiniGameStart do.
    // The quiz button above passes no place.
    for (int i = 1; i <= paths::kPlaceCount; ++i)
        OnClick(bind.Get<Button>(std::string(paths::kPlaces) + "/Place" + std::to_string(i)), self,
                [i](MiniGameManager& g) { g.MiniGameStart(i); });
    OnClick(bind.Get<Button>(paths::kSkipButton), self, [](MiniGameManager& g) { g.POPUPShowMiniGameSkip(); });
    OnClick(pop.Get<Button>(paths::kSkipDecide), self, [](MiniGameManager& g) { g.MiniGameSkip(); });
    // Closing only hides the pop-up; the run chosen in the TabManager is not touched here.
    OnClick(pop.Get<Button>(paths::kSkipClose), self, [](MiniGameManager& g) {
        if (g.POPUP_Skip) g.POPUP_Skip->SetActive(false);
    });
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    FirstSelection::On(bind.root(), {bind.Get<Button>(paths::kQuizButton), bind.root()});
    // Reads POPUP_Skip and decideButton back from the manager, so it has to come after both are
    // assigned above.
    FirstSelection::On(m->POPUP_Skip.get(), {m->decideButton.get(), pop.Get<Button>(paths::kSkipClose)});
}

// Builds the quiz scene: the tree first, then the MiniGameQuiz component, whose text fields are
// bound to the empty labels so that its Start has somewhere to write.
void BuildMiniGameMain(Scene& scene) {
    const ui::Binder bind(ui::Build(QuizTree(), scene));
    GameObject* host = scene.CreateRoot("MiniGameQuiz");
    auto* q = host->AddComponent<MiniGameQuiz>();
    Ref<MiniGameQuiz> self = q;
    q->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    q->question = bind.Get<Text>(paths::kQuestionText);
    // Lets the loop fill three separate members by index. The table has three entries, so
    // kAnswerCount must not exceed three.
    Ref<Text>* labels[] = {&q->selection01, &q->selection02, &q->selection03};
    for (int i = 0; i < paths::kAnswerCount; ++i) {
        const std::string answer = std::string(paths::kAnswers) + "/Answer" + std::to_string(i + 1);
        *labels[i] = bind.Get<Text>(answer + "/Text");
        const int no = i + 1;  // the server takes the answer's position
        // The number is captured by value because the loop variable is gone by the time a button
        // is pressed. The first button sends 1, not 0.
        OnClick(bind.Get<Button>(answer), self, [no](MiniGameQuiz& quiz) { quiz.Answer(no); });
    }
    FirstSelection::On(bind.root(), {bind.Object(paths::kAnswers)});
}

}  // namespace events
