// The stress-check screens: the top with its history pop-up, the
// questionnaire and the result.
#include "engine/core/SceneManager.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/Gauges.h"
#include "game/economy/SceneBack.h"
#include "game/events/MiniGameLabels.h"
#include "game/events/MiniGameScenes.h"
#include "game/events/MiniGameWiring.h"
#include "game/events/StressCheckMain.h"
#include "game/events/StressCheckManager.h"
#include "game/events/StressCheckPaths.h"
#include "game/events/StressCheckResult.h"
#include "game/flow/ChangeSceneAsync.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::stresscheck_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// In the order of the numbers passed to SetCategory: the button captioned by entry 3 selects
// "all".
constexpr const char* kCategoryCaptions[paths::kCategoryCount] = {"CategoryA", "CategoryB", "CategoryC", "CategoryAll"};

std::string Cap(const char* key) { return MiniGameCaption(key); }

// Every screen lies between the kept header and footer.
using screens::bars::Below;

// A button whose selected look ("Selected") sits under its caption.
ui::Node SelectableButton(std::string name, ui::Place place, std::string caption, int fontSize) {
    const Vector2 size = place.size;
    // "Selected" has to stay the first child: that puts it beneath the caption, and MainTree
    // reaches it as children[0]. The caption is inset by 30 on both sides, so a 900 wide button
    // leaves 840 for text.
    return {.name = std::move(name),
            .place = place,
            .image = ui::ImageSpec{.color = kButton},
            .parts = {ui::ButtonPart{}},
            .children = {Hidden(Box("Selected", At({0, 0}, size), kAccent)),
                         Label("Text", At({30, 0}, {size.x - 60, size.y}), std::move(caption), fontSize, kText)}};
}

// A scroll view whose content stacks its texts and fits their height.
ui::Node TextScroll(ui::Place place, std::vector<ui::Node> texts) {
    // "Scroll" and "Content" are parts of the widget paths, such as "Scroll/Content/Memo", so
    // renaming either breaks the lookups in the builders. The size fitter lets the content grow
    // beyond the visible area, which is what makes it scroll.
    return {
        .name = "Scroll",
        .place = place,
        .image = ui::ImageSpec{.color = kRow},
        .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{}},
        .children = {{.name = "Content",
                      .place = {ui::Anchor::TopWide, {0, 0}, {-40, place.size.y}},
                      .parts = {ui::LayoutPart{.vertical = true, .padding = 20, .spacing = 24}, ui::SizeFitterPart{}},
                      .children = std::move(texts)}}};
}

// Starts empty with a placeholder height of 60. The screens set the text at run time and then fit
// the height to it.
ui::Node BodyText(const char* name, int fontSize, Color color) {
    return Label(name, At({0, 0}, {1000, 60}), "", fontSize, color, TextAnchor::UpperLeft);
}

// The names given here have to agree with the kHistory paths and kTabs. Tabs are 240 wide at steps
// of 260, so the third runs from 520 to 760 and fits the 780 wide row.
ui::Node HistoryPop() {
    std::vector<ui::Node> tabs;
    for (int i = 0; i < paths::kTabCount; ++i)
        tabs.push_back({.name = "Tab" + std::to_string(i),
                        .place = At({static_cast<float>(i) * 260.0f, 0}, {240, 80}),
                        .image = ui::ImageSpec{.color = kButton},
                        .parts = {ui::ButtonPart{}},
                        .children = {Hidden(Box("On", At({0, 0}, {240, 80}), kAccent)),
                                     Label("Text", At({0, 0}, {240, 80}), "", 36, kText, TextAnchor::MiddleCenter)}});
    ui::Node pop = Modal(
        paths::kHistoryPOP, {1300, 680},
        {Label("Title", At({0, -15}, {1300, 65}), Cap("History"), 44, kAccent, TextAnchor::MiddleCenter),
         {.name = "Tabs", .place = At({60, -95}, {780, 80}), .children = std::move(tabs)},
         TextScroll(At({60, -190}, {1180, 270}),
                    {BodyText("Comments", 32, kText),
                     Label("MemoCaption", At({0, 0}, {1000, 50}), Cap("Memo"), 30, kAccent, TextAnchor::UpperLeft),
                     BodyText("Memo", 30, kDimText)}),
         TextField("MemoEditor", At({60, -475}, {900, 80}), false, Cap("MemoHint")),
         TextButton("SendButton", At({990, -475}, {250, 80}), Cap("Send"), kAccent, 34, kDarkText),
         TextButton("CloseButton", At({450, -580}, {400, 80}), Cap("Close"), kButton, 34)});
    // Stays hidden until HistoryRoutine has results to show.
    pop.active = false;
    return pop;
}

