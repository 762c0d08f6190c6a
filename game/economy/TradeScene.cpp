// The point-trade shop and the psychological-techniques shop: the character
// tabs (trade only), the item carousel, the price and the hearts held, the
// trade or album button and the result pop-up with its item card.
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/RaisedWhileShown.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/GachaItem.h"
#include "game/economy/PresentBox.h"
#include "game/economy/SceneBack.h"
#include "game/economy/ShopGachaScenes.h"
#include "game/economy/ShopWidgets.h"
#include "game/economy/TradeManager.h"
#include "game/economy/TradePaths.h"

namespace economy {

namespace {

namespace eui = engine::ui;
namespace paths = trade_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;
using screens::bars::Below;

// One tab for each character after the first: 7 characters give 6 tabs, while one character or
// none gives 0. TradeManager turns tab k back into characters[k + 1], so the two offsets must
// change together.
int TabCount() {
    const auto& get = VELQMainSystem::characterGet;
    return get && get->characters.size() > 1 ? static_cast<int>(get->characters.size()) - 1 : 0;
}

// Caption 0 belongs to character 1, in the same order and number as the tabs that Build adds.
std::vector<std::string> TabCaptions() {
    std::vector<std::string> captions;
    for (int k = 0; k < TabCount(); ++k) captions.push_back(CharacterCaption(k + 1));
    return captions;
}

// Its shade covers the kept bars too: the result is answered before anything else is tapped.
eui::Node ResultPopup() {
    eui::Node card = ItemCardNode(900);
    card.place = At({50, -110}, {900, 150});
    eui::Node story =
        TextButton("StoryButton", At({50, -300}, {420, 100}), ShopCaption("ReadStory"), kAccent, 34, kDarkText);
    eui::Node popup = Modal(
        "POPUP", {1000, 440},
        {Label("Heading", At({0, -20}, {1000, 70}), ShopCaption("TradeDone"), 40, kAccent, TextAnchor::MiddleCenter),
         card, story, TextButton("CloseButton", At({530, -300}, {420, 100}), Caption("Close"), kButton)});
    // Only this node starts hidden, not the canvas around it. ShowResult activates it and the
    // close button hides it again.
    popup.active = false;
    // The canvas name matters beyond layout, as Binder uses it as the prefix that tells the two
    // trees apart.
    return {.name = paths::kPopupCanvas,
            .parts = {eui::CanvasPart{
                .reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = RaisedWhileShown::kOverBars}},
            .children = {std::move(popup)}};
}

// One tree serves both shops; the type changes the title, the caption of the trade button and
// whether there are tabs. Node names and nesting must match trade_paths, because Build finds the
// widgets by those paths.
eui::Node Tree(TradeManager::Type type) {
    eui::Node coming =
        Label("CommingSoonText", At({210, Below(250)}, {1500, 100}), "", 40, kDimText, TextAnchor::MiddleCenter);
    // Hidden and blank at first; InitTradeItemList sets the text and shows it for an empty list.
    coming.active = false;
    // Has the same place and size as the trade button, which works because ButtonUpdate shows only
    // one of them at a time.
    eui::Node check =
        TextButton("CheckButton", At({1170, Below(560)}, {380, 130}), ShopCaption("CheckAlbum"), kButton, 34);
    check.active = false;
    // The values of Need and Current are left blank here and filled by SetScoreText.
    std::vector<eui::Node> children = {
        Label("Title", At({60, Below(0)}, {900, 64}),
              ShopCaption(type == TradeManager::Trade ? "TradeTitle" : "TechTitle"), 40, kAccent),
        Carousel("List", At({210, Below(148)}, {1500, 380}), paths::kThumbWidth),
        // Beside the list, for the keys and the pad as much as for a tap.
        TextButton("PrevButton", At({110, Below(278)}, {90, 120}), "◀", kRow, 40),
        TextButton("NextButton", At({1720, Below(278)}, {90, 120}), "▶", kRow, 40), coming,
        Box("Price", At({210, Below(540)}, {900, 170}), kPanel,
            {Label("NeedCaption", At({30, -8}, {420, 64}), ShopCaption("Need"), 32, kDimText),
             Label("Need", At({450, -8}, {400, 64}), "", 40, kText, TextAnchor::MiddleRight),
             Label("CurrentCaption", At({30, -70}, {420, 64}), ShopCaption("Held"), 32, kDimText),
             Label("Current", At({450, -70}, {400, 64}), "", 40, kText, TextAnchor::MiddleRight),
             Label("Limit", At({30, -134}, {820, 34}), "", 24, kDimText)}),
        TextButton("TradeButton", At({1170, Below(560)}, {380, 130}),
                   ShopCaption(type == TradeManager::Trade ? "TradeButton" : "GetButton"), kAccent, 40, kDarkText),
        check, TextButton("BackButton", At({1570, Below(560)}, {200, 130}), Caption("Back"), kButton, 36)};
    // The techniques shop has no node at the tab paths, so Build looks them up under the same
    // condition.
    if (type == TradeManager::Trade)
        children.push_back(TabScroll("TabScroll", At({160, Below(66)}, {1600, 76}), TabCaptions(), 240));
    return ScreenCanvas(paths::kCanvas, std::move(children));
}

// The screen's paths and the pop-up's, each found below its own canvas.
class Binder {
public:
    // Members are initialised in the order of their declaration, so the screen's tree is built
    // before the pop-up's.
    Binder(engine::Scene& scene, TradeManager::Type type)
        : screen_(eui::Build(Tree(type), scene)), popup_(eui::Build(ResultPopup(), scene)) {}
    engine::GameObject* Object(const std::string& path) const { return Of(path).Object(path); }
    template <class T>
    T* Get(const std::string& path) const {
        return Of(path).template Get<T>(path);
    }

private:
    const album_widgets::ScreenBinder& Of(const std::string& path) const {
        // A search that may only match at position 0 is a prefix test: "TradePopupCanvas/POPUP"
        // goes to the pop-up, "TradeCanvas/List" to the screen.
        return path.rfind(paths::kPopupCanvas, 0) == 0 ? popup_ : screen_;
    }
    album_widgets::ScreenBinder screen_, popup_;
};

// Builds both canvases, then adds the scroller and the manager and connects them. The manager's
// fields must be filled before its Start runs, because Start reads the type, selects the tab and
// fills the list at once.
void Build(engine::Scene& scene, TradeManager::Type type) {
    engine::BuildScope scope;
    const Binder bind(scene, type);
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    engine::GameObject* list = bind.Object(paths::kList);
    auto* scroll = list->AddComponent<MyScroll>();
    // The scroller and the manager share this node: the manager puts the thumbnails in and the
    // scroller moves through them.
    scroll->Content = bind.Object(paths::kListContent);
    scroll->diff = 1;
    // The arrows need no link to the manager, whose Update notices the scroller's new number and
    // refreshes price and buttons.
    scroll->BindArrows(bind.Get<engine::Button>(paths::kPrev), bind.Get<engine::Button>(paths::kNext));
    GachaItemScript* card = BindItemCard(bind.Object(paths::kPopupCard));
    if (card) {
        // The story button lies beside the card, not inside it, so it is handed over here. Its
        // listeners are cleared because ShowResult attaches the right story after each purchase.
        card->button = bind.Get<engine::Button>(paths::kPopupStory);
        if (card->button) card->button->onClick.RemoveAllListeners();
    }

    auto* m = scene.CreateRoot("TradeManager")->AddComponent<TradeManager>();
    m->type = type;
    m->changeSceneAsync = change;
    m->tradeButton = bind.Get<engine::Button>(paths::kTrade);
    m->checkButton = bind.Get<engine::Button>(paths::kCheck);
    m->needPointText = bind.Get<engine::Text>(paths::kNeedPoint);
    m->currentText = bind.Get<engine::Text>(paths::kCurrent);
    m->limitText = bind.Get<engine::Text>(paths::kLimit);
    m->thumnailMyScroll = scroll;
    m->scrollRect = list->GetComponent<engine::ScrollRect>();
    m->content = bind.Object(paths::kListContent);
    // In the techniques shop tabManager stays null. TradeManager tests for that before each use,
    // and Takes then goes by shop type instead of by tab.
    if (type == TradeManager::Trade) {
        m->tabManager = album_widgets::AddTabs(bind.Object(paths::kTabs), TabCount());
        m->tabScrollRect = bind.Get<engine::ScrollRect>(paths::kTabScroll);
    }
    m->POPUPObject = bind.Object(paths::kPopup);
    m->gachaItemScript = card;
    m->commingSoonText = bind.Get<engine::Text>(paths::kComingSoon);
    m->popUPTitleText = bind.Object(paths::kPopupTitle);
    // GoScenarioAlbum calls this for the extra item's reward; if it were unset, a press would only
    // log a warning.
    m->showMail = OpenPresentBox;
    // The listeners test this ref on each click, so a click after the manager is gone does
    // nothing.
    engine::Ref<TradeManager> self = m;
    if (auto* b = bind.Get<engine::Button>(paths::kTrade))
        b->onClick.AddListener([self] {
            if (self) self->TradeItem();
        });
    if (auto* b = bind.Get<engine::Button>(paths::kCheck))
        b->onClick.AddListener([self] {
            if (self) self->GoScenarioAlbum();
        });
    // Closing only hides the pop-up. Price and buttons behind it were already refreshed when the
    // purchase finished.
    engine::Ref<engine::GameObject> popup = bind.Object(paths::kPopup);
    if (auto* b = bind.Get<engine::Button>(paths::kPopupClose))
        b->onClick.AddListener([popup] {
            if (popup) popup->SetActive(false);
        });
    BindBack(scene, bind.Get<engine::Button>(paths::kBack));
    // Trade and check are both listed because which of them is visible depends on the selected
    // item.
    FirstSelection::On(m->gameObject(),
                       {m->tradeButton.get(), m->checkButton.get(), bind.Get<engine::Button>(paths::kBack)});
    // The story button is hidden for an item without a side story, which leaves the close button
    // to select.
    FirstSelection::On(popup.get(),
                       {bind.Get<engine::Button>(paths::kPopupStory), bind.Get<engine::Button>(paths::kPopupClose)});
}

}  // namespace

// Two scene names share one builder and differ only in the type. Build sits inside the lambdas, so
// the tabs are counted when a scene is built and not at registration.
void RegisterTradeScenes() {
    engine::SceneManager::Register(paths::kTradeScene, [](engine::Scene& s) { Build(s, TradeManager::Trade); });
    engine::SceneManager::Register(paths::kTechScene,
                                   [](engine::Scene& s) { Build(s, TradeManager::PsychologicalTechniques); });
}

}  // namespace economy
