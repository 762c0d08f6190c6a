#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/ByPassScrollView.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/RaisedWhileShown.h"
#include "game/core/widgets/SelectionInView.h"
#include "game/ui/Help.h"
#include "game/ui/HelpPaths.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace hp = ui_paths::help;

namespace {

namespace bars = screens::bars;

// Everything stays in the room the kept header and footer leave.
constexpr float kRoomH = bars::kBottom - bars::kTop;
constexpr float kRowHeight = 110, kRowGap = 14;
// A pop-up's window, raised from the canvas centre to the room's centre, and
// its parts from the window's top.
constexpr float kWindowW = 1400, kWindowH = kRoomH - 10;
constexpr float kWindowRaise = 1080 / 2.0f - (bars::kTop + bars::kBottom) / 2;
constexpr float kTitleY = 20, kTitleH = 80, kViewY = 110, kViewH = 460, kButtonsY = 590, kButtonH = 90;

// A scroll view's bar, a thin track with its handle.
ui::Node ScrollbarNode(Color track, Color handle) {
    return {.name = hp::kScrollbar,
            .place = At({1300, -10}, {14, kViewH - 20}),
            .image = ui::ImageSpec{.color = track},
            .children = {{.name = "Handle", .place = {ui::Anchor::Fill}, .image = ui::ImageSpec{.color = handle}}}};
}

// One layer of a pop-up's scroll: a masked view of the content and its bar.
ui::Node ScrollLayer(const char* layer, const char* view, std::vector<ui::Node> content, bool input) {
    ui::Node scroll{.name = view,
                    .place = At({40, -kViewY}, {1320, kViewH}),
                    .parts = {ui::MaskPart{.rectangle = true}},
                    .children = {{.name = "Content",
                                  .place = {ui::Anchor::TopWide, {-20, 0}, {-40, kViewH}},
                                  .parts = {ui::LayoutPart{.vertical = true, .spacing = 20}, ui::SizeFitterPart{}},
                                  .children = std::move(content)},
                                 ScrollbarNode(Color(1, 1, 1, 0.12f), kAccent)}};
    ui::Node node{.name = layer, .place = {ui::Anchor::Fill}};
    if (input) {
        // Takes drags over the whole view; its layer is never drawn.
        scroll.image = ui::ImageSpec{.color = Color(1, 1, 1, 0)};
        scroll.parts.push_back(ui::ScrollPart{});
        node.group = ui::GroupSpec{.alpha = 0};
    }
    node.children.push_back(std::move(scroll));
    return node;
}

// A pop-up with a title, a scrolling content of texts and a close button.
// The content is built twice: once on the layer that takes the input and
// once on the layer that shows it.
ui::Node PopUp(const char* name, const std::vector<ui::Node>& content, std::vector<ui::Node> extra) {
    std::vector<ui::Node> window = {
        Label("Title", At({40, -kTitleY}, {1320, kTitleH}), "", 46, kText, TextAnchor::MiddleCenter),
        ScrollLayer("ViewLayer", "View", content, false), ScrollLayer("InputLayer", "Scroll", content, true),
        TextButton("CloseButton", At({1200, -kButtonsY}, {160, kButtonH}), "×", kRow, 48)};
    for (auto& n : extra) window.push_back(std::move(n));
    ui::Node pop = Modal(name, {kWindowW, kWindowH}, std::move(window));
    pop.children.front().place.offset.y = kWindowRaise;
    pop.group = ui::GroupSpec{};
    return pop;
}

// The shown copy of a scroll view: the texts that the screen fills on the
// input view are copied onto it, and it follows the input view's scrolling.
class MirroredScroll {
public:
    MirroredScroll(const ui::Binder& bind, const char* inputLayer, const char* viewLayer,
                   const std::vector<std::pair<const char*, const char*>>& texts) {
        GameObject* input = bind.Object(ui::Join(inputLayer, "Scroll"));
        GameObject* view = bind.Object(ui::Join(viewLayer, "View"));
        if (!input || !view) return;
        for (const auto& [from, to] : texts) pairs_.emplace_back(bind.Get<Text>(from), bind.Get<Text>(to));
        Bar(input, true);
        Bar(view, false);
        auto* mirror = input->AddComponent<ByPassScrollView>();
        mirror->thisParentLayer = bind.Object(inputLayer);
        mirror->targetParentLayer = bind.Object(viewLayer);
        mirror->targetScrollViewObj = view;
    }
    // After the screen has filled its texts.
    void CopyTexts() const {
        for (const auto& [from, to] : pairs_) {
            if (!from || !to) continue;
            to->text = from->text;
            to->transform()->sizeDelta = from->transform()->sizeDelta;
            to->transform()->MarkChanged();
            to->gameObject()->SetActive(from->gameObject()->activeSelf());
        }
    }

private:
    // The input view's bar can be dragged; the shown one only follows.
    static void Bar(GameObject* view, bool input) {
        const ui::Binder bind(view);
        GameObject* track = bind.Object(hp::kScrollbar);
        GameObject* handle = bind.Object(hp::kScrollbarHandle);
        if (!track || !handle) return;
        auto* bar = track->AddComponent<Scrollbar>();
        bar->handleRect = handle->transform();
        bar->direction = Scrollbar::Direction::BottomToTop;
        bar->navigation.mode = Navigation::Mode::None;
        if (!input) {
            bar->set_interactable(false);
            return;
        }
        if (auto* scroll = view->GetComponent<ScrollRect>()) scroll->verticalScrollbar = bar;
    }

