// The mini-game result and the place game's picture beneath it. Both are
// added over the game that was played, so each draws above it.
#include "engine/core/SceneManager.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/core/widgets/PadInput.h"
#include "game/economy/RewardedVideo.h"
#include "game/events/MiniGameLabels.h"
#include "game/events/MiniGamePaths.h"
#include "game/events/MiniGameResult.h"
#include "game/events/MiniGameScenes.h"
#include "game/events/MiniGameWiring.h"
#include "game/events/PlaceGameAnimation.h"
#include "game/flow/ChangeSceneAsync.h"

using namespace engine;
using namespace screens::palette;
using namespace screens::nodes;
namespace paths = events::minigame_paths;
namespace ui = engine::ui;

namespace events {
namespace {

// Over the game played and the kept bars (50), under the common dialog.
constexpr int kAnimationOrder = 55;
constexpr int kResultOrder = 60;  // over the picture

std::string Cap(const char* key) { return MiniGameCaption(key); }

ui::Place Centred(Vector2 offset, Vector2 size) { return {ui::Anchor::Center, offset, size}; }

// A point row: its caption and the "before → after" text.
ui::Node PointRow(const char* name, const char* caption, float y) {
    // The name gains "Row", so "Point" becomes the "PointRow/Value" that the path constants look
    // for. The value stays empty until MiniGameResult writes it.
    return Box(std::string(name) + "Row", At({40, y}, {1020, 80}), kRow,
               {Label("Caption", At({30, 0}, {420, 80}), Cap(caption), 34, kDimText),
                Label("Value", At({450, 0}, {540, 80}), "", 40, kAccent)});
}

// The buttons of a layer, from left to right.
std::vector<ui::Node> LayerButtons(bool withEvent) {
    // Buttons 320 wide stand 340 apart, at 40, 380 and 720, which leaves 20 between them. The
    // story and event buttons start hidden and without a caption; the result shows and labels them
    // once their gate is open.
    std::vector<ui::Node> row;
    row.push_back(TextButton("PlayMoreButton", At({40, -300}, {320, 100}), Cap("PlayMore"), kButton, 34));
    row.push_back(Hidden(TextButton("GoStoryButton", At({380, -300}, {320, 100}), "", kAccent, 34, kDarkText)));
    if (withEvent)
        row.push_back(Hidden(TextButton("GoEventButton", At({720, -300}, {320, 100}), "", kAccent, 34, kDarkText)));
    row.push_back(TextButton("AdRewardButton", At({40, -410}, {1020, 90}), Cap("AdReward"), kRow, 32));
    return row;
}

// Both kinds of layer use the same positions, so the main-only one has a gap where the event row
// would be. The child names end the paths in minigame_paths, so a rename here must be made there
// too.
ui::Node Layer(const char* name, bool withEvent) {
    std::vector<ui::Node> children;
    children.push_back(PointRow("Point", "MainPoint", -20));
    if (withEvent) children.push_back(PointRow("EventPoint", "EventPoint", -110));
    children.push_back(Label("StaminaCaption", At({40, -200}, {420, 80}), Cap("Stamina"), 34, kDimText));
    children.push_back(Label("Stamina", At({490, -200}, {300, 80}), "", 40, kText));
    for (ui::Node& b : LayerButtons(withEvent)) children.push_back(std::move(b));
    return {.name = name, .place = Centred({0, -120}, {1100, 520}), .children = std::move(children)};
}

// Title and main text start blank, as their wording depends on the game and on a video. The layers
// all sit at the same spot, so only one may be shown at a time.
ui::Node Popup(const char* name, Vector2 size, std::vector<ui::Node> layers) {
    std::vector<ui::Node> children = {
        Label("Title", At({0, -30}, {size.x, 80}), "", 44, kAccent, TextAnchor::MiddleCenter),
        Label("Main", At({40, -110}, {size.x - 80, 60}), "", 30, kDimText, TextAnchor::MiddleCenter)};
    for (ui::Node& l : layers) children.push_back(std::move(l));
    return {.name = name,
            .place = Centred({0, 40}, size),
            .image = ui::ImageSpec{.color = kPanel},
            .children = std::move(children)};
}

// The small pop-up starts shown and the large one hidden, and MiniGameResult relies on it: without
// an event it switches only the layers. The large one has no main-only layer because it comes up
// only during an event.
ui::Node ResultTree() {
    ui::Node small = Popup(paths::kPopupS, {1200, 820}, {Layer("MainOnly", false), Layer("MainAndEvent", true)});
    small.children.push_back(
        Label("Note", At({40, -760}, {1120, 50}), Cap("Note"), 26, kDimText, TextAnchor::MiddleCenter));
    // Hangs on the pop-up itself, not on a layer, since the thanks for a video must show while
    // both layers are off.
    small.children.push_back(
        Hidden(Box("AdRewardImage", Centred({0, -60}, {900, 300}), kRow,
                   {Label("Text", At({0, 0}, {900, 300}), "", 48, kAccent, TextAnchor::MiddleCenter)})));
    ui::Node large = Hidden(Popup(paths::kPopupLL, {1500, 900}, {Layer("MainAndEvent", true)}));
    return {.name = paths::kResultCanvas,
            .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kResultOrder},
                      ui::ModalPart{}},
            .children = {Box("Shade", {ui::Anchor::Fill, {0, 0}, {0, 0}}, kShade),
                         Box("TextSpace", At({160, -960}, {1600, 110}), kPanel,
                             {Label("Tips", At({30, -10}, {1540, 90}), "", 28, kText)}),
                         std::move(small), std::move(large),
                         TextButton("BackButton", At({1640, -30}, {250, 90}), Cap("Back"), kButton, 34)}};
}

