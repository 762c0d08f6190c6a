// The event data screen: the current route and its mission point at the top,
// the route strip with the selected route's progress, and the ways on below;
// ending the event asks first.
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/SceneBack.h"
#include "game/events/EventData.h"
#include "game/events/EventDataPaths.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventGateWidgets.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::data_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// The confirmation window is part of the tree from the start but inactive. The end button shows
// it, and either answer hides it again, so it is never created or destroyed by a tap.
ui::Node Tree() {
    ui::Node pop = Modal(paths::kEndPOP, {1000, 460},
                         {Label("Text", At({40, -40}, {920, 220}), "", 38, kText, TextAnchor::MiddleCenter),
                          TextButton("YesButton", At({100, -300}, {360, 120}), EndLabel("Yes"), kAccent, 38, kDarkText),
                          TextButton("NoButton", At({540, -300}, {360, 120}), EndLabel("No"), kButton, 38)});
    pop.active = false;
    return ScreenCanvas(
        paths::kCanvas,
        {widgets::Field("Route", At({160, -60}, {900, 100}), EndLabel("Route")),
         widgets::Field("Point", At({1100, -60}, {660, 100}), EndLabel("Point")),
         widgets::Strip(paths::kStrip, At({160, -200}, {1600, 360})),
         widgets::Field("Progress", At({660, -590}, {600, 100}), EndLabel("Progress")),
         TextButton(paths::kGems, At({160, -760}, {480, 130}), EndLabel("EarnWithGems"), kButton, 36),
         TextButton(paths::kAlbum, At({720, -760}, {480, 130}), EndLabel("Album"), kButton, 36),
         TextButton(paths::kEnd, At({1280, -760}, {480, 130}), EndLabel("EndEvent"), kAccent, 36, kDarkText),
         TextButton(paths::kBack, At({60, -960}, {260, 100}), EndLabel("Back"), kPanel, 34), std::move(pop)});
}

// Widgets are found by path, so the names given to the nodes in Tree and the constants in
// EventDataPaths.h must change together. The tree has to be built first, since the binder works on
// the built nodes.
void Build(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* d = scene.CreateRoot("EventData")->AddComponent<EventData>();
    d->changeSceneAsync = change;
    d->routeText = bind.Get<Text>(paths::kRoute);
    d->pointText = bind.Get<Text>(paths::kPoint);
    d->eventEndText = bind.Get<Text>(paths::kEndText);
    d->progressText = bind.Get<Text>(paths::kProgress);
    // The component keeps plain pointers to the two row templates, so the objects these functions
    // return by reference must outlive the screen.
    d->eventRouteThumnailObject = &widgets::ThumnailRow();
    d->eventRouteHeaderFooterObject = &widgets::SpacerRow();
    d->eventRouteContent = bind.Object(paths::kContent);
    d->eventRouteScrollRect = bind.Get<ScrollRect>(paths::kStrip);
    d->eventRouteThumnailMyScroll = widgets::AddPagedScroll(bind.Object(paths::kStrip));
    // The handlers keep these Refs and test them on each tap, so a tap does nothing once the Ref
    // is empty.
    Ref<EventData> self = d;
    Ref<GameObject> pop = bind.Object(paths::kEndPOP);
    // A path without a button is skipped silently, so a renamed button loses its action with no
    // error here.
    auto on = [&](const char* path, std::function<void()> fn) {
        if (auto* b = bind.Get<Button>(path)) b->onClick.AddListener(std::move(fn));
    };
    on(paths::kGems, [self] {
        if (self) self->AddPoint();
    });
    on(paths::kAlbum, [self] {
        if (self) self->GoScenarioAlbum();
    });
    // This tap only opens the question. EventEnd is reached from the Yes button alone.
    on(paths::kEnd, [pop] {
        if (pop) pop->SetActive(true);
    });
    on(paths::kEndNo, [pop] {
        if (pop) pop->SetActive(false);
    });
    // The window is hidden before EventEnd runs, so it does not stay open while the event is being
    // ended.
    on(paths::kEndYes, [self, pop] {
        if (pop) pop->SetActive(false);
        if (self) self->EventEnd();
    });
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    // The screen offers the album button first and the back button second. The window offers only
    // No, so a confirm press on its first selection closes it and leaves the event running.
    FirstSelection::On(bind.root(), {bind.Get<Button>(paths::kAlbum), bind.Get<Button>(paths::kBack)});
    FirstSelection::On(pop.get(), {bind.Get<Button>(paths::kEndNo)});
}

}  // namespace

void RegisterEventDataScene() { SceneManager::Register(paths::kScene, Build); }

}  // namespace events
