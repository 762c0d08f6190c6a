// The ending choice: the banner and the current event mission point on top,
// the happy ending (picture, required point, decide or earn) at the left and
// the normal ending at the right. The list form shows stage tabs over a
// strip of scenario rows with one decide button.
#include "engine/core/SceneManager.h"
#include "game/album/AlbumWidgets.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/SceneBack.h"
#include "game/events/EventEndRoute.h"
#include "game/events/EventEndRoutePaths.h"
#include "game/events/EventEndScenes.h"
#include "game/events/EventGateWidgets.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::endroute_paths;
namespace ui = engine::ui;
// The screen component, not the choice rules of the same name in this namespace.
using EndRoute = ::EventEndRoute;

namespace events {
namespace {

// Decide and the earning buttons share the same strip of the card, since ShowEnding never shows
// both. The child names must match the paths under "Happy/" and "Normal/", because BuildPair binds
// by them.
ui::Node Ending(const char* name, float x, const char* caption, bool happy) {
    std::vector<ui::Node> nodes = {
        Label("Title", At({0, -10}, {760, 60}), EndLabel(caption), 40, happy ? kAccent : kText,
              TextAnchor::MiddleCenter),
        Label("NeedCaption", At({40, -285}, {300, 80}), EndLabel("Required"), 32, kDimText),
        Label("Need", At({340, -285}, {380, 80}), "", 40, kAccent, TextAnchor::MiddleRight),
        TextButton("DecideButton", At({180, -380}, {400, 120}), EndLabel("Decide"), kAccent, 38, kDarkText),
        TextButton("GemsButton", At({20, -380}, {350, 120}), EndLabel("EarnWithGems"), kButton, 32)};
    // The picture goes in right after the title, near the front, so the gems button remains the
    // last node for the branch below.
    nodes.insert(nodes.begin() + 1, Box("Thumnail", At({180, -75}, {400, 200}), widgets::kPictureGround));
    if (happy) {
        nodes.push_back(
            TextButton("MiniGameButton", At({390, -380}, {350, 120}), EndLabel("EarnInMiniGames"), kButton, 32));
    } else {
        // Nothing was appended for the normal ending, so back() is still the gems button. Standing
        // alone, it is centred in the 760 wide card: (760 - 350) / 2 = 205.
        nodes.back().place = At({205, -380}, {350, 120});
    }
    // Between the kept header and footer.
    return Box(name, At({x, -350}, {760, 515}), kPanel, std::move(nodes));
}

// Title and banner go in front of the form's own nodes and the back button goes behind them, so
// both forms share one frame and the same back path.
ui::Node Common(std::vector<ui::Node> nodes) {
    nodes.insert(nodes.begin(), {Label("Title", At({0, -165}, {1920, 80}), EndLabel("EndRouteTitle"), 44, kAccent,
                                       TextAnchor::MiddleCenter),
                                 widgets::Banner()});
    nodes.push_back(TextButton(paths::kBack, At({60, -160}, {240, 90}), EndLabel("Back"), kPanel, 32));
    return ScreenCanvas(paths::kCanvas, std::move(nodes));
}

ui::Node PairTree() {
    return Common({widgets::Field("CurrentPoint", At({610, -250}, {700, 90}), EndLabel("Point")),
                   Ending("Happy", 160, "Happy", true), Ending("Normal", 1000, "Normal", false)});
}

// The captions must be as many as kTabCount, and their order fixes the stage: Update turns the tab
// number into 100, 200 or 300. Three tabs of 290 with two gaps of 15 fill the 900 wide strip.
ui::Node ListTree() {
    ui::Node need = Box(paths::kNeedPoint, At({260, -760}, {700, 90}), kPanel,
                        {Label("Text", {ui::Anchor::Fill}, "", 36, kText, TextAnchor::MiddleCenter)});
    return Common(
        {album_widgets::TabStrip(paths::kTabs, At({510, -250}, {900, 80}),
                                 {EndLabel("Happy"), EndLabel("Normal"), "300"}, 290, 15),
         widgets::Strip(paths::kStrip, At({260, -345}, {1400, 400})), need,
         TextButton(paths::kDecide, At({1260, -755}, {400, 110}), EndLabel("Decide"), kAccent, 40, kDarkText)});
}

// Takes the handler as a member pointer, so one helper serves all the taps of both forms. A path
// the current tree lacks is skipped, and the Ref is tested at tap time in case the screen is gone.
void OnTap(const ui::Binder& bind, const char* path, EndRoute* screen, void (EndRoute::*op)()) {
    auto* b = bind.Get<Button>(path);
    if (!b) return;
    Ref<EndRoute> self = screen;
    b->onClick.AddListener([self, op] {
        if (self) (self.get()->*op)();
    });
}

// Holds the wiring both forms need and returns the component for the caller to fill with its own
// widgets. The type is set here because Start and Update branch on it.
EndRoute* Screen(Scene& scene, const ui::Binder& bind, EndRoute::Type type) {
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* e = scene.CreateRoot("EventEndRoute")->AddComponent<EndRoute>();
    e->type = type;
    e->changeSceneAsync = change;
    e->banner = bind.Get<Image>(paths::kBanner);
    economy::BindBack(scene, bind.Get<Button>(paths::kBack));
    // A decision first, else the first control of the screen.
    FirstSelection::On(e->gameObject(), {bind.Get<Button>(paths::kDecideHappy), bind.Get<Button>(paths::kDecide),
                                         bind.Get<Button>(paths::kDecideNormal), bind.root()});
    return e;
}

// The path must name a node of the built tree that has an image, since the object is used without
// a test. The script draws into that same node's image.
ThumnailScript* Picture(const ui::Binder& bind, const char* path) {
    GameObject* picture = bind.Object(path);
    auto* thumnail = picture->AddComponent<ThumnailScript>();
    thumnail->thumnail = picture->GetComponent<Image>();
    return thumnail;
}

// Each of the two endings has its own gems button, but both call AddPoint, because the mission
// point is shared. The List widgets stay unset, and Update returns before reaching them in this
// form.
void BuildPair(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(PairTree(), scene));
    EndRoute* e = Screen(scene, bind, EndRoute::Type::Pair);
    e->thumnail = Picture(bind, paths::kHappyPicture);
    e->thumnail_Normal = Picture(bind, paths::kNormalPicture);
    e->currentEventPointText = bind.Get<Text>(paths::kPoint);
    e->needPointText_Happy = bind.Get<Text>(paths::kHappyNeed);
    e->needPointText_Normal = bind.Get<Text>(paths::kNormalNeed);
    e->decideHappyButton = bind.Get<Button>(paths::kDecideHappy);
    e->decideNormalButton = bind.Get<Button>(paths::kDecideNormal);
    e->gainWithGemsButton = bind.Get<Button>(paths::kGems);
    e->gainWithGems_N_Button = bind.Get<Button>(paths::kGemsNormal);
    e->gainWithMiniGameButton = bind.Get<Button>(paths::kMiniGame);
    OnTap(bind, paths::kDecideHappy, e, &EndRoute::DecideHappy);
    OnTap(bind, paths::kDecideNormal, e, &EndRoute::DecideNormal);
    OnTap(bind, paths::kGems, e, &EndRoute::AddPoint);
    OnTap(bind, paths::kGemsNormal, e, &EndRoute::AddPoint);
    OnTap(bind, paths::kMiniGame, e, &EndRoute::MiniGame);
}

}  // namespace

