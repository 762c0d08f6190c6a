/*
 * Builds the header and the footer as widget trees, wires their managers and keeps both bars
 * across scene loads. CreateHeader and CreateFooter pass a tree and a wiring function to MakeBar,
 * which builds the tree, wires it, fills the manager's static slot and then calls Init. The trees
 * leave fixed captions blank, and KeepCaptions supplies them by path. Paths join the parts: node
 * names in the trees must agree with the constants in hp and fp, or the wiring does not find its
 * widgets.
 */
#include "game/ui/HeaderFooterBars.h"

#include "engine/ui/Selectable.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/screens/LabelKeeper.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/GaugeTexts.h"
#include "game/core/widgets/Gauges.h"
#include "game/core/widgets/RaisedWhileShown.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/ui/FooterManager.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/HeaderManager.h"
#include "game/ui/HomeLabels.h"
#include "game/ui/PageNameManager.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace hp = ui_paths::header;
namespace fp = ui_paths::footer;

namespace home {

namespace {

constexpr int kBarsSortingOrder = 50;  // above every screen, below the common dialog
constexpr Color kHighlight{1.0f, 0.85f, 0.35f, 0.85f};
constexpr Color kBalloonColor{1.0f, 0.96f, 0.80f};

ui::Node BarsCanvas(const char* name, std::vector<ui::Node> children) {
    return {.name = name,
            .parts = {ui::CanvasPart{
                .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kBarsSortingOrder}},
            .children = std::move(children)};
}

// The mark gets its picture in WireHeader. The count runs from 70 to 306, which leaves 14 units to
// the right edge at 320; the two counters, at 0 and 340, end at 660, the width of StatusUI.
ui::Node Counter(const char* name, float x) {
    return Box(name, At({x, -6}, {320, 56}), kRow,
               {{.name = "Mark", .place = At({10, -6}, {44, 44}), .image = ui::ImageSpec{.raycast = false}},
                Label("Count", At({70, 0}, {236, 56}), "0", 36, kText, TextAnchor::MiddleRight)});
}

// The three parts share 660 units: the gauge ends at 500 and the count runs from 510 to 660. Fill
// lies inside Mask, so only what falls within the mask shows; WireHeader puts a GaugeMaskScript on
// the mask with Fill as its target.
ui::Node StaminaGauge() {
    return {.name = "Stamina",
            .place = At({0, -70}, {660, 50}),
            .children = {Label("Caption", At({10, 0}, {180, 50}), "", 28, kDimText),
                         Box("Gauge", At({200, -10}, {300, 30}), kTrack,
                             {{.name = "Mask",
                               .place = {ui::Anchor::Fill},
                               .parts = {ui::MaskPart{.rectangle = true}},
                               .children = {{.name = "Fill",
                                             .place = {ui::Anchor::Fill},
                                             .image = ui::ImageSpec{.color = kAccent, .raycast = false}}}}}),
                         Label("Count", At({510, 0}, {150, 50}), "", 26, kText, TextAnchor::MiddleRight)}};
}

// One inactive text per slot, all in the same place. Slots() also drives the caption keys and the
// object pointers in WireHeader, so a new slot needs a "page_" label with its name as well.
ui::Node PageNames() {
    ui::Node names{.name = "PageNames", .place = At({0, 0}, {1000, 72})};
    for (const auto& slot : HeaderPagenameManager::Slots())
        names.children.push_back({.name = slot.name,
                                  .place = {ui::Anchor::Fill},
                                  .text = ui::TextSpec{.size = 46, .color = kAccent},
                                  .active = false});
    return names;
}

// The name area ends at 1200, clear of StatusUI at 1236, while PageNameOnlyUI spans 200 to 1896
// and so takes the ground of both. The scroll part refers to its content by name, so
// "PageDescription" there and on the child must change together.
ui::Node HeaderTree() {
    return BarsCanvas(
        hp::kRoot,
        {Box(hp::kBar, At({0, 0}, {1920, 150}), kPanel,
             {TextButton("BackButton", At({24, -20}, {150, 110}), "", kButton, 34),
              {.name = "PageNameUI",
               .place = At({200, -8}, {1000, 134}),
               .children = {PageNames(),
                            {.name = "DescriptionView",
                             .place = At({0, -80}, {1000, 48}),
                             .parts = {ui::MaskPart{.rectangle = true},
                                       ui::ScrollPart{
                                           .content = "PageDescription", .horizontal = true, .vertical = false}},
                             .children = {{.name = "PageDescription",
                                           .place = At({0, 0}, {1000, 48}),
                                           .text = ui::TextSpec{.size = 30, .color = kDimText},
                                           .parts = {ui::SizeFitterPart{.horizontal = false, .vertical = true}}}}}}},
              Box("PageNameOnlyUI", At({200, -8}, {1696, 134}), kRow),
              {.name = "StatusUI",
               .place = At({1236, -10}, {660, 130}),
               .children = {Counter("Gems", 0), Counter("Hearts", 340), StaminaGauge()}}})});
}

// A tag on the top edge of a footer button, inside the bar: it covers neither the screen nor the caption,
// and leaves the tap to the button.
ui::Node Balloon(const char* name, ui::Place place, std::string text) {
    ui::Node label = Label("Text", {ui::Anchor::Fill}, std::move(text), 24, kDarkText, TextAnchor::MiddleCenter);
    // A long translation shrinks from 24 down to 16 to stay inside the tag.
    label.text->bestFit = true;
    label.text->minSize = 16;
    label.text->maxSize = 24;
    ui::Node balloon = Box(name, place, kBalloonColor, {std::move(label)});
    balloon.image->raycast = false;
    return balloon;
}

constexpr float kButtonW = 300, kButtonGap = 16, kButtonY = -20, kButtonH = 110;
// Six buttons fill the bar: button 0 starts at 24, button 5 at 24 + 5 * 316 = 1604, ending at
// 1904, 16 short of the bar's 1920. A seventh would run off the bar.
constexpr float ButtonX(int i) { return 24 + static_cast<float>(i) * (kButtonW + kButtonGap); }
// Index 3 is FreeButton: the tag starts at 992, 20 in from the button's 972, and is 260 wide,
// ending 20 before its right edge. Both balloons use this place because UpdateFREE shows at most
// one of them.
const ui::Place kBalloonPlace = At({ButtonX(3) + 20, -4}, {kButtonW - 40, 36});

// The highlight is 12 units larger than the button and the face 12 smaller (312 and 288 against
// 300 in width), so the effect shows as a rim around the face. It starts inactive, and
// UpdateStoryEffect switches it.
ui::Node StoryButton() {
    // The highlight sits behind the caption.
    return {.name = "StoryButton",
            .place = At({ButtonX(1), kButtonY}, {kButtonW, kButtonH}),
            .image = ui::ImageSpec{.color = kButton},
            .parts = {ui::ButtonPart{}},
            .children = {{.name = "StoryEffect",
                          .place = {ui::Anchor::Fill, {0, 0}, {12, 12}},
                          .image = ui::ImageSpec{.color = kHighlight, .raycast = false},
                          .active = false},
                         Box("Face", {ui::Anchor::Fill, {0, 0}, {-12, -12}}, kButton),
                         Label("Text", {ui::Anchor::Fill}, "", 34, kText, TextAnchor::MiddleCenter)}};
}

ui::Node FooterTree() {
    auto button = [](const char* name, int i) {
        return TextButton(name, At({ButtonX(i), kButtonY}, {kButtonW, kButtonH}), "", kButton, 34);
    };
    // The pop-up becomes a sibling of the bar, placed after it, so it is drawn over the bar and is
    // not laid out within the bar's 150 units.
    ui::Node pop = Modal("EventTapPOP", {960, 460},
                         {Label("Title", At({40, -30}, {880, 80}), "", 44, kAccent, TextAnchor::MiddleCenter),
                          Label("Message", At({60, -130}, {840, 150}), "", 32, kText, TextAnchor::MiddleCenter),
                          TextButton("GoButton", At({100, -320}, {340, 100}), "", kAccent, 36, kDarkText),
                          TextButton("CloseButton", At({520, -320}, {340, 100}), "", kButton, 36)});
    pop.active = false;
    // The bar starts 930 down and is 150 high, so it ends at 1080, the bottom of the reference
    // height.
    return BarsCanvas(
        fp::kRoot, {Box(fp::kBar, At({0, -930}, {1920, 150}), kPanel,
                        {button("HomeButton", 0), StoryButton(), button("EventButton", 2), button("FreeButton", 3),
                         button("GachaButton", 4), button("MenuButton", 5), Balloon("RewardBalloon", kBalloonPlace, ""),
                         Balloon("RewardBalloonNextTime", kBalloonPlace, "")}),
                    std::move(pop)});
}

// The captions of each bar by path, kept in the player's language.
using Captions = std::vector<std::pair<std::string, std::string>>;

Captions HeaderCaptions() {
    Captions out = {{std::string(hp::kBackButton) + "/Text", "Back"}, {"Bar/StatusUI/Stamina/Caption", "Stamina"}};
    for (const auto& slot : HeaderPagenameManager::Slots())
        out.emplace_back(hp::PageName(slot.name), std::string("page_") + slot.name);
    return out;
}

const Captions& FooterCaptions() {
    // The countdown balloon has no entry: UpdateFREE writes its text itself, and a kept label
    // would compete with that.
    static const Captions captions = {
        {std::string(fp::kHomeButton) + "/Text", "Home"},     {std::string(fp::kStoryButton) + "/Text", "Story"},
        {std::string(fp::kEventButton) + "/Text", "Event"},   {std::string(fp::kFreeButton) + "/Text", "Free"},
        {std::string(fp::kGachaButton) + "/Text", "Gacha"},   {std::string(fp::kMenuButton) + "/Text", "Menu"},
        {std::string(fp::kBalloon) + "/Text", "CollectNow"},  {"EventTapPOP/Window/Title", "EventTapTitle"},
        {"EventTapPOP/Window/Message", "EventTapMessage"},    {std::string(fp::kEventTapGo) + "/Text", "EventTapGo"},
        {std::string(fp::kEventTapClose) + "/Text", "Close"},
    };
    return captions;
}

void KeepCaptions(const ui::Binder& bind, const Captions& captions) {
    // The keeper sits on the bar's root and so lives as long as the bar.
    auto* keeper = bind.root()->AddComponent<screens::LabelKeeper>();
    for (const auto& [path, key] : captions) keeper->Add(bind.Get<Text>(path), home::kHomeLabels, key);
}

void OnClick(const ui::Binder& bind, const char* path, std::function<void()> fn) {
    // A path without a button is passed over here, so after a rename on one side the tap is simply
    // not wired.
    if (auto* b = bind.Get<engine::Button>(path)) b->onClick.AddListener(std::move(fn));
}

// Builds a bar, lets wire add its manager and the rest, wakes them (the
// bar is active while built, so its components subscribe), then hands the
// bar to its manager's slot and keeps it, inactive.
template <class Manager>
GameObject* MakeBar(const ui::Node& tree, Manager* (*wire)(const ui::Binder&), Ref<GameObject>& slot) {
    GameObject* root = nullptr;
    Manager* manager = nullptr;
    {
        // Leaving this block ends the scope, so the wiring is complete before the components wake,
        // and Init runs after that.
        BuildScope scope;
        root = ui::Build(tree, static_cast<RectTransform*>(nullptr));
        manager = wire(ui::Binder(root));
    }
    slot = root;
    manager->Init();
    // The footer gets no Update while inactive, but its scene-load listener still runs, and
    // CheckFooter shows the bar through the slot on the next scene that has one.
    root->SetActive(false);
    DontDestroyOnLoad(root);
    return root;
}

HeaderManager* WireHeader(const ui::Binder& bind) {
    GameObject* root = bind.root();
    KeepCaptions(bind, HeaderCaptions());
    auto* header = root->AddComponent<HeaderManager>();
    header->retButtons = {bind.Object(hp::kBackButton)};
    if (auto* gauge = bind.Object(hp::kStaminaMask)->AddComponent<GaugeMaskScript>()) {
        gauge->targets = {bind.Object(hp::kStaminaFill)};
        gauge->isStoryOrMiniGame = true;
        header->MiniGameGauge_GaugeMaskScript = gauge;
    }
    bind.Object(hp::kStaminaCount)->AddComponent<VELQMiniGameGaugeTextUpdate>();
    bind.Object(hp::kGemCount)->AddComponent<VELQGemTextUpdate>();
    bind.Object(hp::kHeartCount)->AddComponent<VELQHeartTextUpdate>();
    // The built-in item pictures: there from the first screen, before any download.
    ShowAtlasPicture(bind.Object(hp::kGemMark), "gem", SpriteAtlasManager::UISpriteAtlas_InitialData);
    ShowAtlasPicture(bind.Object(hp::kHeartMark), "heart", SpriteAtlasManager::UISpriteAtlas_InitialData);
    auto* names = root->AddComponent<HeaderPagenameManager>();
    names->type = HeaderPagenameManager::Type_B;
    names->statusUI = bind.Object(hp::kStatusUI);
    names->pageNameUI = bind.Object(hp::kPageNameUI);
    names->pagenameOnlyUI = bind.Object(hp::kPageNameOnlyUI);
    names->pageDescription = bind.Get<Text>(hp::kDescription);
    // Without wrapping, a long description stays on one line, which the horizontal scroll view can
    // then move through its 1000 units.
    if (names->pageDescription) names->pageDescription->horizontalOverflow = HorizontalWrapMode::Overflow;
    names->scrollRect = bind.Get<ScrollRect>(hp::kDescriptionView);
    names->contentSizeFitter = bind.Get<ContentSizeFitter>(hp::kDescription);
    // slot.object is a pointer to a member of HeaderPagenameManager, so this one loop stores each
    // name text in the field its slot stands for.
    for (const auto& slot : HeaderPagenameManager::Slots()) names->*slot.object = bind.Object(hp::PageName(slot.name));
    // The back step runs on the kept scene change, which outlives a header hidden by the load.
    OnClick(bind, hp::kBackButton, [] { flow::ChangeSceneAsyncService::Host()->LoadReturnSceneAsync(); });
    return header;
}

FooterManager* WireFooter(const ui::Binder& bind) {
    KeepCaptions(bind, FooterCaptions());
    auto* footer = bind.root()->AddComponent<FooterManager>();
    footer->moviereward_ballon = bind.Object(fp::kBalloon);
    footer->moviereward_ballon_nextTime = bind.Object(fp::kBalloonNextTime);
    footer->moviereward_ballon_nextTimeText = bind.Get<Text>(fp::kBalloonNextTimeText);
    footer->storyEffect = bind.Object(fp::kStoryEffect);
    footer->eventTapPOP = bind.Object(fp::kEventTapPOP);
    // The pop-up's shade covers the home layers (the notices and presents buttons) as well.
    if (footer->eventTapPOP) footer->eventTapPOP->AddComponent<RaisedWhileShown>();
    // The kept scene change: a change the footer starts finishes even when the next scene hides it.
    footer->changeSceneAsync = flow::ChangeSceneAsyncService::Host();
    Ref<FooterManager> self = footer;
    // Makes the callback for one scene. It keeps the bare pointer, which stays valid because the
    // calls below pass string literals; the characters of a temporary string would be gone by the
    // time of the tap.
    auto open = [self](const char* scene) {
        return [self, scene] {
            if (self) self->Open(scene);
        };
    };
    OnClick(bind, fp::kHomeButton, open("MyPage"));
    OnClick(bind, fp::kStoryButton, open("Story"));
    OnClick(bind, fp::kFreeButton, open("FREE"));
    OnClick(bind, fp::kGachaButton, open("Gacha"));
    OnClick(bind, fp::kMenuButton, open("Menu"));
    // The event button goes through PushEvent, as its target depends on the server's answer; the
    // scenes above are fixed.
    OnClick(bind, fp::kEventButton, [self] {
        if (self) self->PushEvent();
    });
    OnClick(bind, fp::kEventTapGo, [self] {
        if (self) self->ChangeEventMain_EventRoute();
    });
    OnClick(bind, fp::kEventTapClose, [self] {
        if (self && self->eventTapPOP) self->eventTapPOP->SetActive(false);
    });
    return footer;
}

}  // namespace

// The wiring function's return type decides Manager in MakeBar, so the manager it returns is the
// one whose Init is called.
GameObject* KeptHeaderFooter::CreateHeader() { return MakeBar(HeaderTree(), &WireHeader, HeaderManager::headerObj); }

// Call this before loading a scene that needs the footer: CheckFooter does nothing while footerObj
// is empty, and the listener exists only once MakeBar has called Init.
GameObject* KeptHeaderFooter::CreateFooter() { return MakeBar(FooterTree(), &WireFooter, FooterManager::footerObj); }

}  // namespace home
