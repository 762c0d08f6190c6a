// The route choice: the event's banner at the top, the character tabs, the
// strip of routes, the selected route's progress and the decide button.
#include "game/album/AlbumWidgets.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/events/EventRoute.h"
#include "game/events/EventRoutePaths.h"
#include "game/events/EventScenes.h"

namespace events {
namespace {

namespace eui = engine::ui;
namespace paths = route_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::TextAnchor;

// The names given here must match route_paths, because BuildEventRoute looks the widgets up by
// path. The value starts at "0%" and is overwritten once EventRouteManager scores a selected
// route.
eui::Node Tree(const std::vector<std::string>& tabs) {
    eui::Node progress = Box("Progress", At({120, -740}, {700, 100}), kRow,
                             {Label("Caption", At({20, 0}, {360, 100}), Caption("Progress"), 34, kDimText),
                              Label("Value", At({380, 0}, {300, 100}), "0%", 40, kText, TextAnchor::MiddleRight)});
    return ScreenCanvas(paths::kCanvas, {Box("Banner", At({560, -20}, {800, 130}), kPanel),
                                         album_widgets::TabStrip("Tabs", At({120, -170}, {1680, 90}), tabs, 260),
                                         RowStrip("RouteStrip", At({120, -300}, {1680, 420})), std::move(progress),
                                         TextButton("DecideButton", At({1240, -740}, {560, 130}), Caption("Decide"),
                                                    kAccent, 40, kDarkText)});
}

}  // namespace

// Creates the widgets, then the manager, and connects the two by path. The manager does the rest
// in its own Start, which expects the banner, strip and tabs to be bound by then.
void BuildEventRoute(engine::Scene& scene) {
    engine::BuildScope scope;
    // Tab t stands for character t + 1 (index 0 of the list is none).
    const std::vector<std::string> tabs = CharacterCaptions();
    // The captions are fetched once, and the same list sizes both the tab strip and the tab
    // manager below, so every tab drawn has an entry in the manager.
    const album_widgets::ScreenBinder bind(eui::Build(Tree(tabs), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* m = scene.CreateRoot("EventRouteManager")->AddComponent<EventRouteManager>();
    // Held by the click listener in place of the raw pointer, so that the listener can tell when
    // the manager no longer exists.
    engine::Ref<EventRouteManager> self = m;
    m->changeSceneAsync = change;
    m->banner = bind.Get<engine::Image>(paths::kBanner);
    m->decideButton = bind.Get<engine::Button>(paths::kDecide);
    m->progress = bind.Object(paths::kProgress);
    m->progressText = bind.Get<engine::Text>(paths::kProgressText);
    m->eventRouteThumnailMyScroll = BindStrip(bind.Object(paths::kStrip));
    m->eventRouteScrollRect = bind.Get<engine::ScrollRect>(paths::kView);
    m->eventRouteContent = bind.Object(paths::kContent);
    // If the strip is not found, tabManager stays empty; the manager then keeps the character it
    // picked from the routes, as there is no tab to follow.
    if (engine::GameObject* strip = bind.Object(paths::kTabs))
        m->tabManager = album_widgets::AddTabs(strip, static_cast<int>(tabs.size()));
    // Only DecideRoute is connected here: the manager notices tab and row changes itself by
    // polling them in Update.
    if (m->decideButton)
        m->decideButton->onClick.AddListener([self] {
            if (self) self->DecideRoute();
        });
    FirstSelection::On(m->gameObject(), {m->decideButton.get(), bind.Object(paths::kCanvas)});
}

}  // namespace events
