// The ending-after screen: the banner, the cleared-stage line, the reward
// strip and the ways to the present box or the album.
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/PresentBox.h"
#include "game/economy/SceneBack.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventEndingAfter.h"
#include "game/events/EventEndingAfterPaths.h"
#include "game/events/EventGateWidgets.h"
#include "game/events/EventRewardItemScript.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::endingafter_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// The 440 by 400 row fits the 430 high strip: 400 plus the content's padding of 10 above and below
// makes 420. A taller row would be cut off by the strip's mask.
constexpr float kRowW = 440, kRowH = 400;

// The row is built inactive, so whoever instantiates the template has to switch the copy on, as
// AddRow does. The texts start empty for EventRewardItemScript's fields to be filled in later.
GameObject* BuildRewardRow(RectTransform* parent) {
    // The parts share the row's centre line: 120 + 200 + 120 for the icon and 20 + 400 + 20 for
    // the texts both give 440. Downwards, the icon ends at 220, the title runs from 230 to 290 and
    // the description from 295 to 385, which leaves 15 of the 400.
    ui::Node row = {
        .name = "Reward",
        .place = At({0, 0}, {kRowW, kRowH}),
        .image = ui::ImageSpec{.color = kRow},
        .active = false,
        .parts = {ui::LayoutElementPart{.preferredWidth = kRowW, .preferredHeight = kRowH}},
        .children = {Box("Icon", At({120, -20}, {200, 200}), widgets::kPictureGround),
                     Label("Title", At({20, -230}, {400, 60}), "", 30, kAccent, TextAnchor::MiddleCenter),
                     Label("Description", At({20, -295}, {400, 90}), "", 24, kText, TextAnchor::UpperCenter)}};
    GameObject* go = ui::Build(row, parent);
    const ui::Binder bind(go);
    auto* item = go->AddComponent<EventRewardItemScript>();
    item->titleText = bind.Get<Text>("Title");
    item->DescriptionText = bind.Get<Text>("Description");
    item->itemIcon = bind.Get<Image>("Icon");
    return go;
}

// The static is created on the first call and lives until the program ends, so Build can store its
// address in the component.
const Template& RewardRow() {
    static const Template t{"Event/RewardRow", BuildRewardRow};
    return t;
}

// The footer stays up here: everything sits above its bar and balloons.
ui::Node Tree() {
    // The album button starts hidden, yet it is bound and wired in Build like the others, so
    // switching it on is enough to make it work. With the present box button it is centred on the
    // 1920 width: 260 to 760 and 1160 to 1660 leave 260 at both sides.
    ui::Node album = TextButton(paths::kScenarioCheck, At({1160, -755}, {500, 105}), EndLabel("Album"), kButton, 36);
    album.active = false;
    // The reward panel covers 270 to 740 downwards and the buttons start at 755. ClearText2, at
    // 450 to 530, lies inside the panel's area, so the two would overlap if both had something to
    // show.
    return ScreenCanvas(
        paths::kCanvas,
        {widgets::Banner(),
         Label(paths::kClearText, At({0, -180}, {1920, 80}), "", 46, kAccent, TextAnchor::MiddleCenter),
         Label(paths::kClearText2, At({0, -450}, {1920, 80}), "", 46, kAccent, TextAnchor::MiddleCenter),
         Box(paths::kItemSpace, At({160, -270}, {1600, 470}), kPanel,
             {widgets::Strip("Strip", At({20, -20}, {1560, 430}))}),
         TextButton(paths::kPresentBox, At({260, -755}, {500, 105}), EndLabel("PresentBox"), kAccent, 36, kDarkText),
         album, TextButton(paths::kBack, At({60, -40}, {200, 100}), EndLabel("Back"), kPanel, 30)});
}

// The tree comes first because the binder looks the widgets up by path in what was built. The
// component's fields are then filled here, so a renamed node needs its path constant changed as
// well.
void Build(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(Tree(), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* e = scene.CreateRoot("EventEndingAfter")->AddComponent<EventEndingAfter>();
    e->changeSceneAsync = change;
    e->thumnailObject = &RewardRow();
    e->headerFooterObject = &widgets::SpacerRow();
    e->content = bind.Object(paths::kContent);
    e->scrollRect = bind.Get<ScrollRect>(paths::kStrip);
    e->banner = bind.Get<Image>(paths::kBanner);
    e->itemSpace = bind.Object(paths::kItemSpace);
    e->clearText = bind.Get<Text>(paths::kClearText);
    e->clearText2 = bind.Get<Text>(paths::kClearText2);
    e->presentBoxButton = bind.Get<Button>(paths::kPresentBox);
    if (e->presentBoxButton) e->presentBoxButton->onClick.AddListener(economy::OpenPresentBox);
    e->scenarioCheckButton = bind.Get<Button>(paths::kScenarioCheck);
    if (e->scenarioCheckButton) {
        // The handler captures a Ref and tests it on each tap, so a tap does nothing once the
        // component is gone. A raw pointer would dangle there.
        Ref<EventEndingAfter> self = e;
        e->scenarioCheckButton->onClick.AddListener([self] {
            if (self) self->ChangeSceneScenarioAlbum();
        });
    }
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    FirstSelection::On(e->gameObject(), {e->scenarioCheckButton.get(), bind.Get<Button>(paths::kBack)});
}

}  // namespace

// This only hands Build over under the scene's name, so it has to run before a scene of that name
// is loaded.
void RegisterEventEndingAfterScene() { SceneManager::Register(paths::kScene, Build); }

}  // namespace events
