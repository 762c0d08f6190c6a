// The settings and help screens as a player meets them: the program's own
// start-up, home, the footer's menu, then each screen by taps, with the kept
// header and footer up. On every page and pop-up each button takes a tap at
// its centre, every text and control lies in the room the bars leave and no
// text is cut off.
#include "app/ProgramScenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/flow/TitlePaths.h"
#include "game/ui/HeaderFooterPaths.h"
#include "game/ui/HelpPaths.h"
#include "game/ui/MenuPaths.h"
#include "game/ui/MyPagePaths.h"
#include "tests/app/tour/PictureChecks.h"
#include "tests/app/tour/ScreenChecks.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::ActiveName;
using flow_test::Driver;
namespace cp = screens::config_paths;
namespace hp = ui_paths::help;
namespace mp = ::ui::menu_paths;

std::string In(const char* root, const std::string& path) { return std::string(root) + "/" + path; }
const std::string kMenuButton = In(ui_paths::footer::kRoot, ui_paths::footer::kMenuButton);

class BarsRoomTest : public flow_test::FlowTest {
protected:
    BarsRoomTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        UseDemoWorld();
        MarkReturningPlayer();
        engine::PlayerPrefs::SetInt("velq_info_id_101", 1);  // the forced notice was read before
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
        engine::Files::CreateDirectories(kFrames);
    }

    static bool Calm() {
        MyDialog* dialog = MyDialog::Instance();
        return flow_test::InputActive() && !ChangeSceneAsync::isProcessing &&
               !(dialog && dialog_test::ShownPanel(dialog->gameObject()));
    }
    // Steps until the scene is up and calm, and a little longer for its openings.
    bool Reach(const std::string& scene) {
        int still = 0;
        return StepUntil([&] { return (still = ActiveName() == scene && Calm() ? still + 1 : 0) >= 15; }, 60);
    }
    // Taps the object once it is up and input is open.
    bool TapUp(const std::string& path) {
        const auto up = [&] {
            engine::GameObject* go = engine::HeadlessDriver::Find(path);
            return go && go->activeInHierarchy() && Calm();
        };
        return StepUntil(up, 20) && Driver().Tap(path);
    }
    bool ToHome() {
        const std::string start = In(flow::title_paths::kCanvas, flow::title_paths::kStartButton);
        return StepUntil([] { return ActiveName() == ui_paths::mypage::kSceneName && Calm(); }, 60,
                         [&] {
            if (auto* b = ActiveName() == "Top" ? engine::HeadlessDriver::Get<engine::Button>(start) : nullptr)
                if (b->IsInteractable() && flow_test::InputActive()) b->Press();
        });
    }

    // The checks on the screen that is up: within the object at root (and, for a layer over
    // the screen, only its own buttons), a picture of it beside the build.
    // A pop-up is a layer whose shade takes the taps of everything below it, the kept bars included.
    void Check(const std::string& label, const std::string& root, bool layer = false) {
        Driver().Step(5);
        Driver().SaveFrame(kFrames + "/" + label + ".png");
        engine::GameObject* within = engine::HeadlessDriver::Find(root);
        ASSERT_TRUE(within && within->activeInHierarchy()) << label << ": " << root;
        ASSERT_TRUE(engine::HeadlessDriver::Find(ui_paths::header::kRoot)->activeInHierarchy()) << label;
        ASSERT_TRUE(engine::HeadlessDriver::Find(ui_paths::footer::kRoot)->activeInHierarchy()) << label;
        const tour::Band band = tour::FreeBand();
        ASSERT_LT(band.top - band.bottom, static_cast<float>(engine::Screen::height) - 200) << label;
        std::vector<std::string> faults = tour::CoveredButtons(layer ? within : nullptr);
        if (layer)
            for (std::string& f : tour::ButtonsAboveLayer(within)) faults.push_back(std::move(f));
        for (std::string& f : tour::OutsideBand(within, band)) faults.push_back(std::move(f));
        for (std::string& f : tour::CutTexts(within)) faults.push_back(std::move(f));
        for (std::string& f : tour::BlankPictures(within)) faults.push_back("blank picture " + f);
        std::string lines;
        for (const std::string& f : faults) lines += "\n  " + f;
        EXPECT_TRUE(faults.empty()) << label << ":" << lines;
    }

    const std::string kFrames = std::string(VELQ_BINARY_DIR) + "/bars-room-frames";
};