// Buttons are 120 high at steps of 140: the fourth starts at -420 and ends at -540, exactly the
// height of the categories box. A fifth would need a taller box or smaller steps.
ui::Node TopTree() {
    std::vector<ui::Node> categories;
    for (int i = 0; i < paths::kCategoryCount; ++i)
        categories.push_back(SelectableButton("Category" + std::to_string(i),
                                              At({0, -static_cast<float>(i) * 140.0f}, {900, 120}),
                                              Cap(kCategoryCaptions[i]), 40));
    // The pop-up comes last among the children so that it lies over the rest of the screen.
    return ScreenCanvas(
        paths::kTopCanvas,
        {Label("Title", At({0, Below(0)}, {1920, 70}), Cap("CheckTitle"), 46, kAccent, TextAnchor::MiddleCenter),
         Label("Lead", At({160, Below(75)}, {1200, 50}), Cap("CheckLead"), 34, kDimText),
         {.name = paths::kCategories, .place = At({160, Below(140)}, {900, 540}), .children = std::move(categories)},
         TextButton(paths::kNotYetDone, At({1180, Below(140)}, {560, 110}), Cap("NotYetDone"), kRow, 36),
         TextButton(paths::kHistoryButton, At({1180, Below(280)}, {560, 110}), Cap("History"), kRow, 36),
         TextButton(paths::kStart, At({1180, Below(540)}, {560, 140}), Cap("CheckStart"), kAccent, 48, kDarkText),
         TextButton(paths::kTopBack, At({1180, Below(420)}, {560, 90}), Cap("Back"), kButton, 38),
         HistoryPop()});
}

// Nests a fill in a mask in a track, all of the same size. WireGauge finds the inner two by the
// names "Mask" and "Fill", so both gauges can share this shape.
ui::Node Gauge(const char* name, float y, float height) {
    return {.name = name,
            .place = At({160, y}, {1600, height}),
            .image = ui::ImageSpec{.color = kTrack},
            .parts = {ui::MaskPart{.rectangle = true}},
            .children = {{.name = "Mask",
                          .place = At({0, 0}, {1600, height}),
                          .parts = {ui::MaskPart{.rectangle = true}},
                          .children = {Box("Fill", At({0, 0}, {1600, height}), kAccent)}}}};
}

// Lays the answers out in two columns, filled row by row. Answer 3 gets column 1 and row 1, so x
// is 820 and y is -96. The third row starts at -192 and ends at -276, the height of the answers
// box.
ui::Node MainTree() {
    std::vector<ui::Node> answers;
    for (int i = 0; i < paths::kAnswerCount; ++i) {
        ui::Node b = SelectableButton(
            "Answer" + std::to_string(i),
            At({static_cast<float>(i % 2) * 820.0f, -static_cast<float>(i / 2) * 96.0f}, {780, 84}), "", 34);
        // Puts a second caption inside the "Selected" node, so it appears and disappears with the
        // selected look. Its 720 width matches the normal caption, which is 780 less 60.
        b.children[0].children.push_back(Label("SelectedText", At({30, 0}, {720, 84}), "", 34, kDarkText));
        answers.push_back(std::move(b));
    }
    return ScreenCanvas(
        paths::kMainCanvas,
        {Label("Title", At({0, Below(0)}, {1920, 60}), Cap("CheckTitle"), 40, kAccent, TextAnchor::MiddleCenter),
         Gauge(paths::kGauge, Below(70), 24),
         Gauge(paths::kGaugeArrow, Below(100), 8),
         Box("QuestionBox", At({160, Below(120)}, {1600, 200}), kPanel,
             {Label("Text", At({50, -12}, {1500, 176}), "", 36, kText)}),
         {.name = paths::kAnswers, .place = At({160, Below(330)}, {1600, 276}), .children = std::move(answers)},
         TextButton(paths::kBack, At({160, Below(620)}, {360, 90}), Cap("Previous"), kButton, 38),
         TextButton(paths::kNext, At({1400, Below(620)}, {360, 90}), Cap("Next"), kAccent, 38, kDarkText)});
}

