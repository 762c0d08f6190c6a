// Every screen a key or pad player can open starts with one of its own
// controls selected: with the program's own scenes and bindings, from a
// returning player's home, each registered scene is opened in turn and,
// once it has settled, the selection must be an active, interactable control
// of that scene. The common dialog takes the selection over a screen and
// gives it back when it closes.
#include <algorithm>
#include <map>

#include "app/ProgramScenes.h"
#include "engine/core/Paths.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/widgets/FirstSelection.h"
#include "game/flow/NameEntryPaths.h"
#include "game/story/StoryPaths.h"
#include "game/ui/HelpPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;

const std::string kHelpPopUp = std::string(ui_paths::help::kPopUpRoot) + "/" + ui_paths::help::kPopUp;

// Scenes with no control of their own, and why.
const std::map<std::string, std::string>& NoControls() {
    static const std::map<std::string, std::string> kScenes = {
        {"Loading", "routes the start-up under a gauge and moves on by itself"},
        {"Stopover", "tells the server between screens under a progress bar and moves on by itself"},
        {"DownloadAssets", "checks the version and downloads under a gauge, then moves on by itself"},
        {"Movie", "plays a movie full screen; a tap or a key skips it"},
        {"MiniGameAnimation", "plays the mini game's outcome and moves on by itself"},
        {"NameInput", "the kana grid's cursor reads the arrow keys and the pad itself"},
        {"Map", "shows only what a story's map tags set up, with the focus on their first point"},
        {"Info", "a layer over the screen below, which keeps the selection; its window takes it when opened"},
        {"Mail", "a layer over the screen below, which keeps the selection; the open box takes it"},
    };
    return kScenes;
}

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name;
    for (const engine::RectTransform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

engine::GameObject* Selection() {
    engine::EventSystem* es = engine::EventSystem::current.get();
    return es ? es->currentSelectedGameObject() : nullptr;
}

std::string Describe(engine::GameObject* go) {
    if (!go) return "nothing";
    std::string out = PathOf(go);
    if (!go->activeInHierarchy()) out += " (hidden)";
    if (!FirstSelection::Selectable(go)) out += " (no control a player can use)";
    if (engine::Scene* s = go->scene()) out += " in " + s->name();
    return out;
}

class OpeningSelectionTest : public flow_test::FlowTest {
protected:
    OpeningSelectionTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        if (HasFatalFailure()) return;
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_info_id_101", 1);  // the forced notice was put away before
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    bool Settled() const { return flow_test::InputActive() && !ChangeSceneAsync::isProcessing; }

    // Opens the scene through the scene change, as the player's screens do
    // (its server calls fill what it shows), and lets it settle; the common
    // dialog is answered on the way. "" when its selection is good.
    std::string Open(const std::string& name) {
        // Reached from another screen: the header's way back is up where the screen has one.
        flow::ChangeSceneAsyncService::Host()->SetReturnScene();
        flow::ChangeSceneAsyncService::Host()->LoadSceneAsync(name);
        StepUntil([] { return !ChangeSceneAsync::isProcessing; }, 20);
        Settle();
        if (ActiveName() == name) return Judge();
        // A change that sends the player elsewhere is judged where it lands;
        // the screen itself, opened on its own, where it shows a usable control.
        std::string fault = Judge();
        if (!fault.empty()) return fault + " (landed on " + ActiveName() + ")";
        engine::Scene* own = engine::SceneManager::LoadScene(name);
        Settle();
        return own && HasOwnControl(own) ? Judge() : "";
    }

    void Settle() {
        int frames = 0;
        StepUntil([&] { return ++frames >= kOpeningFrames && Settled(); }, 10);
    }

    // "" when the active scene's selection is good.
    std::string Judge() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (!scene || NoControls().count(scene->name())) return "";
        if (IsPlaceholder(scene)) {
            placeholders.push_back(scene->name());
            return "";
        }
        engine::GameObject* go = Selection();
        if (FirstSelection::Selectable(go) && go->scene() == scene) return "";
        // With nothing of its own to use (an empty list), the kept header's way back.
        if (FirstSelection::Selectable(go) && go->scene() == engine::SceneManager::DontDestroyOnLoadScene() &&
            !HasOwnControl(scene))
            return "";
        return "selection on " + Describe(go);
    }

    static bool HasOwnControl(engine::Scene* scene) {
        bool found = false;
        for (engine::GameObject* root : scene->GetRootGameObjects())
            root->transform()->ForEachDescendant(
                [&](engine::RectTransform* t) { found = found || FirstSelection::Selectable(t->gameObject()); });
        return found;
    }

    // A stand-in for a screen not built yet shows only its name.
    static bool IsPlaceholder(engine::Scene* scene) {
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (root->name == "PlaceholderCanvas") return true;
        return false;
    }

    static constexpr int kOpeningFrames = 30;
    std::vector<std::string> placeholders;
};

