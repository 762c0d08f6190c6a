// The box gacha: the character tabs along the top, the carousel of gachas,
// the owned / total counts, the two draw buttons with their prices, the
// prize list and the help, all between the kept header and footer; the prize
// panels over everything. "GachaGet" is
// the short presentation laid over the screen after a draw.
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/core/widgets/CommonComponents.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/LayoutHelpers.h"
#include "game/core/widgets/ObjectHelpers.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/GachaGetScene.h"
#include "game/economy/GachaItemLists.h"
#include "game/economy/GachaManager.h"
#include "game/economy/GachaPaths.h"
#include "game/economy/SceneBack.h"
#include "game/economy/ShopGachaScenes.h"
#include "game/economy/ShopWidgets.h"

namespace economy {

namespace {

namespace eui = engine::ui;
namespace paths = gacha_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;
using screens::bars::Below;

// Width handed to the carousel for its entries. It is well below the 1500 of the view, so one
// gacha does not fill the view and its neighbours can show beside it.
constexpr float kEntryWidth = 560;
// Shared row of the bottom controls: both draw buttons, the prize list, the help and Back take
// this top edge and height, side by side from x 210 to 1860. Widening one means moving those to
// its right.
constexpr float kButtonsY = Below(622), kButtonsH = 84;

// The tab count equals the character count, not that count plus one, because the tab of every
// gacha takes the place of index 0: 4 characters give Tab0 to Tab3. Without character data, or
// with an empty list, the result is 1, so that first tab still exists.
int TabCount() {
    const auto& get = VELQMainSystem::characterGet;
    return get && !get->characters.empty() ? static_cast<int>(get->characters.size()) : 1;
}

// One caption per tab, starting at character 1 since index 0 is the tab of every gacha. The size
// has to equal TabCount(), which BuildGacha passes to AddTabs for the tabs made from these
// captions.
std::vector<std::string> TabCaptions() {
    std::vector<std::string> captions = {ShopCaption("AllTab")};
    for (int i = 1; i < TabCount(); ++i) captions.push_back(CharacterCaption(i));
    return captions;
}

// A draw button: its caption over its gem price "Price".
eui::Node DrawButton(const char* name, float x, const std::string& caption, Color color) {
    // The price label ends at 44 + 40 = 84, flush with the button's bottom edge, so a lower
    // kButtonsH would push it out. Its name matters: BuildGacha binds the manager's price texts
    // through "Price".
    return {.name = name,
            .place = At({x, kButtonsY}, {440, kButtonsH}),
            .image = eui::ImageSpec{.color = color},
            .parts = {eui::ButtonPart{}},
            .children = {Label("Text", At({0, -2}, {440, 48}), caption, 30, kDarkText, TextAnchor::MiddleCenter),
                         Label("Price", At({0, -44}, {440, 40}), "0", 26, kDarkText, TextAnchor::MiddleCenter)}};
}

// The prize panels' window fills the room between the kept bars, less a margin.
constexpr float kPanelH = screens::bars::kBottom - screens::bars::kTop - 20;
// Upward shift that takes the window's centre from 540 to the middle of the room between the bars,
// both counted from the top. Were the bars at 100 and 900, the middle would be 500 and the rise
// 40.
constexpr float kPanelRise = 540 - (screens::bars::kTop + screens::bars::kBottom) / 2;

// The vertical offsets depend on each other: the list ends 120 above the window's bottom, the
// close button begins 105 above it and ends 15 above it. All follow kPanelH, so the panel can
// change height without the two overlapping.
eui::Node PrizePanel(const char* name, const std::string& title) {
    eui::Node panel =
        Modal(name, {1200, kPanelH},
              {Label("Heading", At({0, -10}, {1200, 64}), title, 40, kAccent, TextAnchor::MiddleCenter),
               album_widgets::ListView("List", At({40, -84}, {1120, kPanelH - 204})),
               TextButton("CloseButton", At({450, -(kPanelH - 105)}, {300, 90}), Caption("Close"), kButton)});
    // The window is the modal's first child. Only the window is raised; the modal around it keeps
    // its place.
    panel.children[0].place.offset.y = kPanelRise;
    // This group is what AddPanel later fetches as the CanvasGroup of the panel's list component.
    panel.group = eui::GroupSpec{};
    panel.active = false;
    return panel;
}

// Describes the whole screen as data, with nothing created yet. The prize panels come last so that
// they lie over the other controls. The node names have to match the strings in gacha_paths, since
// BuildGacha finds the widgets by path.
eui::Node Tree() {
    eui::Node coming =
        Label("CommingSoonText", At({210, Below(250)}, {1500, 100}), "", 40, kDimText, TextAnchor::MiddleCenter);
    coming.active = false;
    // Shares the row of the score box: that box ends at x 910, this label runs from 960 to 1710,
    // the right edge of the carousel. It starts hidden, as the coming-soon text does.
    eui::Node progress = Label("Progress", At({960, Below(544)}, {750, 70}), "", 34, kAccent, TextAnchor::MiddleRight);
    progress.active = false;
    return ScreenCanvas(
        paths::kCanvas,
        {Label("Title", At({60, Below(0)}, {600, 64}), ShopCaption("GachaTitle"), 40, kAccent),
         TabScroll("TabScroll", At({160, Below(66)}, {1600, 76}), TabCaptions(), 240),
         Carousel("Carousel", At({210, Below(148)}, {1500, 390}), kEntryWidth), coming,
         Box("Score", At({210, Below(544)}, {700, 70}), kPanel,
             {Label("Caption", At({20, 0}, {360, 70}), ShopCaption("Owned"), 34, kDimText),
              Label("Have", At({380, 0}, {120, 70}), "0", 40, kText, TextAnchor::MiddleRight),
              Label("Slash", At({500, 0}, {40, 70}), "/", 40, kDimText, TextAnchor::MiddleCenter),
              Label("Total", At({540, 0}, {120, 70}), "0", 40, kText, TextAnchor::MiddleLeft)}),
         progress, DrawButton("OneDrawButton", 210, ShopCaption("DrawOne"), kAccent),
         DrawButton("AllDrawButton", 690, ShopCaption("DrawAll"), Color(0.90f, 0.55f, 0.60f)),
         TextButton("PrizeListButton", At({1170, kButtonsY}, {300, kButtonsH}), ShopCaption("PrizeList"), kButton, 36),
         TextButton("HelpButton", At({1510, kButtonsY}, {120, kButtonsH}), "?", kRow, 50),
         TextButton("BackButton", At({1660, kButtonsY}, {200, kButtonsH}), Caption("Back"), kButton, 36),
         PrizePanel("ItemListPOPUP", ShopCaption("PrizeList")), PrizePanel("DrawItemListPOPUP", ShopCaption("Drawn"))});
}

// Puts a list component of type Panel on an already built prize panel and fills its references.
// Both panel types must therefore offer the same field names. A missing panel object gives null
// and nothing is added.
template <class Panel>
Panel* AddPanel(const album_widgets::ScreenBinder& bind, const std::string& panel, const std::string& content,
                const std::string& close, ChangeSceneAsync* change) {
    engine::GameObject* go = bind.Object(panel);
    if (!go) return nullptr;
    auto* list = go->AddComponent<Panel>();
    list->gachaContent = bind.Object(content);
    list->canvas = go->GetComponent<engine::CanvasGroup>();
    list->gachaScrollRect = bind.Get<engine::ScrollRect>(panel + "/Window/List");
    list->changeSceneAsync = change;
    list->closeButton = bind.Get<engine::Button>(close);
    engine::Ref<engine::GameObject> self = go;
    // The close control toggles its panel, which is open whenever it can be pressed.
    if (auto* b = bind.Get<engine::Button>(close)) {
        b->gameObject()->AddComponent<CommonObjectOnOff>();
        b->onClick.AddListener([self] { CommonObjectOnOff::ObjectOnOff(self.get()); });
    }
    return list;
}

// Works in two steps: the node tree is built first, then components are added to the objects found
// in it. The manager comes after the tabs and the carousel because it takes references to both.
void BuildGacha(engine::Scene& scene) {
    engine::BuildScope scope;
    const album_widgets::ScreenBinder bind(eui::Build(Tree(), scene));
    // One scene changer serves both prize panels, so it has to exist before the AddPanel calls.
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    TabManager* tabs = album_widgets::AddTabs(bind.Object(paths::kTabs), TabCount());
    engine::GameObject* carousel = bind.Object(paths::kCarousel);
    // The thumbnails' pictures are let go with the screen.
    bind.Object(paths::kCarouselContent)->AddComponent<OnDestroyImageDestroyFindChild>();
    auto* scroll = carousel->AddComponent<MyScroll>();
    scroll->Content = bind.Object(paths::kCarouselContent);
    scroll->diff = 1;
    AddPanel<GachaItemListManager>(bind, paths::kItemList, paths::kItemListContent, paths::kItemListClose, change);
    AddPanel<GachaDrawItemListManager>(bind, paths::kDrawList, paths::kDrawListContent, paths::kDrawListClose, change);

    auto* m = scene.CreateRoot("GachaManager")->AddComponent<GachaManager>();
    // The two draw buttons are drawn as slanted plates.
    for (const char* draw : {paths::kOneDraw, paths::kAllDraw})
        bind.Object(draw)->AddComponent<ChangeUIToParallelogram>()->angle = 20;
    m->oneDrawButton = bind.Get<engine::Button>(paths::kOneDraw);
    m->allDrawButton = bind.Get<engine::Button>(paths::kAllDraw);
    m->oneDrawButtonText = bind.Get<engine::Text>(paths::kOneDrawText);
    m->allDrawButtonText = bind.Get<engine::Text>(paths::kAllDrawText);
    m->prizeListButton = bind.Get<engine::Button>(paths::kPrizeList);
    m->scoreLeftText = bind.Get<engine::Text>(paths::kScoreLeft);
    m->scoreRightText = bind.Get<engine::Text>(paths::kScoreRight);
    m->gachaThumnailMyScroll = scroll;
    m->gachaScrollRect = carousel->GetComponent<engine::ScrollRect>();
    m->gachaContent = bind.Object(paths::kCarouselContent);
    m->ItemListPOPUP = bind.Object(paths::kItemList);
    m->DrawItemListPOPUP = bind.Object(paths::kDrawList);
    m->tabManager = tabs;
    m->tabScrollRect = bind.Get<engine::ScrollRect>(paths::kTabScroll);
    m->commingSoonText = bind.Get<engine::Text>(paths::kComingSoon);
    m->progressText = bind.Get<engine::Text>(paths::kProgress);
    // Click handlers copy this Ref and test it, so a click that comes after the manager is gone
    // does nothing.
    engine::Ref<GachaManager> self = m;
    // Ties a button to a manager method and skips a path that has no button. The helper may
    // capture by reference as it is used only during the build, but the listener outlives the
    // build and so copies self and op.
    auto on = [&](const char* path, void (GachaManager::*op)()) {
        if (auto* b = bind.Get<engine::Button>(path))
            b->onClick.AddListener([self, op] {
                if (self) ((*self).*op)();
            });
    };
    on(paths::kOneDraw, &GachaManager::GachaOneDraw);
    on(paths::kAllDraw, &GachaManager::GachaAllDraw);
    on(paths::kPrizeList, &GachaManager::ShowItemList);
    on(paths::kHelp, &GachaManager::GachaInfo);
    BindBack(scene, bind.Get<engine::Button>(paths::kBack));
    // A tap on the owned count opens the prize list, as its button does.
    bind.Object(paths::kScore)->AddComponent<BypassButtonEvent>()->target = m->prizeListButton;
    // The main screen offers the draw buttons before Back. Each prize panel has its own entry with
    // just its close button, so that keys and pads have a target while the panel lies on top.
    FirstSelection::On(m->gameObject(),
                       {m->oneDrawButton.get(), m->allDrawButton.get(), bind.Get<engine::Button>(paths::kBack)});
    FirstSelection::On(m->ItemListPOPUP.get(), {bind.Get<engine::Button>(paths::kItemListClose)});
    FirstSelection::On(m->DrawItemListPOPUP.get(), {bind.Get<engine::Button>(paths::kDrawListClose)});
}

}  // namespace

// Hands over the builder under the scene's name; nothing is built here. The presentation scene is
// registered along with it, as a draw needs both.
void RegisterGachaScenes() {
    engine::SceneManager::Register(paths::kScene, BuildGacha);
    RegisterGachaGetScene();
}

}  // namespace economy
