// The pad title's road with the program's own scenes: a story's system menu
// leads to "Title" on its menu panel, and from there the pad (and keys) take
// every entry to a real screen and back: the kana-grid name entry, the
// settings, the data transfer, the extras, and the start on to home.
#include "app/ProgramScenes.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ExtraPaths.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/widgets/ReturnMemory.h"
#include "game/core/widgets/ScreenHandOver.h"
#include "game/flow/NameEntry.h"
#include "game/flow/TitlePad.h"
#include "game/flow/TitlePadPaths.h"
#include "game/story/ADVManager.h"
#include "game/story/StoryPaths.h"
#include "game/story/StoryScene.h"
#include "game/story/SystemMenu.h"
#include "game/story/SystemMenuPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace tp = flow::pad_title_paths;

class TitlePadRoadTest : public flow_test::FlowTest {
protected:
    TitlePadRoadTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        // The digest still unread: the way home plays it first.
        UseDemoWorld([](nlohmann::json& p) { p["sideStoryGet"]["sideStories"][0]["read"] = false; });
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_info_id_101", 1);
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
        TitleCustomMoveButton::focus = 0;
    }

    bool Settled(const std::string& scene, double seconds = 30) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, seconds);
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string OnTitle(const char* path) { return std::string(tp::kCanvas) + "/" + path; }
    void Pad(const char* button) {
        Driver().PressButton(button);
        StepUntil([] { return false; }, 0.4);
    }
    void Key(engine::KeyCode key) {
        engine::InputDriver::TapKey(key);
        StepUntil([] { return false; }, 0.4);
    }
    // From the title's menu, down to an entry and confirmed by the pad.
    void ChooseByPad(int entry) {
        while (TitleCustomMoveButton::focus != entry) Pad("Ddown");
        Pad("Circle");
    }
    // Taps a control once it is up and input is on.
    bool TapWhenShown(const std::string& path) {
        if (!StepUntil([&] { return Shown(path) && flow_test::InputActive(); }, 20)) return false;
        Driver().Step(10);
        return Driver().Tap(path);
    }

    // Home plays the digest; its system menu's title entry, answered YES.
    void LeaveTheStoryForTheTitle() {
        ASSERT_TRUE(PressStartUntil(
            [] {
            ADVManager* adv = story::FindStoryController();
            return ActiveName() == "Main" && adv && adv->messagewait && adv->messagewait->activeSelf();
            },
            90))
            << ::testing::PrintToString(loaded);
        ASSERT_TRUE(TapWhenShown(std::string(story::paths::kCanvas) + "/" + story::paths::kMenuButton));
        ADVManager* adv = story::FindStoryController();
        ASSERT_TRUE(adv && adv->systemmenuobj);
        auto* menu = adv->systemmenuobj->GetComponent<story::SystemMenu>();
        ASSERT_TRUE(StepUntil([menu] { return menu->showmovepos && menu->moveposend; }, 5));
        answers = {true};
        Driver().Tap(adv->systemmenuobj->transform()->Find(story::systemmenu_paths::kTitle)->gameObject());
        ASSERT_TRUE(Settled(tp::kScene)) << ::testing::PrintToString(loaded);
    }
};

TEST_F(TitlePadRoadTest, TheSystemMenuLeadsToThePadTitleAndEachEntryLeadsSomewhereAndBack) {
    LeaveTheStoryForTheTitle();
    ASSERT_FALSE(HasFatalFailure());
    const auto& hub = loaded;
    ASSERT_GE(hub.size(), 2u);
    EXPECT_EQ(hub[hub.size() - 2], "Stopover");
    EXPECT_FALSE(VELQMainSystem::isPrologue) << "the digest left from its menu ends the prologue's hidden bars";
    // The menu's panel opens at once, its first entry highlighted and selected.
    EXPECT_EQ(ReturnSelectUI::returnUIName, "Title2");
    EXPECT_TRUE(Shown(OnTitle(tp::kTitle2)));
    EXPECT_FALSE(Shown(OnTitle(tp::kTitle1)));
    Driver().Step(5);
    engine::GameObject* selected = engine::EventSystem::current->currentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected, engine::HeadlessDriver::Find(OnTitle(tp::kEntry) + "0/On"));

    // The kana grid: the kept name erased by Cross, then Cross asks to go back; YES.
    ChooseByPad(tp::kNameEntry);
    ASSERT_TRUE(Settled(NameInput::kSceneName)) << ::testing::PrintToString(loaded);
    Driver().Step(30);
    answers = {true};
    nextAnswer = 0;
    // Four characters, then the question.
    for (int i = 0; i < 5; ++i) Pad("Cross");
    EXPECT_EQ(seenDialogs.back(), "タイトル画面に戻ります。\nよろしいですか？");
    ASSERT_TRUE(Settled(tp::kScene)) << ::testing::PrintToString(loaded);
    EXPECT_EQ(TitleCustomMoveButton::focus, tp::kNameEntry) << "the menu reopens on the entry chosen last";

    // The settings: its return button shows and leads back.
    ChooseByPad(tp::kConfigEntry);
    ASSERT_TRUE(Settled(screens::kConfigScene)) << ::testing::PrintToString(loaded);
    ASSERT_TRUE(TapWhenShown(std::string(screens::config_paths::kCanvas) + "/" + screens::config_paths::kReturnButton));
    ASSERT_TRUE(Settled(tp::kScene)) << ::testing::PrintToString(loaded);

    // The data transfer: the header, shown again since the digest was left, has
    // the back button that leads back.
    ChooseByPad(tp::kTransferEntry);
    ASSERT_TRUE(Settled("DateTransfer")) << ::testing::PrintToString(loaded);
    EXPECT_TRUE(Shown(ui_paths::header::kRoot));
    ASSERT_TRUE(TapWhenShown(std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kBackButton));
    ASSERT_TRUE(Settled(tp::kScene)) << ::testing::PrintToString(loaded);

    // The extras, by keys this time; their back button leads back.
    while (TitleCustomMoveButton::focus != tp::kExtrasEntry) Key(engine::KeyCode::DownArrow);
    Key(engine::KeyCode::Return);
    ASSERT_TRUE(Settled(extra_paths::kScene)) << ::testing::PrintToString(loaded);
    EXPECT_TRUE(Movie::moviePlayerMode);
    ASSERT_TRUE(TapWhenShown(std::string(extra_paths::kCanvas) + "/" + extra_paths::kBack));
    ASSERT_TRUE(Settled(tp::kScene)) << ::testing::PrintToString(loaded);

    // Start: through the download and the hub back to play; the digest left
    // unfinished comes first again, as the way home plays it.
    ChooseByPad(tp::kStartEntry);
    ASSERT_TRUE(Settled("Main", 60)) << ::testing::PrintToString(loaded);
    const std::vector<std::string> tail(loaded.end() - 4, loaded.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"DownloadAssets", "Loading", "Stopover", "Main"}));
}

}  // namespace