// Uses the same scroll structure as the history pop-up, but directly below the canvas, so its
// paths begin with "Scroll" and have no window in front.
ui::Node ResultTree() {
    return ScreenCanvas(
        paths::kResultCanvas,
        {Label("Title", At({0, Below(0)}, {1920, 70}), Cap("CheckResult"), 46, kAccent, TextAnchor::MiddleCenter),
         TextScroll(At({160, Below(80)}, {1600, 430}),
                    {BodyText("Comments", 34, kText),
                     Label("MemoCaption", At({0, 0}, {1000, 50}), Cap("Memo"), 30, kAccent, TextAnchor::UpperLeft),
                     BodyText("Memo", 30, kDimText)}),
         TextField(paths::kResultEditor, At({160, Below(520)}, {1250, 90}), false, Cap("MemoHint")),
         TextButton(paths::kResultSend, At({1450, Below(520)}, {310, 90}), Cap("Send"), kAccent, 38, kDarkText),
         TextButton(paths::kResultHome, At({160, Below(620)}, {300, 90}), Cap("Back"), kButton, 38)});
}

// The component goes on the mask object and gets the fill as its target. Returns null when the
// mask is not found, so the screen's gauge reference can be empty.
GaugeMaskScript* WireGauge(const ui::Binder& bind, const std::string& path) {
    GameObject* mask = bind.Object(path + "/Mask");
    if (!mask) return nullptr;
    auto* gauge = mask->AddComponent<GaugeMaskScript>();
    gauge->targets = {bind.Object(path + "/Mask/Fill")};
    return gauge;
}

// The memo editor copies its text as it changes; the send button posts it.
template <class Screen>
void WireMemo(const ui::Binder& bind, Ref<Screen> self, const char* editor, const char* send) {
    // Both handlers capture this reference by value, since they run long after this function has
    // returned.
    Ref<InputField> field = bind.Get<InputField>(editor);
    if (field)
        field->onValueChanged.AddListener([self, field](std::string) {
            // Tested when the event fires, as the screen or the field may be gone by then.
            if (self && field) self->SetMemoText(field.get());
        });
    // The field may be null here: SendMemoText then skips the copy and posts the memo already on
    // display.
    OnClick(bind.Get<Button>(send), self, [field](Screen& s) { s.SendMemoText(field.get()); });
}

}  // namespace

// Builds the widget tree first, because the lookups need it, then puts the manager on a root
// object of its own and fills its references. The paths used here have to match the names in
// TopTree.
void BuildStressCheckTop(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(TopTree(), scene));
    GameObject* host = scene.CreateRoot("StressCheckManager");
    auto* m = host->AddComponent<StressCheckManager>();
    Ref<StressCheckManager> self = m;
    // StartRoutine loads the questionnaire through this component; without it a successful start
    // would only switch input back on.
    m->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    for (int i = 0; i < paths::kCategoryCount; ++i) {
        const std::string button = std::string(paths::kCategories) + "/Category" + std::to_string(i);
        // Buttons and selected looks are pushed in step, so index i means the same category in
        // both vectors and in SetCategory.
        m->categoryButtons.push_back(bind.Get<Button>(button));
        m->buttonImages.push_back(bind.Object(button + "/Selected"));
        // The index is captured by value, because the loop variable no longer exists when the
        // button is clicked.
        OnClick(bind.Get<Button>(button), self, [i](StressCheckManager& s) { s.SetCategory(i); });
    }
    m->startButton = bind.Get<Button>(paths::kStart);
    m->historyPOP = bind.Object(paths::kHistoryPOP);
    // The three tab vectors share one index, which is also the position in the history that
    // SetHistory shows.
    for (int i = 0; i < paths::kTabCount; ++i) {
        const std::string tab = std::string(paths::kTabs) + "/Tab" + std::to_string(i);
        m->TabBUttons.push_back(bind.Get<Button>(tab));
        m->TabOnImages.push_back(bind.Object(tab + "/On"));
        m->historyDateTexts.push_back(bind.Get<Text>(tab + "/Text"));
        OnClick(bind.Get<Button>(tab), self, [i](StressCheckManager& s) { s.SetHistory(i); });
    }
    m->historyText = bind.Get<Text>(paths::kHistoryText);
    m->memoText = bind.Get<Text>(paths::kHistoryMemo);
    // The editor and the memo text are separate widgets: HistoryDisplay writes both, and WireMemo
    // below carries later typing from one to the other.
    m->inputField = bind.Get<InputField>(paths::kHistoryEditor);
    m->scrollRect = bind.Get<ScrollRect>(paths::kHistoryScroll);
    m->contentSizeFitter = bind.Object(paths::kHistoryContent);
    OnClick(bind.Get<Button>(paths::kStart), self, [](StressCheckManager& s) { s.CheckStart(); });
    OnClick(bind.Get<Button>(paths::kNotYetDone), self, [](StressCheckManager& s) { s.NoImplement(); });
    OnClick(bind.Get<Button>(paths::kHistoryButton), self, [](StressCheckManager& s) { s.CheckHistory(); });
    // Closing just hides the pop-up. The next CheckHistory fetches again and goes back to the
    // first tab.
    OnClick(bind.Get<Button>(paths::kHistoryClose), self, [](StressCheckManager& s) {
        if (s.historyPOP) s.historyPOP->SetActive(false);
    });
    WireMemo(bind, self, paths::kHistoryEditor, paths::kHistorySend);
    economy::BindBack(scene, bind.Get<Button>(paths::kTopBack));
    // The start button cannot be pressed until a category is chosen, so other candidates follow
    // it.
    FirstSelection::On(bind.root(),
                       {bind.Get<Button>(paths::kStart), bind.Get<Button>(paths::kNotYetDone), bind.root()});
    // The pop-up has a selection of its own, since it opens later than the screen around it.
    FirstSelection::On(bind.Object(paths::kHistoryPOP), {bind.Get<Button>(paths::kHistoryClose)});
}

