// The five story hub screens and the mission-clear notice, declared as
// widget trees on the 1920 x 1080 canvas: the character on the left, the
// next scenario and its points on the right, the choices side by side, all
// between the kept header and footer.
#include <functional>

#include "engine/core/SceneManager.h"
#include "game/album/StoryHubPaths.h"
#include "game/album/StoryManager.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/CardPicture.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "game/core/widgets/GaugeTexts.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/ui/PointUpNoticePaths.h"

namespace {

namespace eui = engine::ui;
namespace paths = hub_paths;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;
using screens::bars::Below;

// Characters count from 1, so loops over cards run from 0 to 6 and loops over portraits from 1 to
// 6.
constexpr int kCharacters = 6;
// One tint per character number (0 is no character).
constexpr Color kCharaTints[kCharacters + 1] = {
    {0, 0, 0, 0},          {0.36f, 0.55f, 0.80f}, {0.80f, 0.45f, 0.42f}, {0.45f, 0.70f, 0.48f},
    {0.70f, 0.56f, 0.82f}, {0.85f, 0.68f, 0.35f}, {0.42f, 0.70f, 0.76f},
};

std::string L(const std::string& key) { return screens::LabelFrom(paths::kLabels, key); }

// Valid for 1 to 6 only; card 0 is built without a portrait.
std::string PortraitPath(int no) { return paths::CharaPath(no) + "/Portrait"; }

// All seven cards and the common picture are stacked in the same place and start hidden, so
// showing a character means activating one of them.
eui::Node Characters() {
    eui::Node holder{.name = "Characters", .place = At({100, Below(74)}, {620, 630})};
    // Card 0 is built too, although it stands for nobody, so that a card's position in the list
    // equals its character number.
    for (int i = 0; i <= kCharacters; ++i) {
        eui::Node card = Box("Chara" + std::to_string(i), {eui::Anchor::Fill}, kCharaTints[i]);
        if (i > 0)
            card.children.push_back({.name = "Portrait",
                                     .place = {eui::Anchor::Center, {0, 0}, {440, 550}},
                                     .image = eui::ImageSpec{.raycast = false, .sprite = screens::CardPicture(i)}});
        card.active = false;
        holder.children.push_back(std::move(card));
    }
    eui::Node common{.name = "Common", .place = {eui::Anchor::Fill}, .image = eui::ImageSpec{.raycast = false}};
    common.active = false;
    holder.children.push_back(std::move(common));
    return holder;
}

// The mask is inset by 6 on each side: 640 - 12 = 628 wide and 48 - 12 = 36 high. The fill has
// exactly the mask's size, so it covers the opening when it is not shifted or shrunk.
eui::Node Gauge() {
    eui::Node mask = Box("Mask", At({6, -6}, {628, 36}), Color(1, 1, 1, 0),
                         {Box("Fill", At({0, 0}, {628, 36}), Color(0.95f, 0.55f, 0.62f))});
    // Clips by the rectangle, so the mask's own picture can stay fully transparent.
    mask.parts.push_back(eui::MaskPart{.rectangle = true});
    // The count sits beside the bar, outside its clipped part.
    return Box("Gauge", At({820, Below(492)}, {640, 48}), kTrack,
               {mask, Label("Count", At({660, 0}, {200, 48}), "", 30, kDimText)});
}

// A caption over a big number.
eui::Node Counter(std::string name, engine::Vector2 pos, const std::string& caption) {
    // The name becomes part of the path: "Story" inside "Points" gives "Points/Story/Value", which
    // Wire looks for. The dash stands until a value is written.
    return Box(std::move(name), At(pos, {460, 170}), kPanel,
               {Label("Caption", At({20, -10}, {420, 50}), caption, 30, kDimText, TextAnchor::MiddleCenter),
                Label("Value", At({20, -60}, {420, 105}), "-", 60, kText, TextAnchor::MiddleCenter)});
}

// The hosts of the refill pop-ups: hidden until a refill is asked for.
std::vector<eui::Node> RefillHosts() {
    // Empty full-size containers. BuildHub adds them after the screen's own widgets, so a pop-up
    // placed in one covers the screen.
    std::vector<eui::Node> out;
    for (const char* name : {paths::kReplenish, paths::kReplenishGauge}) {
        eui::Node host{.name = name, .place = {eui::Anchor::Fill}};
        host.active = false;
        out.push_back(std::move(host));
    }
    return out;
}

// Takes no raycasts, as it is only a picture. BuildHub marks it as a picture slot on the affection
// screen, the one place where it is used.
eui::Node EndPicture(engine::Vector2 pos) {
    return {.name = paths::kEndThumnail,
            .place = At(pos, {600, 200}),
            .image = eui::ImageSpec{.color = Color(1, 1, 1, 1), .raycast = false}};
}

// The two counters share the 1000 wide "Points" row: the first ends at 460, the second starts at
// 540 and ends at 1000. The row itself is transparent, so the gap of 80 shows the background.
std::vector<eui::Node> StoryScreen() {
    return {
        Characters(),
        Box("NextStory", At({820, Below(74)}, {1000, 170}), kPanel,
            {Label("Caption", At({30, -12}, {940, 44}), L("NextStory"), 30, kDimText),
             Label("Title", At({30, -58}, {940, 104}), "", 56, kText)}),
        Box("Points", At({820, Below(260)}, {1000, 170}), Color(0, 0, 0, 0),
            {Counter("Story", {0, 0}, L("StoryPoint")), Counter("Mission", {540, 0}, L("MissionPoint"))}),
        Label("GaugeCaption", At({820, Below(444)}, {380, 44}), L("Tickets"), 30, kDimText),
        Label(paths::kGaugeRefillTime, At({1200, Below(444)}, {620, 44}), "", 28, kDimText, TextAnchor::MiddleRight),
        Gauge(),
        TextButton(paths::kStartButton, At({1000, Below(564)}, {460, 136}), L("Start"), kAccent, 56, kDarkText),
        TextButton(paths::kSkipButton, At({1500, Below(582)}, {280, 100}), L("Skip"), kButton, 40)};
}

// One side of a choice: its button, its refill button and the points it needs.
eui::Node Side(std::string name, engine::Vector2 pos, const std::string& caption, bool refill = true) {
    // The order of the children matters, because MissionScreen replaces one by index: 0 caption, 1
    // required caption, 2 required value, 3 route button and, where asked for, 4 refill button.
    eui::Node side =
        Box(std::move(name), At(pos, {760, 480}), kPanel,
            {Label("Caption", At({30, -20}, {700, 70}), caption, 44, kAccent, TextAnchor::MiddleCenter),
             Label("RequiredCaption", At({30, -120}, {700, 50}), L("Required"), 30, kDimText, TextAnchor::MiddleCenter),
             Label("Required", At({30, -170}, {700, 120}), "-", 64, kText, TextAnchor::MiddleCenter),
             TextButton("RouteButton", At({150, -330}, {460, 130}), L("Read"), kAccent, 48, kDarkText)});
    // The refill button takes the same rectangle as the route button and lies over it, so the two
    // are alternatives and not meant to be seen together.
    if (refill)
        side.children.push_back(TextButton("RefillButton", At({150, -330}, {460, 130}), L("Refill"), kButton, 40));
    return side;
}

// Holds the points the player has now, under the path "Current/Value"; every hub screen but
// "Story" shows it.
eui::Node Current(engine::Vector2 pos, const std::string& caption) {
    return Box("Current", At(pos, {560, 140}), kPanel,
               {Label("Caption", At({20, -8}, {520, 46}), caption, 30, kDimText, TextAnchor::MiddleCenter),
                Label("Value", At({20, -54}, {520, 80}), "-", 52, kText, TextAnchor::MiddleCenter)});
}

// Serves both the route choice and the ending choice, which differ in captions only. The panels
// run from 160 to 920 and from 1000 to 1760, which leaves 160 free on either side of the 1920
// canvas.
std::vector<eui::Node> ChoiceScreen(const std::string& happy, const std::string& normal) {
    return {Side("Happy", {160, Below(74)}, happy), Side("Normal", {1000, Below(74)}, normal),
            Current({680, Below(564)}, L("StoryPoint"))};
}

// The mission has a goal but no route to pick, so its panel keeps a refill button only, and the
// start button stands apart.
std::vector<eui::Node> MissionScreen() {
    eui::Node side = Side("Normal", {580, Below(74)}, L("MissionGoal"));
    // Index 3 was the route button. Replacing it and dropping the last child, the refill button
    // that Side had added, leaves a single "RefillButton" and no "RouteButton".
    side.children[3] = TextButton("RefillButton", At({150, -330}, {460, 130}), L("Refill"), kButton, 40);
    side.children.pop_back();
    return {side, Current({680, Below(564)}, L("MissionPoint")),
            TextButton(paths::kStartButton, At({1400, Below(580)}, {400, 120}), L("Start"), kAccent, 48, kDarkText)};
}

// The story and ending captions lie on top of each other in one box; both are handed to the hub as
// text_Story and text_Ending, so that it can show the one that fits.
std::vector<eui::Node> AffectionScreen() {
    return {Box("Caption", At({160, Below(74)}, {1600, 70}), Color(0, 0, 0, 0),
                {Label("Story", {eui::Anchor::Fill}, L("AffectionStory"), 38, kText, TextAnchor::MiddleCenter),
                 Label("Ending", {eui::Anchor::Fill}, L("AffectionEnding"), 38, kText, TextAnchor::MiddleCenter)}),
            Side("Normal", {160, Below(154)}, L("Affection")), EndPicture({1000, Below(170)}),
            Current({1000, Below(400)}, L("StoryPoint"))};
}

// The switch has no default, so a compiler can warn when a new scene name is added without a
// screen.
std::vector<eui::Node> Contents(StoryManager::SceneName name) {
    switch (name) {
        case StoryManager::Story: return StoryScreen();
        case StoryManager::StorySelectRoute: return ChoiceScreen(L("HappyRoute"), L("NormalRoute"));
        case StoryManager::StorySelectEnd: return ChoiceScreen(L("HappyEnd"), L("NormalEnd"));
        case StoryManager::StoryMission: return MissionScreen();
        case StoryManager::StoryMissionAffection: return AffectionScreen();
    }
    // A value outside the enum gives a screen with just the title and the refill hosts.
    return {};
}

// Looks for the path before asking the binder, and skips a missing widget or one without a button.
// That lets Bind list the buttons of all hub screens without asking which screen it is on.
void OnClick(const eui::Binder& bind, const char* path, std::function<void()> fn) {
    if (engine::GameObject* go = bind.root()->transform()->Find(path) ? bind.Object(path) : nullptr)
        if (auto* b = go->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(fn));
}

// The fields the editor would set, found by path where the screen has them.
void Wire(StoryManager* hub, const eui::Binder& bind) {
    // One wiring serves five different trees, so every lookup goes through this test and a field
    // whose widget is absent becomes null.
    auto has = [&](const char* path) { return bind.root()->transform()->Find(path) != nullptr; };
    auto object = [&](const char* path) { return has(path) ? bind.Object(path) : nullptr; };
    auto text = [&](const char* path) { return has(path) ? bind.Get<engine::Text>(path) : nullptr; };
    auto button = [&](const char* path) { return has(path) ? bind.Get<engine::Button>(path) : nullptr; };
    hub->skipButton = button(paths::kSkipButton);
    hub->nextStoryText = text(paths::kNextStoryText);
    hub->trustText = text(paths::kTrustText);
    hub->pointText = text(paths::kPointText);
    hub->requiredValueHappyText = text(paths::kHappyRequired);
    hub->requiredValueNormalText = text(paths::kNormalRequired);
    hub->currentValueText = text(paths::kCurrentValue);
    hub->text_Story = object(paths::kTextStory);
    hub->text_Ending = object(paths::kTextEnding);
    if (has(paths::kEndThumnail)) hub->endThumnail = bind.Get<engine::Image>(paths::kEndThumnail);
    hub->ReplenishCanvas = object(paths::kReplenish);
    hub->ReplenishCanvas_StoryGauge = object(paths::kReplenishGauge);
    // The gauge parts exist on "Story" alone; elsewhere these three lookups give null and no
    // component is added.
    if (engine::GameObject* mask = object(paths::kGaugeMask)) {
        auto* gauge = mask->AddComponent<GaugeMaskScript>();
        gauge->targets.push_back(bind.Object(paths::kGaugeFill));
        gauge->isStoryOrMiniGame = true;
        hub->StoryGauge_GaugeMaskScript = gauge;
    }
    if (engine::GameObject* count = object(paths::kGaugeCount)) count->AddComponent<VELQStoryGaugeTextUpdate>();
    if (engine::GameObject* time = object(paths::kGaugeRefillTime))
        time->AddComponent<VELQStoryGaugeAfterMinTextUpdate>()->beforeword = L("RefillIn");
    // Pushed in number order with 0 included, so charaGameObjects[3] is character 3. Leaving out
    // card 0 would shift every character by one.
    if (has(paths::kCommonChara)) {
        hub->commonCharaImage = bind.Get<engine::Image>(paths::kCommonChara);
        for (int i = 0; i <= kCharacters; ++i) hub->charaGameObjects.push_back(bind.Object(paths::CharaPath(i)));
    }
    // On the mission screen these fields are not assigned, although its refill button exists. Its
    // press still works, because Bind finds the button by path and not through the field.
    if (hub->sceneName != StoryManager::StoryMission) {
        hub->happyRouteButton = button(paths::kHappyButton);
        hub->normalRouteButton = button(paths::kNormalButton);
        hub->replenishWithGemsButton = button(paths::kHappyRefill);
        hub->replenishWithGemsButton_NORMAL = button(paths::kNormalRefill);
    }
    hub->IncreasedAffection = pointup_paths::kAffectionTemplate;
}

// Reads hub->sceneName to decide what the buttons do, so the name must be set before this runs.
void Bind(StoryManager* hub, const eui::Binder& bind) {
    engine::Ref<StoryManager> self = hub;
    // Wraps a method without arguments as a click handler. The reference is tested at each press,
    // so a press after the hub is destroyed does nothing.
    auto call = [self](void (StoryManager::*op)()) {
        return [self, op] {
            if (self) (self.get()->*op)();
        };
    };
    // The same for methods that take a route; the number is fixed when the button is bound.
    auto withRoute = [self](void (StoryManager::*op)(int), int route) {
        return [self, op, route] {
            if (self) (self.get()->*op)(route);
        };
    };
    OnClick(bind, paths::kStartButton, call(&StoryManager::StartNextStory));
    OnClick(bind, paths::kSkipButton, call(&StoryManager::PrologueSkip));
    // Only the two choice screens pass a route on. Elsewhere the normal button, where there is
    // one, starts the next story just as the start button does.
    const bool chooses = hub->sceneName == StoryManager::StorySelectRoute ||
                         hub->sceneName == StoryManager::StorySelectEnd;
    if (chooses) {
        // 2 is the happy side and 1 the normal side, for the refill buttons below as well.
        OnClick(bind, paths::kHappyButton, withRoute(&StoryManager::StartNextStorySelectedRoute, 2));
        OnClick(bind, paths::kNormalButton, withRoute(&StoryManager::StartNextStorySelectedRoute, 1));
    } else {
        // Of the remaining screens only the affection screen has this button; on the other two the
        // call finds nothing and is skipped.
        OnClick(bind, paths::kNormalButton, call(&StoryManager::StartNextStory));
    }
    OnClick(bind, paths::kHappyRefill, withRoute(&StoryManager::PurchaseOrReplenish, 2));
    // Screens with a single panel name it "Normal", so their refill always goes out as route 1.
    OnClick(bind, paths::kNormalRefill, withRoute(&StoryManager::PurchaseOrReplenish, 1));
}

// Builds one hub screen: the tree first, then the hub component, then its fields and buttons. All
// five scenes share this road and differ by `name` alone.
void BuildHub(engine::Scene& scene, StoryManager::SceneName name) {
    std::vector<eui::Node> children = Contents(name);
    // The title goes in front of the screen's widgets, so it is drawn beneath them. Its label key
    // is "Title_" followed by the scene's name.
    children.insert(children.begin(), Label(paths::kTitle, At({100, Below(0)}, {1720, 64}),
                                            L(std::string("Title_") + StoryManager::NameOf(name)), 42, kAccent));
    for (eui::Node& host : RefillHosts()) children.push_back(std::move(host));
    const eui::Binder bind(eui::Build(ScreenCanvas(paths::kCanvas, std::move(children)), scene));
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* hub = scene.CreateRoot("StoryManager")->AddComponent<StoryManager>();
    // Must come before Wire and Bind, which both branch on it; set later, they would work with the
    // default name.
    hub->sceneName = name;
    hub->changeSceneAsync = change;
    Wire(hub, bind);
    Bind(hub, bind);
    // These paths are used without a test, because each is asked for only on the screen that
    // builds it: the end picture here, the portraits on "Story".
    if (name == StoryManager::StoryMissionAffection) MarkPictureSlot(bind.Object(paths::kEndThumnail));
    if (name == StoryManager::Story)
        for (int no = 1; no <= kCharacters; ++no) MarkPictureSlot(bind.Object(PortraitPath(no)));
    // A pad or key player starts on the start button where the screen has one.
    if (auto* start = bind.Get<engine::Button>(paths::kStartButton))
        hub->gameObject()->AddComponent<SetFocusButton>()->startfocus = start;
    else
        FirstSelection::On(hub->gameObject(), {bind.root()});
}

// The mission is cleared: a notice over the hub; closing it leaves the hub
// that was loaded under it.
void BuildMissionClear(engine::Scene& scene) {
    // A canvas of its own with sorting order 30, since the notice is a separate scene and has to
    // be drawn over the hub loaded beneath it. Matching by height (1) keeps the vertical layout
    // the same on wider or narrower screens.
    eui::Node tree{.name = paths::kMissionClearCanvas,
                   .parts = {eui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = 30}},
                   .children = {Modal("Shade", {900, 440},
                                      {Label("Message", At({40, -60}, {820, 180}), L("MissionCleared"), 54, kAccent,
                                             TextAnchor::MiddleCenter),
                                       TextButton("CloseButton", At({280, -290}, {340, 100}), L("Close"))})}};
    const eui::Binder bind(eui::Build(tree, scene));
    // The buttons of a modal sit in its "Window" node, so the full path is
    // "Shade/Window/CloseButton".
    if (auto* close = bind.Get<engine::Button>(std::string("Shade/") + paths::kMissionClearClose))
        close->onClick.AddListener([] {
            // The story scene, which must still be loaded, becomes active first, so that neither
            // of the two scenes unloaded next is the active one.
            engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(paths::kStory));
            engine::SceneManager::UnloadSceneAsync(paths::kMission);
            engine::SceneManager::UnloadSceneAsync(paths::kMissionClear);
        });
    // The close button is the one thing to press, so a pad or key player starts on it.
    FirstSelection::On(bind.root(), {bind.Get<engine::Button>(std::string("Shade/") + paths::kMissionClearClose)});
}

}  // namespace

namespace album {

// Each scene gets its own builder with `name` copied into it. The builders run when a scene is
// loaded, long after the loop has ended, so a reference to the loop variable would dangle.
void RegisterStoryHubScenes() {
    for (auto name : {StoryManager::Story, StoryManager::StorySelectRoute, StoryManager::StorySelectEnd,
                      StoryManager::StoryMission, StoryManager::StoryMissionAffection})
        engine::SceneManager::Register(StoryManager::NameOf(name),
                                       [name](engine::Scene& scene) { BuildHub(scene, name); });
    // The notice is no StoryManager screen and has no SceneName, so it is registered under its own
    // constant.
    engine::SceneManager::Register(paths::kMissionClear, BuildMissionClear);
}

}  // namespace album
