// Arriving at the home screen with the program's own scenes: the layers laid
// over home (the notice board, the present box) are up before home takes
// input, so the first tap a player gives once input is open lands on what
// the player then sees: the forced notice when one is due, else the
// footer's button.
#include "app/ProgramScenes.h"
#include "engine/ui/EventSystem.h"
#include "game/economy/NoticeBoard.h"
#include "game/economy/NoticeBoardPaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/MyPagePaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace np = economy::notice_paths;

const std::string kMenu = std::string(ui_paths::footer::kRoot) + "/" + ui_paths::footer::kMenuButton;
const std::string kNotice = std::string(np::kCanvas) + "/" + np::kDetail;

class HomeArrivalTest : public flow_test::FlowTest {
protected:
    HomeArrivalTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_tutorial_pop_home", 1);
        economy::InfoManager::forceViewChecked = false;  // a fresh run of the program: its forced notices not yet shown
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
    }

    void Start() {
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }

    // Steps to the first frame in which home takes input.
    bool ToFirstOpenFrame() {
        return PressStartUntil([] { return ActiveName() == "MyPage" && flow_test::InputActive(); }, 60);
    }

    // What the first tap at the footer's menu button reaches.
    static std::string TopmostAtMenu() {
        engine::GameObject* menu = engine::HeadlessDriver::Find(kMenu);
        if (!menu) return "<no menu button>";
        const auto hits = engine::EventSystem::RaycastAll(engine::HeadlessDriver::CentreOf(menu));
        return hits.empty() ? "<nothing>" : hits.front().gameObject->name;
    }
};

TEST_F(HomeArrivalTest, ADueForcedNoticeIsUpBeforeHomeTakesItsFirstTap) {
    Start();
    ASSERT_TRUE(ToFirstOpenFrame());
    engine::GameObject* notice = engine::HeadlessDriver::Find(kNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(TopmostAtMenu(), np::kDetail);
}

TEST_F(HomeArrivalTest, WithNothingDueTheFirstTapOnTheFootersMenuOpensTheMenu) {
    engine::PlayerPrefs::SetInt("velq_info_id_101", 1);  // the forced notice was put away before
    Start();
    ASSERT_TRUE(ToFirstOpenFrame());
    EXPECT_EQ(TopmostAtMenu(), "MenuButton");
    Driver().Tap(kMenu);
    EXPECT_TRUE(StepUntil([] { return ActiveName() == "Menu" && !ChangeSceneAsync::isProcessing; }, 20))
        << "on " << ActiveName();
}

// Back home through the footer's scene change: the ended event's notice is up
// by the first frame home takes input.
TEST_F(HomeArrivalTest, BackThroughTheFooterTheEndedEventsNoticeIsUpBeforeTheFirstTap) {
    engine::PlayerPrefs::SetInt("velq_info_id_101", 1);
    Start();
    ASSERT_TRUE(ToFirstOpenFrame());
    const std::string footer = std::string(ui_paths::footer::kRoot) + "/";
    Driver().Tap(footer + ui_paths::footer::kStoryButton);
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Story" && !ChangeSceneAsync::isProcessing; }, 20));
    engine::PlayerPrefs::SetString("velq_event_limit_over", "Summer festival");
    Driver().Tap(footer + ui_paths::footer::kHomeButton);
    ASSERT_TRUE(Driver().StepUntilWithin([] { return ActiveName() == "MyPage" && flow_test::InputActive(); }, 20));
    MyDialog* dialog = MyDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetShowDialog());
    EXPECT_NE(TopmostAtMenu(), "MenuButton");
}

}  // namespace
