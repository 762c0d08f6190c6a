// The free-reward screen: the selected character's bust-up on the left, the fragments
// held and the video offer (or the waiting time) on the right.
#include "engine/core/SceneManager.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/economy/EconomyLabels.h"
#include "game/economy/EconomyScenes.h"
#include "game/economy/FragmentManager.h"
#include "game/economy/FreeRewardPaths.h"
#include "game/economy/SceneBack.h"
#include "game/ui/MyPageCharacter.h"

using namespace engine;
using namespace screens::palette;
using screens::bars::Below;
using namespace screens::nodes;
namespace paths = economy::free_paths;
namespace ui = engine::ui;

namespace economy {
namespace {

// Entry i belongs to character i + 1. Raising kCharaCount needs a colour added here, or the new
// character gets a default one.
constexpr Color kCharaColours[paths::kCharaCount] = {
    {0.78f, 0.45f, 0.52f}, {0.42f, 0.58f, 0.80f}, {0.50f, 0.72f, 0.50f},
    {0.80f, 0.66f, 0.40f}, {0.62f, 0.50f, 0.78f}, {0.45f, 0.72f, 0.74f},
};
// The character's bust-up in its frame: the cast picture scaled and lowered so its head and shoulders show.
constexpr float kBustScale = 0.62f;
// The negative y puts the stage below the frame's bottom edge; the frame's mask cuts off what
// hangs out.
constexpr Vector2 kStageAt{0, -150};

// One state per count held: the first `held` pieces lit.
ui::Node FragmentStates(ui::Place place) {
    // Five states for 0 to 4 pieces held, stacked in the same area, so one at a time may be
    // active; CheckFragment sees to that. The piece images get no picture here, as States assigns
    // the pictures after the tree is built.
    std::vector<ui::Node> states;
    for (int held = 0; held < paths::kFragmentStates; ++held) {
        std::vector<ui::Node> pieces;
        // Pieces are 140 wide and start 160 apart, at 35, 195, 355 and 515, so the last ends at
        // 655 inside the 700 wide row.
        for (int p = 0; p < paths::kFragmentStates - 1; ++p)
            pieces.push_back({.name = "Piece" + std::to_string(p),
                              .place = At({35.0f + p * 160.0f, -35}, {140, 130}),
                              .image = ui::ImageSpec{.raycast = false}});
        ui::Node state{
            .name = "State" + std::to_string(held), .place = {ui::Anchor::Fill}, .children = std::move(pieces)};
        states.push_back(std::move(state));
    }
    // The screen and the small pop-up both use this name; their full paths tell the two rows
    // apart.
    return {.name = "Fragments", .place = place, .image = ui::ImageSpec{.color = kRow}, .children = std::move(states)};
}

// Builds the six characters on top of each other for one layer; ShowSelected later leaves the
// selected one visible. The node names are the ones BuildFreeReward looks up by path, so a change
// here needs the same change there.
ui::Node CharaLayer(const char* name, bool cool) {
    std::vector<ui::Node> charas;
    for (int i = 0; i < paths::kCharaCount; ++i) {
        Color c = kCharaColours[i];
        // The waiting layer darkens the frame to 60 percent: a red of 0.78 becomes 0.468.
        if (cool) c = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f);
        charas.push_back(
            {.name = "Chara" + std::to_string(i + 1),
             .place = {ui::Anchor::Fill},
             .children = {
                 {.name = "Image",
                  .place = At({270, -10}, {360, 430}),
                  .image = ui::ImageSpec{.color = c},
                  .parts = {ui::MaskPart{.rectangle = true}},
                  .children = {{.name = paths::kCharaStage, .place = {ui::Anchor::Bottom, kStageAt, {360, 10}}}}},
                 Box("Comment", At({50, -450}, {800, 110}), kRow,
                     {Label("Text", {ui::Anchor::Fill}, Caption(cool ? "FreeCoolComment" : "FreeComment"), 34, kText,
                            TextAnchor::MiddleCenter)})}});
    }
    // In the 900 wide layer the 360 wide frame starts at 270 and the 800 wide comment at 50, which
    // centres both. The frame ends 440 down and the comment starts at 450, leaving a gap of 10.
    return {.name = name, .place = At({120, Below(130)}, {900, 570}), .children = std::move(charas)};
}

ui::Node Tree() {
    ui::Node small =
        Modal("PopUpSS", {800, 560},
              {Label("Title", At({0, -40}, {800, 80}), Caption("FreeFragment"), 38, kAccent, TextAnchor::MiddleCenter),
               FragmentStates(At({50, -150}, {700, 200})),
               TextButton("CloseButton", At({250, -420}, {300, 90}), Caption("Close"), kButton)});
    // The three columns meet without gaps: 60 to 320, 320 to 480 and 480 to 740, with 60 left on
    // either side of the 800 wide window. The number texts start empty, as Reward fills them
    // before it opens the pop-up.
    ui::Node large =
        Modal("PopUpL", {800, 560},
              {Label("Title", At({0, -40}, {800, 80}), Caption("FreeGem"), 38, kAccent, TextAnchor::MiddleCenter),
               Label("Left", At({60, -170}, {260, 150}), "", 80, kText, TextAnchor::MiddleCenter),
               Label("Arrow", At({320, -170}, {160, 150}), "→", 80, kAccent, TextAnchor::MiddleCenter),
               Label("Right", At({480, -170}, {260, 150}), "", 80, kAccent, TextAnchor::MiddleCenter),
               TextButton("CloseButton", At({250, -420}, {300, 90}), Caption("Close"), kButton)});
    // Both pop-ups start hidden, and Reward opens one of them after a grant.
    small.active = large.active = false;
    ui::Node cool = CharaLayer("CoolTimeLayer", true);
    // The tree starts in the look of an open offer, with the waiting layer and time box hidden,
    // until the first TimeCheck chooses between the two.
    cool.active = false;
    // Same place and size as the watch button; TimeCheck shows one and hides the other.
    ui::Node time = Box("TimeFrame", At({1100, Below(360)}, {700, 140}), kRow,
                        {Label("Text", {ui::Anchor::Fill}, "", 48, kText, TextAnchor::MiddleCenter)});
    time.active = false;
    // The prepared nodes are moved into the canvas here, so their active flags have to be set
    // above.
    return ScreenCanvas(
        paths::kCanvas,
        {Label("Title", At({0, Below(0)}, {1920, 64}), Caption("FreeTitle"), 42, kAccent, TextAnchor::MiddleCenter),
         Label("Lead", At({120, Below(66)}, {1680, 50}), Caption("FreeLead"), 32, kDimText, TextAnchor::MiddleCenter),
         CharaLayer("CharaLayer", false), std::move(cool), FragmentStates(At({1100, Below(130)}, {700, 200})),
         TextButton("WatchButton", At({1100, Below(360)}, {700, 140}), Caption("FreeWatch"), kAccent, 44, kDarkText),
         std::move(time), TextButton("BackButton", At({1500, Below(560)}, {300, 130}), Caption("Back"), kButton, 38),
         std::move(small), std::move(large)});
}

// The states of a fragment row, each piece showing the gem's quarter lit or still missing.
std::vector<Ref<GameObject>> States(const ui::Binder& bind, const std::string& folder) {
    // The position in this list is the number of pieces held, which CheckFragment compares with
    // the user's count, so the order must stay ascending.
    std::vector<Ref<GameObject>> out;
    for (int held = 0; held < paths::kFragmentStates; ++held) {
        const std::string state = folder + "/State" + std::to_string(held);
        // For held 2, pieces 0 and 1 are lit while 2 and 3 show as missing.
        for (int p = 0; p < paths::kFragmentStates - 1; ++p)
            ShowAtlasPicture(bind.Object(state + "/Piece" + std::to_string(p)),
                             p < held ? paths::kPieceLit : paths::kPieceMissing);
        out.push_back(bind.Object(state));
    }
    return out;
}

// A path without a button adds no listener.
void CloseOnClick(const ui::Binder& bind, const char* path, Ref<GameObject> panel) {
    if (auto* b = bind.Get<Button>(path))
        b->onClick.AddListener([panel] {
            // The reference is tested at the click, as the panel may be gone by then.
            if (panel) panel->SetActive(false);
        });
}

}  // namespace

