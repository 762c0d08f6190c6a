#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/ui/Help.h"
#include "game/ui/HelpPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace hp = ui_paths::help;

namespace {

constexpr float kRowHeight = 110, kRowGap = 14;

// A pop-up with a title, a scrolling content of texts and a close button.
ui::Node PopUp(const char* name, std::vector<ui::Node> content, std::vector<ui::Node> extra) {
    std::vector<ui::Node> window = {
        Label("Title", At({40, -30}, {1320, 90}), "", 46, kText, TextAnchor::MiddleCenter),
        {.name = "Scroll",
         .place = At({40, -140}, {1320, 600}),
         .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{}},
         .children = {{.name = "Content",
                       .place = {ui::Anchor::TopWide, {0, 0}, {0, 600}},
                       .parts = {ui::LayoutPart{.vertical = true, .spacing = 20}, ui::SizeFitterPart{}},
                       .children = std::move(content)}}},
        TextButton("CloseButton", At({1200, -770}, {160, 90}), "×", kRow, 48)};
    for (auto& n : extra) window.push_back(std::move(n));
    ui::Node pop = Modal(name, {1400, 900}, std::move(window));
    pop.group = ui::GroupSpec{};
    return pop;
}

ui::Node BodyText(const char* name) {
    return Label(name, At({0, 0}, {1320, 100}), "", 32, kText, TextAnchor::UpperLeft);
}

ui::Node Tree(const std::vector<help::Topic>& topics, bool inquiry) {
    std::vector<ui::Node> rows;
    for (const help::Topic& t : topics) rows.push_back(TextButton(t.key, At({0, 0}, {1500, kRowHeight}), "", kRow, 36));
    std::vector<ui::Node> list = {
        {.name = "Viewport",
         .place = At({0, 0}, {1500, 880}),
         .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{.content = "Content"}},
         .children = {{.name = "Content",
                       .place = {ui::Anchor::TopWide, {0, 0}, {0, 880}},
                       .parts = {ui::LayoutPart{.vertical = true, .spacing = kRowGap}, ui::SizeFitterPart{}},
                       .children = std::move(rows)}}}};
    if (inquiry) list.push_back(TextButton("InquiryButton", At({1540, 0}, {340, kRowHeight}), "✉", kAccent, 44));
    std::vector<ui::Node> children = {Box("Topics", At({20, -160}, {1880, 880}), kBackground, std::move(list)),
                                      PopUp(hp::kPopUp, {BodyText("Text"), BodyText("Text2")}, {})};
    if (inquiry)
        children.push_back(PopUp(hp::kToiawase, {BodyText("Text")},
                                 {TextButton("MailButton", At({500, -770}, {400, 90}), "", kAccent, 36)}));
    return ScreenCanvas(hp::kRoot, std::move(children));
}

template <class Screen>
Screen* BuildScreen(Scene& scene, bool inquiry) {
    const std::vector<help::Topic>& topics = Screen().topics();
    GameObject* root = ui::Build(Tree(topics, inquiry), scene);
    ui::Binder bind(root);
    root->SetActive(false);
    auto* screen = root->AddComponent<Screen>();
    for (const help::Topic& t : topics) {
        screen->captions[t.key] = bind.Get<Text>(hp::TopicButton(t.key) + "/Text");
        if (auto* b = bind.Get<Button>(hp::TopicButton(t.key)))
            b->onClick.AddListener([s = Ref<Screen>(screen), key = std::string(t.key)] {
                if (!s) return;
                s->SetPOPUPHelpText(key);
                s->ShowHelpCanvas();
            });
    }
    screen->popUpObj = bind.Object(hp::kPopUp);
    screen->popUpTitleText = bind.Get<Text>(hp::kPopUpTitle);
    screen->popUpText = bind.Get<Text>(hp::kPopUpText);
    screen->scrollRect = bind.Get<ScrollRect>(hp::kScroll);
    screen->content = bind.Get<ContentSizeFitter>(hp::kContent);
    Ref<GameObject> pop = screen->popUpObj;
    if (auto* close = bind.Get<Button>(hp::kClose))
        close->onClick.AddListener([pop] {
            if (pop) pop->SetActive(false);
        });
    // The first topic; a pop-up takes the selection and gives it back.
    FirstSelection::On(root, {bind.Object("Topics")});
    FirstSelection::On(screen->popUpObj.get(), {bind.Get<Button>(hp::kClose)});
    return screen;
}

void BuildHelp(Scene& scene) {
    auto* help = BuildScreen<HelpManager>(scene, true);
    GameObject* root = help->gameObject();
    ui::Binder bind(root);
    help->popUpText2 = bind.Get<Text>(hp::kPopUpText2);
    help->popUpObj_toiawase = bind.Object(hp::kToiawase);
    help->toiawaseScrollRect = bind.Get<ScrollRect>(hp::kToiawaseScroll);
    help->toiawaseContentSizeFitter = bind.Get<ContentSizeFitter>(hp::kToiawaseContent);
    help->toiawaseTitleText = bind.Get<Text>(hp::kToiawaseTitle);
    help->toiawaseText = bind.Get<Text>(hp::kToiawaseText);
    help->toiawaseButtonText = bind.Get<Text>(std::string(hp::kToiawaseButton) + "/Text");
    if (auto* b = bind.Get<Button>(hp::kInquiryButton))
        b->onClick.AddListener([h = Ref<HelpManager>(help)] {
            if (h) h->ShowToiawase();
        });
    Ref<GameObject> pop = help->popUpObj_toiawase;
    if (auto* close = bind.Get<Button>(hp::kToiawaseClose))
        close->onClick.AddListener([pop] {
            if (pop) pop->SetActive(false);
        });
    FirstSelection::On(pop.get(), {bind.Get<Button>(hp::kToiawaseButton), bind.Get<Button>(hp::kToiawaseClose)});
    root->SetActive(true);
}

void BuildFaq(Scene& scene) { BuildScreen<FAQScript>(scene, false)->gameObject()->SetActive(true); }
void BuildEventFaq(Scene& scene) { BuildScreen<EventFAQ>(scene, false)->gameObject()->SetActive(true); }

}  // namespace

void RegisterHelpScenes() {
    SceneManager::Register(hp::kHelpScene, &BuildHelp);
    SceneManager::Register(hp::kFaqScene, &BuildFaq);
    SceneManager::Register(hp::kEventFaqScene, &BuildEventFaq);
}