// The three markers share one spot and start hidden, so none shows until one is chosen. The
// figure's box has alpha 0, which keeps an empty white rectangle from showing before it has its
// picture.
ui::Node AnimationTree() {
    auto marker = [](const char* name, const char* text, Color c) {
        return Hidden(Label(name, At({60, -920}, {900, 140}), text, 96, c));
    };
    return {
        .name = paths::kAnimationCanvas,
        .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1, .sortingOrder = kAnimationOrder}},
        // Centred, so the picture's native size keeps it over the whole screen.
        .children = {Box(paths::kPlaceBg, {ui::Anchor::Center, {0, 0}, {1920, 1080}}, kBackground),
                     Box(paths::kChara, {ui::Anchor::Bottom, {0, 0}, {600, 900}}, {1, 1, 1, 0}),
                     marker(paths::kExcellent, "EXCELLENT!", kAccent), marker(paths::kGreat, "GREAT!", kText),
                     marker(paths::kNice, "NICE!", kDimText)}};
}

// Both pop-ups hold a layer called MainAndEvent with the same children, so only the full path
// tells them apart; fields ending in _L belong to the large one. The main-only layer has no event
// button to bind, because LayerButtons leaves it out there.
void BindLayers(const ui::Binder& bind, MiniGameResult& r) {
    r.mainOnlyLayer = bind.Object(paths::kMainOnly);
    r.mainAndEventLayer = bind.Object(paths::kMainAndEvent);
    r.mainAndEventLayer_L = bind.Object(paths::kMainAndEventL);
    r.pointText = bind.Get<Text>(paths::kPoint);
    r.staminaText = bind.Get<Text>(paths::kStamina);
    r.event_pointText = bind.Get<Text>(paths::kEventPoint);
    r.event_eventPointText = bind.Get<Text>(paths::kEventEventPoint);
    r.event_staminaText = bind.Get<Text>(paths::kEventStamina);
    r.event_pointText_L = bind.Get<Text>(paths::kEventPointL);
    r.event_eventPointText_L = bind.Get<Text>(paths::kEventEventPointL);
    r.event_staminaText_L = bind.Get<Text>(paths::kEventStaminaL);
    r.playMoreButton = bind.Get<Button>(paths::kPlayMore);
    r.goStoryButton = bind.Get<Button>(paths::kGoStory);
    r.adRewardButton = bind.Get<Button>(paths::kAdReward);
    r.event_PlayMoreButton = bind.Get<Button>(paths::kEventPlayMore);
    r.event_GoStoryButton = bind.Get<Button>(paths::kEventGoStory);
    r.event_GoEventButton = bind.Get<Button>(paths::kEventGoEvent);
    r.event_AdRewardButton = bind.Get<Button>(paths::kEventAdReward);
    r.event_PlayMoreButton_L = bind.Get<Button>(paths::kEventPlayMoreL);
    r.event_GoStoryButton_L = bind.Get<Button>(paths::kEventGoStoryL);
    r.event_GoEventButton_L = bind.Get<Button>(paths::kEventGoEventL);
    r.event_AdRewardButton_L = bind.Get<Button>(paths::kEventAdRewardL);
}