TEST_F(OpeningSelectionTest, EveryScreenStartsWithOneOfItsControlsSelected) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    const std::vector<std::string> names = engine::SceneManager::RegisteredNames();
    for (const auto& [name, why] : NoControls())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is no scene any more";
    std::vector<std::string> faults;
    int opened = 0;
    for (const std::string& name : names) {
        if (NoControls().count(name)) continue;
        ++opened;
        if (std::string fault = Open(name); !fault.empty()) faults.push_back(name + ": " + fault);
    }
    EXPECT_GT(opened, 50) << "the program registers every player screen";
    EXPECT_LT(placeholders.size(), 10u) << ::testing::PrintToString(placeholders);
    std::string listed;
    for (const std::string& f : faults) listed += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << opened << " screens:" << listed;
}

TEST_F(OpeningSelectionTest, TheCommonDialogTakesTheSelectionAndGivesItBack) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    StepUntil([] { return false; }, 1);  // the home screen's own pop-ups are closed first
    ASSERT_TRUE(FirstSelection::Selectable(Selection())) << Describe(Selection());
    // The player moved on from the screen's first control.
    engine::GameObject* before = nullptr;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
        root->transform()->ForEachDescendant([&](engine::RectTransform* t) {
            if (!before && t->gameObject() != Selection() && FirstSelection::Selectable(t->gameObject()))
                before = t->gameObject();
        });
    ASSERT_NE(before, nullptr);
    engine::EventSystem::current->SetSelectedGameObject(before);
    Driver().Step(2);
    MyDialog* dialog = MyDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    engine::Coroutine ok = dialog->StartCoroutine(dialog->ShowDialogOK("Done."));
    Driver().Step(3);
    engine::GameObject* panel = dialog_test::ShownPanel(dialog->gameObject());
    ASSERT_NE(panel, nullptr);
    engine::Button* answer = dialog_test::AnswerButton(panel, true);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(Selection(), answer->gameObject()) << Describe(Selection());
    Driver().Step(10);
    Driver().PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(Driver().StepUntil([&] { return ok.IsDone(); }, 40));
    Driver().Step(2);
    EXPECT_EQ(Selection(), before) << Describe(Selection());
}

// The name change starts on the first field still empty; the story screen
// on its tap area, which Return and "Circle" advance.
TEST_F(OpeningSelectionTest, TheNameChangeStartsOnItsFirstEmptyFieldAndTheStoryOnItsTapArea) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    struct Case {
        const char* scene;
        const char* lastName;
        const char* firstName;
        const char* expected;
    } cases[] = {
        {"ChangeName", "", "", flow::name_paths::kLastName},
        {"ChangeName", "Mori", "", flow::name_paths::kFirstName},
        {"ChangeName", "", "Aoi", flow::name_paths::kLastName},
        {"ChangeName", "Mori", "Aoi", flow::name_paths::kEnter},
        {"Main", "Mori", "Aoi", story::paths::kTapButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " with \"" + c.lastName + "\" \"" + c.firstName + "\"");
        ADVManagerStatics::playerlastnames = c.lastName;
        ADVManagerStatics::playername = c.firstName;
        engine::SceneManager::LoadScene(c.scene);
        int frames = 0;
        StepUntil([&] { return ++frames >= kOpeningFrames; }, 5);
        engine::GameObject* go = Selection();
        ASSERT_TRUE(FirstSelection::Selectable(go)) << Describe(go);
        EXPECT_EQ(go->name, c.expected) << Describe(go);
    }
}

// A help topic's pop-up takes the selection and gives it back when it closes.
TEST_F(OpeningSelectionTest, AHelpPopUpTakesTheSelectionAndGivesItBack) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    ASSERT_EQ(Open("Help"), "");
    engine::GameObject* topic = Selection();
    Driver().PressKey(engine::KeyCode::Return);
    Driver().Step(3);
    engine::GameObject* close = Selection();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->name, "CloseButton") << Describe(close);
    EXPECT_TRUE(close->transform()->IsChildOf(engine::GameObject::Find(kHelpPopUp)->transform()));
    Driver().PressKey(engine::KeyCode::Return);
    Driver().Step(3);
    EXPECT_FALSE(engine::GameObject::Find(kHelpPopUp)) << "the pop-up is closed";
    EXPECT_EQ(Selection(), topic) << Describe(Selection());
}

}  // namespace
