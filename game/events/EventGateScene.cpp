// The mission and affection gates: the banner, the required and current
// points side by side, and the ways on below.
#include "engine/core/SceneManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/SceneBack.h"
#include "game/events/EventAffection.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventGatePaths.h"
#include "game/events/EventGateWidgets.h"
#include "game/events/EventMission.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::gate_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// Both gates share this layout, and mission only picks the title and adds the check button.
// Replenish (460 to 920) and Check (1000 to 1460) stand below the Required and Current boxes.
// Clear is centred at 730 to 1190 in the same line and overlaps them, so it must not be shown
// together with them.
ui::Node Tree(bool mission) {
    std::vector<ui::Node> nodes = {
        Label("Title", At({0, -180}, {1920, 80}), EndLabel(mission ? "MissionTitle" : "AffectionTitle"), 48, kAccent,
              TextAnchor::MiddleCenter),
        widgets::Banner(),
        widgets::ValueBox("Required", At({460, -300}, {460, 300}), EndLabel("Required")),
        widgets::ValueBox("Current", At({1000, -300}, {460, 300}), EndLabel("Current")),
        TextButton(paths::kReplenish, At({460, -700}, {460, 130}), EndLabel("EarnWithGems"), kButton, 38),
        TextButton(paths::kClear, At({730, -700}, {460, 130}), EndLabel("Play"), kAccent, 40, kDarkText),
        TextButton(paths::kBack, At({60, -760}, {260, 100}), EndLabel("Back"), kPanel, 34)};
    // Only the mission tree has this node, so code for the affection gate must not rely on finding
    // kCheck.
    if (mission)
        nodes.push_back(
            TextButton(paths::kCheck, At({1000, -700}, {460, 130}), EndLabel("EarnInMiniGames"), kButton, 38));
    return ScreenCanvas(paths::kCanvas, std::move(nodes));
}

// The template lets both gate classes share one way of wiring. A missing button is skipped, and
// the Ref is tested on each tap so that the method is not called on a component that is gone.
template <class T>
void OnTap(Button* b, T* target, void (T::*op)()) {
    if (!b) return;
    Ref<T> self = target;
    b->onClick.AddListener([self, op] {
        if (self) (self.get()->*op)();
    });
}

// The widgets are built first, then the components are created and their fields bound by path, and
// the taps are wired last, when the component they call exists.
void BuildMission(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(true), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* m = scene.CreateRoot("EventMission")->AddComponent<EventMission>();
    // The path includes the box's name because both value boxes contain a label called "Value":
    // "Required/Value" and "Current/Value" tell them apart.
    m->requiredValueText = bind.Get<Text>(paths::kRequired);
    m->currentValueText = bind.Get<Text>(paths::kCurrent);
    // The three buttons are bound here as whole objects so that the gate can show and hide them.
    // Their Button components are looked up separately for the taps below.
    m->replenishWithGemsButton = bind.Object(paths::kReplenish);
    m->checkButton = bind.Object(paths::kCheck);
    m->clearButton = bind.Object(paths::kClear);
    m->changeSceneAsync = change;
    m->banner = bind.Get<Image>(paths::kBanner);
    // The clear button waits for the first check of the points.
    m->clearButton->SetActive(false);
    OnTap(bind.Get<Button>(paths::kReplenish), m, &EventMission::Replenish);
    OnTap(bind.Get<Button>(paths::kCheck), m, &EventMission::GoCheck);
    OnTap(bind.Get<Button>(paths::kClear), m, &EventMission::NextStory);
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    // Clear is listed first although it is still hidden at this point, so the order here does not
    // tell what is visible when the scene opens.
    FirstSelection::On(m->gameObject(), {bind.Get<Button>(paths::kClear), bind.Get<Button>(paths::kCheck),
                                         bind.Get<Button>(paths::kBack)});
}

// The same steps as for the mission gate, but without a check button to bind or wire, since
// Tree(false) leaves it out.
void BuildAffection(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(false), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* a = scene.CreateRoot("EventAffection")->AddComponent<EventAffection>();
    a->requiredValueText = bind.Get<Text>(paths::kRequired);
    a->currentValueText = bind.Get<Text>(paths::kCurrent);
    a->banner = bind.Get<Image>(paths::kBanner);
    a->replenishWithGemsButton = bind.Object(paths::kReplenish);
    a->clearButton = bind.Object(paths::kClear);
    a->changeSceneAsync = change;
    // Clear shares its place with Replenish, so it starts hidden here too. The reference is used
    // directly, which relies on Tree always building a node under kClear.
    a->clearButton->SetActive(false);
    OnTap(bind.Get<Button>(paths::kReplenish), a, &EventAffection::ReplenishEventAffection);
    OnTap(bind.Get<Button>(paths::kClear), a, &EventAffection::NextStory);
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    // Replenish takes the place that Check has in the mission gate's list.
    FirstSelection::On(a->gameObject(), {bind.Get<Button>(paths::kClear), bind.Get<Button>(paths::kReplenish),
                                         bind.Get<Button>(paths::kBack)});
}

}  // namespace

// Both names must be registered before either gate is loaded, because EventHubNext reaches a gate
// through a scene name alone.
void RegisterEventGateScenes() {
    SceneManager::Register(paths::kMissionScene, BuildMission);
    SceneManager::Register(paths::kAffectionScene, BuildAffection);
}

}  // namespace events
