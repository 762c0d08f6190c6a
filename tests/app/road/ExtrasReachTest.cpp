// From the home screen by taps only, with the program's own scenes and the
// kept header and footer: the extras menu and its four rooms, the story hub
// with its gauge texts, and the stress check through the home screen's
// heart offer. The pictures stay beside the build.
#include "app/ProgramScenes.h"
#include "engine/core/Files.h"
#include "engine/core/Paths.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ExtraPaths.h"
#include "game/album/StoryHubPaths.h"
#include "game/core/widgets/GaugeTexts.h"
#include "game/events/StressCheckPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MyPagePaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
using nlohmann::json;
namespace mp = ui_paths::mypage;
namespace xp = extra_paths;

class ExtrasReachTest : public flow_test::FlowTest {
protected:
    ExtrasReachTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_info_id_101", 1);  // the forced notice was put away before
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        engine::SceneManager::sceneLoaded.AddListener(
            [this](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
        engine::Files::CreateDirectories(kFrames);
    }

    bool Reach(const std::string& scene, double seconds = 30) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, seconds);
    }
    // Taps once the object is there and shown and no dialog is up (a player closes it first).
    bool TapWhenShown(const std::string& path) {
        const auto ready = [&] {
            engine::GameObject* go = engine::HeadlessDriver::Find(path);
            MyDialog* dialog = MyDialog::Instance();
            const bool dialogShown = dialog && dialog_test::ShownPanel(dialog->gameObject());
            return go && go->activeInHierarchy() && flow_test::InputActive() && !dialogShown;
        };
        if (!StepUntil(ready, 20)) return false;
        Driver().Step(15);  // a closed dialog fades out first
        return Driver().Tap(path);
    }
    static std::string TextAt(const std::string& path) {
        auto* t = engine::HeadlessDriver::Get<engine::Text>(path);
        return t ? t->text : "<none>";
    }
    void Picture(const std::string& name) {
        Driver().Step(5);
        EXPECT_TRUE(Driver().SaveFrame(kFrames + "/" + name + ".png")) << name;
    }

    const std::string kFrames = std::string(VELQ_BINARY_DIR) + "/reach-frames";
};

TEST_F(ExtrasReachTest, FromHomeTheExtrasTheStoryHubAndTheStressCheckAreReachedByTaps) {
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(loaded);
    // The home screen's own pop-ups come first and are closed as a player would.
    StepUntil([] { return false; }, 1);
    Picture("home");
    // The extras menu and each of its rooms, and back.
    ASSERT_TRUE(TapWhenShown(mp::InScene(mp::MenuButton(xp::kScene))));
    ASSERT_TRUE(Reach(xp::kScene)) << ::testing::PrintToString(loaded);
    EXPECT_TRUE(engine::HeadlessDriver::Find(ui_paths::header::kRoot)->activeInHierarchy());
    EXPECT_TRUE(engine::HeadlessDriver::Find(ui_paths::footer::kRoot)->activeInHierarchy());
    Picture("extras");
    const std::pair<const char*, const char*> rooms[] = {{"SceneReplayRoom", "SceneReplayRoomCanvas"},
                                                         {"CGmode", "CGmodeCanvas"},
                                                         {"MovieRoom", "MovieRoomCanvas"},
                                                         {"MusicRoom", "MusicRoomCanvas"}};
    for (size_t i = 0; i < std::size(rooms); ++i) {
        const auto& [scene, canvas] = rooms[i];
        ASSERT_TRUE(TapWhenShown(std::string(xp::kCanvas) + "/" + xp::kMenu + xp::kEntries[i].button)) << scene;
        ASSERT_TRUE(Reach(scene)) << scene;
        Picture(std::string("extras_") + scene);
        ASSERT_TRUE(TapWhenShown(std::string(canvas) + "/" + xp::kRoomBack)) << scene;
        ASSERT_TRUE(Reach(xp::kScene)) << scene;
    }
    ASSERT_TRUE(TapWhenShown(std::string(xp::kCanvas) + "/" + xp::kBack));
    ASSERT_TRUE(Reach(mp::kSceneName)) << "the way back leads home";

    // The story hub with its gauge texts and the header's stamina count.
    ASSERT_TRUE(TapWhenShown(mp::InScene(mp::kStoryButton)));
    ASSERT_TRUE(StepUntil([] { return ActiveName().rfind("Story", 0) == 0 && !ChangeSceneAsync::isProcessing; }, 30));
    ASSERT_EQ(ActiveName(), hub_paths::kStory);
    Driver().Step(3);
    const std::string hub = std::string(hub_paths::kCanvas) + "/";
    // "n/5", or the time to the refill once empty.
    EXPECT_EQ(TextAt(hub + hub_paths::kGaugeCount), VELQMiniGameGaugeTextUpdate::GetRemainTimeText(
                                                        VELQMainSystem::StoryGaugeGet(), VELQMainSystem::storyGaugeMax,
                                                        VELQMainSystem::StoryGaugeRecoverMinutes));
    EXPECT_EQ(TextAt(std::string(ui_paths::header::kRoot) + "/" + ui_paths::header::kStaminaCount),
              VELQMiniGameGaugeTextUpdate::GetRemainTimeText(VELQMainSystem::MiniGameGaugeGet(),
                                                             VELQMainSystem::miniGameGaugeMax,
                                                             VELQMainSystem::MiniGameGaugeRecoverMinutes));
    Picture("story_hub");

    // A story left a heart offer: home shows it, and it leads to the stress check.
    VELQMainSystem::isShowInsentiveAvailable = true;
    ASSERT_TRUE(TapWhenShown(std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kHomeButton));
    ASSERT_TRUE(Reach(mp::kSceneName));
    // Over whatever home shows beneath, the offer holds the selection: Return takes the check.
    engine::GameObject* offer = engine::HeadlessDriver::Find(mp::InOffer(mp::kHeartOffer));
    ASSERT_TRUE(StepUntil([&] { return offer && offer->activeInHierarchy() && flow_test::InputActive(); }, 20));
    Driver().Step(15);
    engine::GameObject* selected =
        engine::EventSystem::current ? engine::EventSystem::current->currentSelectedGameObject() : nullptr;
    ASSERT_NE(selected, nullptr);
    EXPECT_TRUE(selected->transform()->IsChildOf(offer->transform())) << selected->name << " is outside the offer";
    Driver().PressKey(engine::KeyCode::Return);
    ASSERT_TRUE(Reach(events::stresscheck_paths::kTopScene));
    Picture("stress_check");
}

}  // namespace