// Must run after BindLayers, as it takes the buttons from the fields filled there. An action is
// bound in every layer that has its button, so it works the same whichever layer Layout shows.
void BindButtons(Ref<MiniGameResult> self, MiniGameResult& r, const ui::Binder& bind) {
    for (Button* b : {r.playMoreButton.get(), r.event_PlayMoreButton.get(), r.event_PlayMoreButton_L.get()})
        OnClick(b, self, [](MiniGameResult& m) { m.PlayMore(); });
    for (Button* b : {r.adRewardButton.get(), r.event_AdRewardButton.get(), r.event_AdRewardButton_L.get()})
        OnClick(b, self, [](MiniGameResult& m) { m.ShowAds(); });
    // Makes a handler for one scene. It keeps only the pointer to the name, so pass string
    // literals; a temporary string would be gone by the time of the click.
    auto go = [](const char* scene) {
        return [scene](MiniGameResult& m) {
            if (m.changeSceneAsync) m.changeSceneAsync->LoadSceneAsync(scene);
        };
    };
    for (Button* b : {r.goStoryButton.get(), r.event_GoStoryButton.get(), r.event_GoStoryButton_L.get()})
        OnClick(b, self, go("Story"));
    for (Button* b : {r.event_GoEventButton.get(), r.event_GoEventButton_L.get()}) OnClick(b, self, go("EventMain"));
    // Update presses this button for the cancel key, so its target is also where Escape leads.
    r.backButton = bind.Get<Button>(paths::kResultBack);
    OnClick(r.backButton.get(), self, go("MiniGame"));
}

}  // namespace

// Builds the widgets first, then a separate host object for the components, and joins the two
// through the binder. The result's Start works on these references, so a new widget field has to
// be bound here.
void BuildMiniGameResult(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(ResultTree(), scene));
    GameObject* host = scene.CreateRoot("MiniGameResult");
    auto* video = host->AddComponent<economy::ShowRewardedVideoScript>();
    auto* r = host->AddComponent<MiniGameResult>();
    // Two games end in this scene, so the type comes from the static that the posting screen
    // wrote; it decides which reply is read and where the bonus is posted.
    r->type = MiniGameResult::lastType;
    r->changeSceneAsync = host->AddComponent<ChangeSceneAsync>();
    r->showRewordedVideoScript = video;
    r->input = host->AddComponent<InputFunction>();
    r->input->cancelKey = KeyCode::Escape;
    r->textSpaceObject = bind.Object(paths::kTextSpace);
    r->tipsText = bind.Get<Text>(paths::kTips);
    r->POPUP_S = bind.Object(paths::kPopupS);
    r->POPUP_LL = bind.Object(paths::kPopupLL);
    r->NoteObj_S = bind.Object(paths::kNoteS);
    r->adRewardImageObj = bind.Object(paths::kAdRewardImage);
    // Here the plain name is the large pop-up and _S the small one, the reverse of the layer
    // fields, where the plain name is small and _L large.
    r->titleText = bind.Get<Text>(paths::kTitleL);
    r->titleText_S = bind.Get<Text>(paths::kTitleS);
    r->mainText = bind.Get<Text>(paths::kMainL);
    r->mainText_S = bind.Get<Text>(paths::kMainS);
    r->adRewardText = bind.Get<Text>(paths::kAdRewardText);
    BindLayers(bind, *r);
    BindButtons(r, *r, bind);
    // The first button of the result pop-up that is up.
    FirstSelection::On(bind.root(), {bind.root()});
}

void BuildMiniGameAnimation(Scene& scene) {
    BuildScope scope;
    const ui::Binder bind(ui::Build(AnimationTree(), scene));
    auto* a = scene.CreateRoot("MiniGameAnimation")->AddComponent<MiniGameAnimation>();
    a->image_bg = bind.Get<Image>(paths::kPlaceBg);
    a->image_chara = bind.Get<Image>(paths::kChara);
    a->obj_excellent = bind.Object(paths::kExcellent);
    a->obj_great = bind.Object(paths::kGreat);
    a->obj_nice = bind.Object(paths::kNice);
    a->bgFiles = {"minigame/bg_park.png", "minigame/bg_cafe.png", "minigame/bg_aquarium.png",
                  "minigame/bg_library.png"};
    // Pushed in order, so chara1 is at index 0 and chara6 at index 5. One entry holds two file
    // paths joined by a semicolon: for c = 2 and p = 3, win[2] is
    // "minigame/chara2_win_3a.png;minigame/chara2_win_3b.png".
    for (int c = 1; c <= 6; ++c) {
        const std::string chara = "minigame/chara" + std::to_string(c) + "_win_";
        MiniGameAnimation::CharaData data;
        for (int p = 1; p <= 4; ++p)
            data.win[static_cast<size_t>(p - 1)] =
                chara + std::to_string(p) + "a.png;" + chara + std::to_string(p) + "b.png";
        a->charaData.push_back(data);
    }
    // The draw and lose pictures are not kept per character, so there are just four of each,
    // numbered from 1 in the file name but stored from 0.
    for (int p = 1; p <= 4; ++p) {
        a->charaCommonData.draw[static_cast<size_t>(p - 1)] = "minigame/common_draw_" + std::to_string(p) + ".png";
        a->charaCommonData.lose[static_cast<size_t>(p - 1)] = "minigame/common_lose_" + std::to_string(p) + ".png";
    }
}

}  // namespace events
