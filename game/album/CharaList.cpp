// The character list: every character's card, the way to the character
// introduction and back to the character choice.
#include "engine/core/SceneManager.h"
#include "game/album/SelectCharacterPaths.h"
#include "game/album/StoryRoadCards.h"
#include "game/album/StoryRoadPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/ui/CharaIntroductionPaths.h"

namespace {

namespace eui = engine::ui;
namespace paths = road_paths;
using namespace screens::palette;
using namespace screens::nodes;
using album::RoadLabel;
using screens::bars::Below;

// All nodes are gathered first and built in one call; the binder can find the buttons only after
// that, so the listeners are attached last.
void Build(engine::Scene& scene) {
    std::vector<eui::Node> children = {
        Label("Title", At({100, Below(0)}, {1000, 80}), RoadLabel("CharaListTitle"), 46, kAccent),
        TextButton(paths::kCharaListIntroduction, At({1160, Below(0)}, {400, 64}), RoadLabel("Introduction"), kAccent,
                   32, kDarkText),
        TextButton(paths::kCharaListBack, At({1600, Below(0)}, {220, 64}), RoadLabel("Back"), kButton, 32)};
    // The cards are named through paths::CharaCard, and MarkCardPictures below is given the same
    // function to find them again, so both calls must use the same one.
    for (eui::Node& card : album::CharacterCards(paths::CharaCard, false, 84)) children.push_back(std::move(card));
    const eui::Binder bind(eui::Build(ScreenCanvas(paths::kCharaListCanvas, std::move(children)), scene));
    album::MarkCardPictures(bind, paths::CharaCard);
    // Both listeners keep a Ref to this component and test it on each press, so a press after it
    // is gone does nothing.
    engine::Ref<ChangeSceneAsync> change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    // The introduction's back button returns here.
    bind.Get<engine::Button>(paths::kCharaListIntroduction)->onClick.AddListener([change] {
        if (!change) return;
        change->LoadSceneAsync(chara_intro_paths::kScene);
        change->SetReturnScene();
    });
    // Unlike the introduction button, this one sets no return scene: it loads the character choice
    // directly.
    bind.Get<engine::Button>(paths::kCharaListBack)->onClick.AddListener([change] {
        if (change) change->LoadSceneAsync(select_paths::kScene);
    });
    FirstSelection::On(bind.root(), {bind.Get<engine::Button>(paths::kCharaListIntroduction)});
}

}  // namespace

namespace album {
void RegisterCharaListScene() { engine::SceneManager::Register(road_paths::kCharaListScene, Build); }
}  // namespace album
