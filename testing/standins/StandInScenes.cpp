#include "testing/standins/StandInScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/VELQMainSystem.h"
#include "game/flow/ChangeSceneAsync.h"
#include "game/flow/Stopover.h"

namespace velq::testing {

namespace {

namespace ui = engine::ui;
using engine::Color;

// The button spans y -320 to -200 about the canvas centre and the message -20 to 180, so the two
// do not overlap.
ui::Node ButtonNode(const char* name, const char* label) {
    return {.name = name,
            .place = {ui::Anchor::Center, {0, -260}, {520, 120}},
            .image = ui::ImageSpec{.color = Color(0.25f, 0.45f, 0.8f, 1)},
            .parts = {ui::ButtonPart{}},
            .children = {{.name = "Text",
                          .place = {ui::Anchor::Center, {0, 0}, {520, 120}},
                          .text = ui::TextSpec{.text = label, .size = 44, .align = engine::TextAnchor::MiddleCenter}}}};
}

// Runs at scene load, once the tree is complete: the buttons are added to the description first,
// then made into objects, then looked up by path under the canvas to get their listeners.
void Build(engine::Scene& scene, const std::string& name) {
    ui::Node tree{.name = "PlaceholderCanvas",
                  .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 0.5f}},
                  .children = {
                      {.name = "Background",
                       .place = {ui::Anchor::Center, {0, 0}, {1920, 1080}},
                       .image = ui::ImageSpec{.color = Color(0.12f, 0.12f, 0.14f, 1), .raycast = false}},
                      {.name = "Message",
                       .place = {ui::Anchor::Center, {0, 80}, {1700, 200}},
                       .text = ui::TextSpec{.text = name + "\nThis screen is not built yet.",
                                            .size = 56,
                                            .align = engine::TextAnchor::MiddleCenter}},
                  }};
    // The node name must match the path looked up below; with a different one the button would
    // show but do nothing.
    if (name == "Top") tree.children.push_back(ButtonNode("StartButton", "Start"));
    if (name == "PrivacyPolicy") tree.children.push_back(ButtonNode("AgreeButton", "Agree"));
    if (name == "SelectCharacter") tree.children.push_back(ButtonNode("ChooseButton", "Choose"));
    engine::GameObject* root = ui::Build(tree, scene);
    auto button = [root](const char* path) -> engine::Button* {
        engine::RectTransform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    };
    // Each screen scene holds its own scene change, as the built screens will.
    scene.CreateRoot("ChangeSceneAsync")->AddComponent<ChangeSceneAsync>();
    // The lookup gives null on scenes without this button, so the same wiring code serves every
    // name.
    if (auto* start = button("StartButton"))
        start->onClick.AddListener([] { engine::SceneManager::LoadSceneAsync("DownloadAssets"); });
    if (auto* agree = button("AgreeButton"))
        agree->onClick.AddListener([] {
            // Stored before the scene change, so the answer is already saved when the next scene
            // starts.
            engine::PlayerPrefs::SetInt("velq_first_privacy_policy", 1);
            engine::PlayerPrefs::Save();
            engine::SceneManager::LoadSceneAsync("Top");
        });
    // The first character is chosen; the content of the choice comes through the hub.
    if (auto* choose = button("ChooseButton"))
        choose->onClick.AddListener([] {
            engine::PlayerPrefs::SetInt("velq_chara_selected", 1);
            engine::PlayerPrefs::SetInt("velq_select_chara_number", 1);
            engine::PlayerPrefs::Save();
            // The running game's copy must agree with the number just stored, here 1 in both.
            VELQMainSystem::selectCharaNumber = 1;
            // Set before the load, so the target is in place whenever the stopover scene reads it.
            Stopover::nextScene = "DownloadAssets";
            engine::SceneManager::LoadSceneAsync(Stopover::kSceneName);
        });
}

}  // namespace

const std::vector<std::string>& PlaceholderSceneNames() {
    static const std::vector<std::string> names = {
        "Top",
        "PrivacyPolicy",
        "MyPage",
        "SelectCharacter",
        "Story",
        "StorySelectEnd",
        "StoryMission",
        "MissionOccurrence",
        "LoginBonus",
        "Event",
        "EventRoute",
        "EventMain",
        "EventEndingAfter",
        "EventEndRoute",
        "Gacha",
        "Trade",
        "Tech",
        "ScenarioAlbum",
        "VoiceAlbum",
        "ImageAlbum",
        "MiniGame",
        "MiniGameResult",
        "MiniGameAnimation",
        "StressCheckTop",
        "MyDate",
        "RouteSelect",
        "ChangeName",
        "CGmode",
        "SceneReplayRoom",
        "Movie",
        "PrologueEnd",
        "CharaList",
        "ScriptWorkTitle",
        "StoryManager",
    };
    return names;
}

namespace {
// Made on first use and kept until the program ends; no lock guards it.
std::vector<std::string>& StandIns() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void RegisterPlaceholderScenes() {
    // Starts over, so the list tells of the latest call alone.
    StandIns().clear();
    for (const std::string& name : PlaceholderSceneNames())
        if (!engine::SceneManager::IsRegistered(name)) {
            // The builder keeps its own copy of the name, which decides the text and the button
            // when the scene is built later.
            engine::SceneManager::Register(name, [name](engine::Scene& scene) { Build(scene, name); });
            StandIns().push_back(name);
        }
}

// Empty until registration has run; the reference shows the changes of later calls too.
const std::vector<std::string>& StandInSceneNames() { return StandIns(); }

}  // namespace velq::testing