    std::vector<std::pair<Ref<Text>, Ref<Text>>> pairs_;
};

ui::Node BodyText(const char* name) {
    return Label(name, At({0, 0}, {1320, 100}), "", 32, kText, TextAnchor::UpperLeft);
}

ui::Node Tree(const std::vector<help::Topic>& topics, bool inquiry) {
    std::vector<ui::Node> rows;
    for (const help::Topic& t : topics) rows.push_back(TextButton(t.key, At({0, 0}, {1500, kRowHeight}), "", kRow, 36));
    std::vector<ui::Node> list = {
        {.name = "Viewport",
         .place = At({0, 0}, {1500, kRoomH}),
         .parts = {ui::MaskPart{.rectangle = true}, ui::ScrollPart{.content = "Content"}},
         .children = {
             {.name = "Content",
              .place = {ui::Anchor::TopWide, {0, 0}, {0, kRoomH}},
              // The rows keep their height; the content grows with them.
              .parts = {ui::LayoutPart{
                            .vertical = true, .spacing = kRowGap, .expandHeight = false, .controlHeight = false},
                        ui::SizeFitterPart{}},
              .children = std::move(rows)}}}};
    if (inquiry) list.push_back(TextButton("InquiryButton", At({1540, 0}, {340, kRowHeight}), "✉", kAccent, 44));
    return ScreenCanvas(hp::kRoot,
                        {Box("Topics", At({20, bars::Below(0)}, {1880, kRoomH}), kBackground, std::move(list))});
}

// A pop-up's shade takes the taps of everything below it, the kept bars included.
ui::Node PopUpTree(bool inquiry) {
    std::vector<ui::Node> children = {PopUp(hp::kPopUp, {BodyText("Text"), BodyText("Text2")}, {})};
    if (inquiry)
        children.push_back(PopUp(hp::kToiawase, {BodyText("Text")},
                                 {TextButton("MailButton", At({500, -kButtonsY}, {400, kButtonH}), "", kAccent, 36)}));
    return {.name = hp::kPopUpRoot,
            .parts = {ui::CanvasPart{
                .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = RaisedWhileShown::kOverBars}},
            .children = std::move(children)};
}

// The screen on its canvas, its pop-ups on theirs (that root in popUpRoot, when asked).
template <class Screen>
Screen* BuildScreen(Scene& scene, bool inquiry, GameObject** popUpRoot = nullptr) {
    const std::vector<help::Topic>& topics = Screen().topics();
    GameObject* root = ui::Build(Tree(topics, inquiry), scene);
    ui::Binder bind(root);
    const ui::Binder pops(ui::Build(PopUpTree(inquiry), scene));
    if (popUpRoot) *popUpRoot = pops.root();
    root->SetActive(false);
    auto* screen = root->AddComponent<Screen>();
    auto mirror =
        std::make_shared<const MirroredScroll>(pops, hp::kInputLayer, hp::kViewLayer,
                                               std::vector<std::pair<const char*, const char*>>{
                                                   {hp::kPopUpText, hp::kViewText}, {hp::kPopUpText2, hp::kViewText2}});
    for (const help::Topic& t : topics) {
        screen->captions[t.key] = bind.Get<Text>(hp::TopicButton(t.key) + "/Text");
        if (auto* b = bind.Get<Button>(hp::TopicButton(t.key)))
            b->onClick.AddListener([s = Ref<Screen>(screen), key = std::string(t.key), mirror] {
                if (!s) return;
                s->SetPOPUPHelpText(key);
                mirror->CopyTexts();
                s->ShowHelpCanvas();
            });
    }
    screen->popUpObj = pops.Object(hp::kPopUp);
    screen->popUpTitleText = pops.Get<Text>(hp::kPopUpTitle);
    screen->popUpText = pops.Get<Text>(hp::kPopUpText);
    screen->scrollRect = pops.Get<ScrollRect>(hp::kScroll);
    screen->content = pops.Get<ContentSizeFitter>(hp::kContent);
    Ref<GameObject> pop = screen->popUpObj;
    if (auto* close = pops.Get<Button>(hp::kClose))
        close->onClick.AddListener([pop] {
            if (pop) pop->SetActive(false);
        });
    // A topic selected by the keys below the view scrolls into it.
    if (auto* list = bind.Get<ScrollRect>(hp::kTopicList))
        list->gameObject()->AddComponent<SelectionInView>()->scroll = list;
    // The first topic; a pop-up takes the selection and gives it back.
    FirstSelection::On(root, {bind.Object("Topics")});
    FirstSelection::On(screen->popUpObj.get(), {pops.Get<Button>(hp::kClose)});
    return screen;
}

void BuildHelp(Scene& scene) {
    GameObject* popUps = nullptr;
    auto* help = BuildScreen<HelpManager>(scene, true, &popUps);
    GameObject* root = help->gameObject();
    ui::Binder bind(root);
    const ui::Binder pops(popUps);
    help->popUpText2 = pops.Get<Text>(hp::kPopUpText2);
    help->popUpObj_toiawase = pops.Object(hp::kToiawase);
    help->toiawaseScrollRect = pops.Get<ScrollRect>(hp::kToiawaseScroll);
    help->toiawaseContentSizeFitter = pops.Get<ContentSizeFitter>(hp::kToiawaseContent);
    help->toiawaseTitleText = pops.Get<Text>(hp::kToiawaseTitle);
    help->toiawaseText = pops.Get<Text>(hp::kToiawaseText);
    help->toiawaseButtonText = pops.Get<Text>(std::string(hp::kToiawaseButton) + "/Text");
    auto mirror = std::make_shared<const MirroredScroll>(
        pops, hp::kToiawaseInputLayer, hp::kToiawaseViewLayer,
        std::vector<std::pair<const char*, const char*>>{{hp::kToiawaseText, hp::kToiawaseViewText}});
    if (auto* b = bind.Get<Button>(hp::kInquiryButton))
        b->onClick.AddListener([h = Ref<HelpManager>(help), mirror] {
            if (!h) return;
            h->ShowToiawase();
            mirror->CopyTexts();
        });
    Ref<GameObject> pop = help->popUpObj_toiawase;
    if (auto* close = pops.Get<Button>(hp::kToiawaseClose))
        close->onClick.AddListener([pop] {
            if (pop) pop->SetActive(false);
        });
    FirstSelection::On(pop.get(), {pops.Get<Button>(hp::kToiawaseButton), pops.Get<Button>(hp::kToiawaseClose)});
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