// Connects the questionnaire's widgets to StressCheckMain, which receives answers by number and
// moves between questions through Back and Next.
void BuildStressCheckMain(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(MainTree(), scene));
    GameObject* host = scene.CreateRoot("StressCheckMain");
    auto* m = host->AddComponent<StressCheckMain>();
    Ref<StressCheckMain> self = m;
    m->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    m->questionText = bind.Get<Text>(paths::kQuestion);
    // Four vectors grow together here, so entry i of each belongs to the answer that the click
    // handler reports as i.
    for (int i = 0; i < paths::kAnswerCount; ++i) {
        const std::string answer = std::string(paths::kAnswers) + "/Answer" + std::to_string(i);
        m->answerButtons.push_back(bind.Get<Button>(answer));
        m->answerTexts.push_back(bind.Get<Text>(answer + "/Text"));
        // Each answer has two text widgets, the normal caption and the one inside the selected
        // look, so both need the answer's wording.
        m->answerTexts_Select.push_back(bind.Get<Text>(answer + "/Selected/SelectedText"));
        m->selectImageObjects.push_back(bind.Object(answer + "/Selected"));
        OnClick(bind.Get<Button>(answer), self, [i](StressCheckMain& s) { s.Answer(i); });
    }
    m->back = bind.Get<Button>(paths::kBack);
    m->next = bind.Get<Button>(paths::kNext);
    OnClick(m->back.get(), self, [](StressCheckMain& s) { s.Back(); });
    OnClick(m->next.get(), self, [](StressCheckMain& s) { s.Next(); });
    // The two gauges differ in path and size but are wired alike, each with its own mask
    // component.
    m->gaugeMaskScript = WireGauge(bind, paths::kGauge);
    m->gaugeMaskScript_arrow = WireGauge(bind, paths::kGaugeArrow);
    FirstSelection::On(bind.root(), {bind.Object(paths::kAnswers)});
}

// The text references have to be set before Start runs, since Start skips an empty resultText and
// the comments would stay blank. No scene loader is added, as leaving goes through BindBack.
void BuildStressCheckResult(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(ResultTree(), scene));
    GameObject* host = scene.CreateRoot("StressCheckResult");
    auto* r = host->AddComponent<StressCheckResult>();
    r->resultText = bind.Get<Text>(paths::kResultText);
    r->memoText = bind.Get<Text>(paths::kResultMemo);
    // The same wiring as for the history memo; here the id sent comes from the finished check and
    // not from a selected tab.
    WireMemo(bind, Ref<StressCheckResult>(r), paths::kResultEditor, paths::kResultSend);
    economy::BindBack(scene, bind.Get<Button>(paths::kResultHome));
    FirstSelection::On(bind.root(), {bind.Get<Button>(paths::kResultHome), bind.root()});
}

}  // namespace events
