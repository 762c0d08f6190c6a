// The event list: the character tabs at the top, the strip of events in the
// middle, the selected event's join price, progress and time below it, and
// the join and go buttons at the bottom right, all between the kept header
// and footer.
#include "game/album/AlbumWidgets.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/events/EventList.h"
#include "game/events/EventListPaths.h"
#include "game/events/EventScenes.h"

namespace events {
namespace {

namespace eui = engine::ui;
namespace paths = list_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;
using screens::bars::Below;

// Tab and detail line sizes; the strip width and the line offsets below are derived from them.
constexpr float kTabW = 260, kTabGap = 12;
constexpr float kLineH = 64, kLineGap = 8;

// "All", then the selectable characters (index 0 of the list is none).
std::vector<std::string> TabCaptions() {
    // "All" takes place 0 and the characters follow from index 1, so a caption's place equals its
    // index in the character list.
    std::vector<std::string> captions = {Caption("AllCharacters")};
    for (std::string& name : CharacterCaptions()) captions.push_back(std::move(name));
    return captions;
}

// Holds the background and the caption only. The value labels are separate children of "Details",
// which keeps their paths at EventCanvas/Details/NeedCoin and the like.
eui::Node DetailLine(const char* name, const std::string& caption, float y) {
    return Box(name, At({0, y}, {900, kLineH}), kRow,
               {Label("Caption", At({20, 0}, {380, kLineH}), caption, 30, kDimText)});
}

eui::Node Tree(const std::vector<std::string>& tabs) {
    // Each tab takes 272 with its gap: 5 tabs need 1360 and fit the 1680 wide view, while 7 need
    // 1904 and have to scroll.
    const float stripW = static_cast<float>(tabs.size()) * (kTabW + kTabGap);
    eui::Node tabStrip = album_widgets::TabStrip("Tabs", At({0, 0}, {stripW, 80}), tabs, kTabW, kTabGap);
    // The scroll part finds its content by name, so "Tabs" must stay the name given to the tab
    // strip above.
    eui::Node tabView{.name = "TabView",
                      .place = At({120, Below(0)}, {1680, 80}),
                      .parts = {eui::MaskPart{.rectangle = true},
                                eui::ScrollPart{.content = "Tabs", .horizontal = true, .vertical = false}},
                      .children = {std::move(tabStrip)}};
    // The blocks are stacked by hand: the tabs end at 80, the strip runs from 90 to 490 and the
    // details begin at 500. A change to one height means moving what lies below it.
    eui::Node strip = RowStrip("EventStrip", At({120, Below(90)}, {1680, 400}));
    eui::Node soon = Label("CommingSoon", At({90, -150}, {1500, 120}), "", 44, kDimText, TextAnchor::MiddleCenter);
    // Starts hidden and without text; SetEventList fills and shows it when a tab has no events.
    soon.active = false;
    strip.children.push_back(std::move(soon));
    // Offsets go downwards as negative numbers: -72 for the second line and -144 for the third.
    constexpr float kLine2 = -(kLineH + kLineGap), kLine3 = 2 * kLine2;
    eui::Node details =
        Box("Details", At({120, Below(500)}, {900, 3 * kLineH + 2 * kLineGap}), engine::Color::clear(),
            {Label("NeedCoin", At({400, 0}, {480, kLineH}), "0", 34, kText, TextAnchor::MiddleRight),
             Label("Progress", At({400, kLine2}, {480, kLineH}), "0", 34, kText, TextAnchor::MiddleRight),
             Label("Limit", At({20, kLine3}, {860, kLineH}), "", 30, kText, TextAnchor::MiddleRight)});
    // Inserted ahead of the value labels: with siblings drawn in order, the row backgrounds then
    // lie beneath the values and don't cover them.
    details.children.insert(details.children.begin(), {DetailLine("NeedCoinRow", Caption("NeedCoin"), 0),
                                                       DetailLine("ProgressRow", Caption("Progress"), kLine2),
                                                       DetailLine("LimitRow", Caption("Limit"), kLine3)});
    // Has the same rectangle as the join button, which works because ButtonsFor never shows both.
    // Its right edge, 1240 + 560 = 1800, lines up with that of the strip.
    eui::Node joining =
        TextButton("JoiningButton", At({1240, Below(560)}, {560, 140}), Caption("GoEvent"), kAccent, 40, kDarkText);
    joining.active = false;
    return ScreenCanvas(paths::kCanvas,
                        {std::move(tabView), std::move(strip), std::move(details),
                         TextButton("JoinButton", At({1240, Below(560)}, {560, 140}), Caption("Join"), kButton, 40),
                         std::move(joining)});
}

}  // namespace

// Builds the widget tree first, then creates the scene changer and the manager on root objects of
// their own and hands the widgets over. Widgets are looked up by path, so a node renamed in Tree
// needs the same change in the path constants.
void BuildEventList(engine::Scene& scene) {
    engine::BuildScope scope;
    const std::vector<std::string> tabs = TabCaptions();
    const album_widgets::ScreenBinder bind(eui::Build(Tree(tabs), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* m = scene.CreateRoot("EventManager")->AddComponent<EventManager>();
    // The callbacks keep this reference and test it before use, so a press after the manager is
    // gone does nothing.
    engine::Ref<EventManager> self = m;
    m->changeSceneAsync = change;
    m->joinButton = bind.Get<engine::Button>(paths::kJoin);
    m->joiningButton = bind.Get<engine::Button>(paths::kJoining);
    m->needCoinText = bind.Get<engine::Text>(paths::kNeedCoin);
    m->progressText = bind.Get<engine::Text>(paths::kProgress);
    m->limitText = bind.Get<engine::Text>(paths::kLimit);
    m->commingSoonText = bind.Get<engine::Text>(paths::kCommingSoon);
    // Adds the selector to the built view, so it can only run once the tree exists.
    m->eventThumnailMyScroll = BindStrip(bind.Object(paths::kStrip));
    m->eventScrollRect = bind.Get<engine::ScrollRect>(paths::kView);
    m->eventContent = bind.Object(paths::kContent);
    m->tabScrollRect = bind.Get<engine::ScrollRect>(paths::kTabView);
    if (engine::GameObject* strip = bind.Object(paths::kTabs)) {
        TabManager* tabManager = album_widgets::AddTabs(strip, static_cast<int>(tabs.size()));
        // A tab number is not always a character number: the conversion depends on isZeroAll,
        // which is read at the moment of the press.
        tabManager->onTabSelected = [self](int no) {
            if (self) self->SetEventList(TabManager::CharacterNumber(no, self->isZeroAll));
        };
        m->tabManager = tabManager;
    }
    if (m->joinButton)
        m->joinButton->onClick.AddListener([self] {
            if (self) self->JoinEvent();
        });
    if (m->joiningButton)
        m->joiningButton->onClick.AddListener([self] {
            if (self) self->GoEventMain();
        });
    FirstSelection::On(m->gameObject(), {m->joiningButton.get(), m->joinButton.get(), bind.Object(paths::kCanvas)});
}

}  // namespace events