TEST_F(BarsRoomTest, SettingsAndHelpFromTheMenuLieBetweenTheKeptBarsWithEveryButtonFreeToTap) {
    ASSERT_TRUE(ToHome()) << ActiveName();
    StepUntil([] { return false; }, 1);  // home's own openings
    ASSERT_TRUE(TapUp(kMenuButton));
    ASSERT_TRUE(Reach("Menu")) << ActiveName();
    Check("Menu", mp::kCanvas);

    // Settings: each page in its ring, the return button beside them.
    ASSERT_TRUE(TapUp(In(mp::kCanvas, mp::kConfig)));
    ASSERT_TRUE(Reach(screens::kConfigScene)) << ActiveName();
    EXPECT_TRUE(engine::HeadlessDriver::Find(In(cp::kCanvas, cp::kReturnButton))->activeInHierarchy());
    for (const char* page : {cp::kPageQuick, cp::kPageSound, cp::kPageStory, cp::kPageVoice}) {
        ASSERT_TRUE(StepUntil([&] { return engine::HeadlessDriver::Find(In(cp::kCanvas, page))->activeSelf(); }, 5))
            << page;
        Check(std::string("Config_") + page, cp::kCanvas);
        Driver().PressKey(engine::KeyCode::T);  // the right shoulder: the next page
    }
    ASSERT_TRUE(TapUp(In(cp::kCanvas, cp::kReturnButton)));
    ASSERT_TRUE(Reach("Menu")) << ActiveName();

    // Help: the topics, a topic's pop-up and the inquiry pop-up with its mail button.
    ASSERT_TRUE(TapUp(In(mp::kCanvas, mp::kHelp)));
    ASSERT_TRUE(Reach(hp::kHelpScene)) << ActiveName();
    Check("Help", hp::kRoot);
    // The arrows walk the topics down and back: the selected one is always in the list's view.
    const tour::Box view = tour::VisibleBox(engine::HeadlessDriver::Find(In(hp::kRoot, hp::kTopicList)));
    engine::EventSystem* es = engine::EventSystem::current.get();
    int walked = 0;
    for (const engine::KeyCode key : {engine::KeyCode::DownArrow, engine::KeyCode::UpArrow})
        for (int i = 0; i < 12; ++i) {
            Driver().PressKey(key);
            Driver().Step(2);
            engine::GameObject* row = es->currentSelectedGameObject();
            ASSERT_NE(row, nullptr);
            if (tour::PathOf(row) == In(hp::kRoot, hp::kInquiryButton)) continue;
            ++walked;
            const tour::Box box = tour::BoxOf(row);
            EXPECT_TRUE(box.bottom >= view.bottom - 0.5f && box.top <= view.top + 0.5f)
                << tour::PathOf(row) << " lies " << view.top - box.top << " to " << view.bottom - box.bottom
                << " from the view's top and bottom";
        }
    EXPECT_GT(walked, 12);
    ASSERT_TRUE(TapUp(In(hp::kRoot, hp::TopicButton("story"))));
    ASSERT_TRUE(StepUntil(
        [] { return engine::CanvasGroup::AlphaFor(engine::HeadlessDriver::Find(In(hp::kPopUpRoot, hp::kPopUp))) > 0; },
        5));
    Check("Help_topic", In(hp::kPopUpRoot, hp::kPopUp), true);
    ASSERT_TRUE(TapUp(In(hp::kPopUpRoot, hp::kClose)));
    ASSERT_TRUE(TapUp(In(hp::kRoot, hp::kInquiryButton)));
    Check("Help_inquiry", In(hp::kPopUpRoot, hp::kToiawase), true);
    ASSERT_TRUE(TapUp(In(hp::kPopUpRoot, hp::kToiawaseClose)));

    // The FAQ shares the help screen's layout.
    ASSERT_TRUE(TapUp(kMenuButton));
    ASSERT_TRUE(Reach("Menu"));
    ASSERT_TRUE(TapUp(In(mp::kCanvas, mp::kFaq)));
    ASSERT_TRUE(Reach(hp::kFaqScene)) << ActiveName();
    Check("FAQ", hp::kRoot);
}

}  // namespace