// Builds the widget tree first, then finds its nodes by path and hands them to the manager on a
// separate root object. The manager's Awake reads none of these fields, but its Start does, so
// they must be filled before Start runs.
void BuildFreeReward(Scene& scene) {
    const ui::Binder bind(ui::Build(Tree(), scene));
    GameObject* host = scene.CreateRoot("Fragment");
    auto* video = host->AddComponent<ShowRewardedVideoScript>();
    auto* m = host->AddComponent<FragmentManager>();
    // The click listener captures this reference instead of the raw pointer, so it can tell when
    // the manager no longer exists.
    Ref<FragmentManager> self = m;
    m->showRewordedVideoScript = video;
    m->watchButton = bind.Get<Button>(paths::kWatch);
    m->timeFrame = bind.Object(paths::kTimeFrame);
    m->timeFrameText = bind.Get<Text>(paths::kTimeText);
    m->FragmentObjects = States(bind, paths::kFragments);
    m->POPUPFragmentObjects = States(bind, paths::kPopFragments);
    m->popUpObject_SS = bind.Object(paths::kPopSS);
    m->popUpObject_L = bind.Object(paths::kPopL);
    m->LeftText = bind.Get<Text>(paths::kLeftText);
    m->RightText = bind.Get<Text>(paths::kRightText);
    m->charaLayerObj = bind.Object(paths::kCharaLayer);
    m->CoolTimeLayerObj = bind.Object(paths::kCoolLayer);
    // Counting from 1 puts character 1 at index 0 of the four lists, the offset ShowSelected
    // expects. Filling them in one loop keeps their indexes in step.
    for (int i = 1; i <= paths::kCharaCount; ++i) {
        const std::string n = "/Chara" + std::to_string(i);
        m->charaImageObj.push_back(bind.Object(paths::kCharaLayer + n + "/Image"));
        // The layers have separate frames, so a character needs a bust-up in each: twelve
        // components for six characters. The stage node must exist under both, as CharaLayer
        // builds it.
        for (const char* layer : {paths::kCharaLayer, paths::kCoolLayer}) {
            auto* bust = bind.Object(layer + n + "/Image/" + paths::kCharaStage)->AddComponent<MyPageCharacter>();
            bust->characterNo = i;
            bust->scale = kBustScale;
        }
        m->charaCommentObj.push_back(bind.Object(paths::kCharaLayer + n + "/Comment"));
        m->charaCoolTimeImageObj.push_back(bind.Object(paths::kCoolLayer + n + "/Image"));
        m->charaCommentCoolTimeObj.push_back(bind.Object(paths::kCoolLayer + n + "/Comment"));
    }
    if (m->watchButton)
        m->watchButton->onClick.AddListener([self] {
            if (self) self->ShowAds();
        });
    CloseOnClick(bind, paths::kPopSSClose, bind.Object(paths::kPopSS));
    CloseOnClick(bind, paths::kPopLClose, bind.Object(paths::kPopL));
    BindBack(scene, bind.Get<Button>(paths::kBack));
    // TimeCheck hides the watch button during a wait, which leaves the back button of this pair.
    FirstSelection::On(host, {m->watchButton.get(), bind.Get<Button>(paths::kBack)});
    // The pop-ups name their own close button, since the screen's list above does not include it.
    FirstSelection::On(m->popUpObject_SS.get(), {bind.Get<Button>(paths::kPopSSClose)});
    FirstSelection::On(m->popUpObject_L.get(), {bind.Get<Button>(paths::kPopLClose)});
}

}  // namespace economy
