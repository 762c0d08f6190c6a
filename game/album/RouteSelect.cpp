// The route choice after name entry: the player, now named, picks the
// character whose story is followed. The choice is stored as the character
// choice stores a first season; the first one ends the prologue.
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "game/album/StoryRoadCards.h"
#include "game/album/StoryRoadPaths.h"
#include "game/album/StoryRoads.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/BarSpace.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/ServerCall.h"

using engine::PlayerPrefs;

namespace {

namespace eui = engine::ui;
namespace paths = road_paths;
using namespace screens::palette;
using namespace screens::nodes;
using album::RoadLabel;
using screens::bars::Below;

// Writes the choice both to the running game's statics and to the saved preferences, with the
// season set to 1. If there is no data for the character, the story ids keep their old values but
// the choice is still saved.
void Store(int no) {
    VELQMainSystem::selectCharaNumber = no;
    if (auto* chara = VELQMainSystem::GetCharacterData(no)) {
        VELQMainSystem::SetSelectStoryID(chara->storyId1st());
        chara->storyID = chara->storyId1st();
    }
    PlayerPrefs::SetInt("velq_select_season_number", 1);
    PlayerPrefs::SetInt("velq_select_chara_number", no);
    // One save after both values, so the season and the character are written out together.
    PlayerPrefs::Save();
}

// Makes the title, the greeting and the cards, then connects each card's button to Choose. The two
// components get root objects of their own, apart from the canvas.
void Build(engine::Scene& scene) {
    std::vector<eui::Node> children = {
        Label("Title", At({100, Below(0)}, {1720, 80}), RoadLabel("RouteTitle"), 46, kAccent),
        Label(paths::kRouteGreeting, At({100, Below(80)}, {1720, 56}),
              SystemTextManager::TextReplace(RoadLabel("RouteGreeting"), "[name]", {ADVManagerStatics::playername}), 34,
              kText)};
    // The cards start at 136, which is where the greeting ends: 80 + 56.
    for (eui::Node& card : album::CharacterCards(paths::RouteButton, true, 136)) children.push_back(std::move(card));
    const eui::Binder bind(eui::Build(ScreenCanvas(paths::kRouteCanvas, std::move(children)), scene));
    album::MarkCardPictures(bind, paths::RouteButton);
    auto* change = scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    auto* screen = scene.CreateRoot("RouteSelect")->AddComponent<RouteSelect>();
    screen->changeSceneAsync = change;
    engine::Ref<RouteSelect> self = screen;
    // Characters are numbered from 1, and each listener keeps its own copy of the number.
    for (int no = 1; no <= paths::kCharacters; ++no)
        bind.Get<engine::Button>(paths::RouteButton(no))->onClick.AddListener([self, no] {
            if (self) self->Choose(no);
        });
    // Card 1 takes the first selection; it is not among those that Start hides.
    FirstSelection::On(screen->gameObject(), {bind.Get<engine::Button>(paths::RouteButton(1))});
}

}  // namespace

// The cards are hidden here, not left out of the tree, because Build binds a button for each
// number from 1 to kCharacters.
void RouteSelect::Start() {
    // Characters 5 and 6 have no Korean story.
    if (Config::GetLangType() == Config::Korean)
        for (int hidden : {5, 6})
            if (engine::GameObject* b = engine::GameObject::Find(paths::RouteButton(hidden))) b->SetActive(false);
}

// choosing_ drops further presses while the routine waits for the server or for an answer. Each
// ending that stays on this screen must clear it, or the cards would no longer react. The way to
// the prologue's end leaves it set, since the screen is being left.
void RouteSelect::Choose(int no) {
    if (choosing_) return;
    choosing_ = true;
    StartCoroutine(ChooseRoutine(no));
}

// Fetches what is missing, asks for a yes or no, stores the choice and then goes on to the next
// scene. It can stop at each co_await, so things outside may change between those steps.
engine::Routine RouteSelect::ChooseRoutine(int no) {
    // Each list is fetched only if its flag says it is not there yet. This comes before Store,
    // which looks up the character's data.
    if (!VELQMainSystem::storyGet) co_await flow::Call("user/story/get", MyWebRequest::OK_RETRY);
    if (!VELQMainSystem::characterGet) co_await flow::Call("character/get", MyWebRequest::OK_RETRY);
    MyWebRequest::SetInputActive(true);
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) {
        choosing_ = false;
        co_return;
    }
    const auto& entry = SystemTextManager::systemTextJson.etc.chooseTheRoute2;
    // The text must contain exactly this placeholder for the name to appear in the question.
    engine::Routine asked = dialog->ShowDialogYESNO(
        SystemTextManager::TextReplace(SystemTextManager::GetSystemTextAutoLanguageSelect(entry), "[キャラ名]",
                                       {album::CharacterName(no)}),
        SystemTextManager::GetSystemTitleAutoLanguageSelect(entry), MyDialog::SS, 26, 1, 36, 1);
    co_await std::move(asked);
    // The dialog may have gone while the routine waited, so the old pointer is not used again. A
    // missing dialog counts as a no.
    dialog = MyDialog::Instance();
    if (!dialog || !dialog->GetReturnYESNO()) {
        choosing_ = false;
        co_return;
    }
    // Nothing is stored before the yes, so a refusal keeps the earlier choice.
    Store(no);
    // Either sign of a first choice leads to the prologue's end. Both are cleared here, so a later
    // choice goes on to the story hub instead.
    if (VELQMainSystem::isPrologue || PlayerPrefs::GetInt("velq_chara_selected", 0) == 0) {
        VELQMainSystem::isPrologue = false;
        PlayerPrefs::SetInt("velq_chara_selected", 1);
        // Store has saved already, but the flag set on the line above came after that and needs
        // its own save.
        PlayerPrefs::Save();
        engine::SceneManager::LoadSceneAsync(paths::kPrologueEndScene);
        co_return;
    }
    // The story hub's prefetch starts the chosen story; its back button returns here.
    if (changeSceneAsync) {
        changeSceneAsync->LoadSceneAsync("Story");
        changeSceneAsync->SetReturnScene();
    }
    // A change refused by the server leaves the screen usable.
    choosing_ = false;
}

namespace album {
void RegisterRouteSelectScene() { engine::SceneManager::Register(road_paths::kRouteScene, Build); }
}  // namespace album