// Fills only the List fields, leaving the paired buttons and pictures null. The single decide
// button takes its scenario from the row the scroll stands on, so the strip must be bound for a
// row other than the first to be chosen.
void BuildEventEndRouteList(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(ListTree(), scene));
    EndRoute* e = Screen(scene, bind, EndRoute::Type::List);
    e->tabManager = album_widgets::AddTabs(bind.Object(paths::kTabs), paths::kTabCount);
    e->needPoint = bind.Object(paths::kNeedPoint);
    e->needPointText = bind.Get<Text>(paths::kNeedPointText);
    e->decideButton = bind.Get<Button>(paths::kDecide);
    e->thumnailObject = &widgets::ThumnailRow();
    e->headerFooterObject = &widgets::SpacerRow();
    e->content = bind.Object(paths::kContent);
    // The scroll rect and the paged scroll sit on the same strip object. SetEventRouteList resets
    // both, one to position 0 and the other to row 0.
    e->scrollRect = bind.Get<ScrollRect>(paths::kStrip);
    e->thumnailMyScroll = widgets::AddPagedScroll(bind.Object(paths::kStrip));
    OnTap(bind, paths::kDecide, e, &EndRoute::DecideEnd);
}

// The form is chosen from the next scenarios known when the scene is built and stays fixed for
// that scene. Without scenario data the paired form is built.
void BuildEventEndRouteForRoute(Scene& scene) {
    const auto* next = VELQMainSystem::GetEventNextScenarios();
    const bool list = next && EventEndRoute::ModeFor(*next) == EventEndRoute::Type::List;
    if (list)
        BuildEventEndRouteList(scene);
    else
        BuildPair(scene);
}

// Registers the choosing function rather than one form, so the decision is made anew for each
// build.
void RegisterEventEndRouteScene() { SceneManager::Register(paths::kScene, BuildEventEndRouteForRoute); }

}  // namespace events
