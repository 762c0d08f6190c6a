// Widgets placed on the program's own screens do their work there: the
// help pop-ups' shown view follows the view that takes the drags, the pad
// title's arrow turns toward the press-start control, the settings' return
// button leads back to the menu that opened them, and the loading canvas
// carries the atlas container.
#include <cmath>

#include "app/ProgramScenes.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/assets/SpriteAtlasContainer.h"
#include "game/core/screens/ConfigPaths.h"
#include "game/core/screens/ScreenScenes.h"
#include "game/core/widgets/ByPassScrollView.h"
#include "game/core/widgets/SceneHelpers.h"
#include "game/flow/TitlePadPaths.h"
#include "game/ui/HelpPaths.h"
#include "game/ui/MenuPaths.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

namespace hp = ui_paths::help;
namespace mp = ui::menu_paths;
namespace cp = screens::config_paths;
namespace tp = flow::pad_title_paths;
using engine::HeadlessDriver;
using flow_test::ActiveName;
using flow_test::Driver;

std::string Under(const std::string& root, const std::string& path) { return root + "/" + path; }

class PlacedWidgetsWorkTest : public flow_test::FlowTest {
protected:
    PlacedWidgetsWorkTest() { startsWithRuntimeInit = true; }

    void SetUp() override {
        FlowTest::SetUp();
        MarkReturningPlayer();
        Startup::RuntimeInit(&app::RegisterProgramScenes);
        VELQMainSystem::apiURL = server->apiUrl();
    }
    // Start-up's loading pass has handed over to the title.
    bool ReachTitle() {
        return StepUntil([] { return ActiveName() == "Top"; }, 30);
    }
    bool Reach(const std::string& scene) {
        return StepUntil([&] { return ActiveName() == scene && !ChangeSceneAsync::isProcessing; }, 20);
    }
    bool OpenMenu() {
        if (!ReachTitle() || !engine::SceneManager::LoadScene("Menu")) return false;
        Driver().Step(3);
        return ActiveName() == "Menu";
    }
    bool TapMenu(const char* entry) { return Driver().Tap(Under(mp::kCanvas, entry)); }
    // A topic further down the list is dragged up into view first, as a player does.
    static void DragIntoView(const std::string& path) {
        engine::GameObject* go = HeadlessDriver::Find(path);
        engine::GameObject* list = HeadlessDriver::Find(Under(hp::kRoot, hp::kTopicList));
        if (!go || !list || !go->transform()->IsChildOf(list->transform())) return;
        for (int i = 0; i < 8 && !engine::PassesMasks(go, HeadlessDriver::CentreOf(go)); ++i) {
            const engine::Vector2 from = HeadlessDriver::CentreOf(list);
            const bool below = HeadlessDriver::CentreOf(go).y < from.y;  // y counts up
            Driver().Drag(from, from + engine::Vector2{0, below ? 200.0f : -200.0f}, 6);
            Driver().Step(30);
        }
    }
};

// --- help pop-ups ---------------------------------------------------------------

struct MirrorCase {
    const char* name;
    const char* menuEntry;  // how the player opens the screen
    const char* scene;
    std::string opener;  // the control that fills and shows the pop-up
    const char* popUp;
    const char* inputText;
    const char* shownText;
};

void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

const MirrorCase kMirrors[] = {
    {"HelpTopic", mp::kHelp, hp::kHelpScene, hp::TopicButton("privacyPolicy"), hp::kPopUp, hp::kPopUpText,
     hp::kViewText},
    {"HelpInquiry", mp::kHelp, hp::kHelpScene, hp::kInquiryButton, hp::kToiawase, hp::kToiawaseText,
     hp::kToiawaseViewText},
    {"FaqTopic", mp::kFaq, hp::kFaqScene, hp::TopicButton("aboutTheStory"), hp::kPopUp, hp::kPopUpText, hp::kViewText},
};

class HelpMirrorTest : public PlacedWidgetsWorkTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(HelpMirrorTest, TheShownViewFollowsTheDraggedOne) {
    const MirrorCase& c = GetParam();
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(TapMenu(c.menuEntry));
    ASSERT_TRUE(Reach(c.scene));
    Driver().Step(2);
    DragIntoView(Under(hp::kRoot, c.opener));
    ASSERT_TRUE(Driver().Tap(Under(hp::kRoot, c.opener)));
    Driver().Step(3);
    const std::string pop = Under(hp::kPopUpRoot, c.popUp);
    engine::GameObject* input = HeadlessDriver::Find(pop + "/Window/InputLayer/Scroll");
    engine::GameObject* view = HeadlessDriver::Find(pop + "/Window/ViewLayer/View");
    ASSERT_TRUE(input && view && input->activeInHierarchy());
    ASSERT_NE(input->GetComponent<ByPassScrollView>(), nullptr);

    // The shown view holds the texts the screen filled in.
    auto* inputText = HeadlessDriver::Get<engine::Text>(Under(hp::kPopUpRoot, c.inputText));
    auto* shownText = HeadlessDriver::Get<engine::Text>(Under(hp::kPopUpRoot, c.shownText));
    ASSERT_TRUE(inputText && shownText);
    EXPECT_FALSE(inputText->text.empty());
    EXPECT_EQ(shownText->text, inputText->text);

    // A drag held on the input view: its content moves, the shown content with it.
    engine::RectTransform* inputContent = input->transform()->Find("Content");
    engine::RectTransform* shownContent = view->transform()->Find("Content");
    ASSERT_TRUE(inputContent && shownContent);
    const engine::Vector2 before = inputContent->anchoredPosition;
    const engine::Vector2 centre = HeadlessDriver::CentreOf(input);
    Driver().Drag(centre, centre + engine::Vector2{0, 240}, 6, false);
    Driver().Step();
    EXPECT_NE(inputContent->anchoredPosition.y, before.y) << "the drag reached the input view";
    EXPECT_EQ(shownContent->anchoredPosition.y, inputContent->anchoredPosition.y);
    auto* inputBar = HeadlessDriver::Get<engine::Scrollbar>(pop + "/Window/InputLayer/Scroll/Scrollbar");
    auto* shownBar = HeadlessDriver::Get<engine::Scrollbar>(pop + "/Window/ViewLayer/View/Scrollbar");
    ASSERT_TRUE(inputBar && shownBar);
    EXPECT_EQ(shownBar->value(), inputBar->value());
    EXPECT_EQ(shownBar->size(), inputBar->size());
    // Only the shown layer is drawn.
    EXPECT_EQ(engine::CanvasGroup::AlphaFor(input), 0.0f);
    EXPECT_GT(engine::CanvasGroup::AlphaFor(view), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(PopUps, HelpMirrorTest, ::testing::ValuesIn(kMirrors),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pad title ----------------------------------------------------------------------

// The angle, counter-clockwise from the arrow's up, at which it points at its target.
float AngleToward(engine::GameObject* arrow, engine::GameObject* target) {
    const engine::Vector2 from = HeadlessDriver::CentreOf(arrow), to = HeadlessDriver::CentreOf(target);
    return std::atan2(to.y - from.y, to.x - from.x) * 57.29578f - 90.0f;
}

TEST_F(PlacedWidgetsWorkTest, ThePressStartArrowTurnsTowardTheControl) {
    ASSERT_TRUE(ReachTitle());
    ASSERT_NE(engine::SceneManager::LoadScene("Title"), nullptr);
    Driver().Step(2);
    engine::GameObject* arrow = HeadlessDriver::Find(Under(tp::kCanvas, tp::kArrow));
    engine::GameObject* start = HeadlessDriver::Find(Under(tp::kCanvas, tp::kPressStart));
    ASSERT_TRUE(arrow && start);
    ASSERT_NE(arrow->GetComponent<LookAt>(), nullptr);
    // Beside the control, at its height: the arrow points right.
    EXPECT_NEAR(arrow->transform()->localRotationZ, -90.0f, 0.5f);
    const engine::Vector2 centreBefore = HeadlessDriver::CentreOf(arrow);
    // The control moves up: the arrow turns after it, about its own centre.
    start->transform()->anchoredPosition.y += 300;
    start->transform()->MarkChanged();
    Driver().Step(2);
    EXPECT_NEAR(arrow->transform()->localRotationZ, AngleToward(arrow, start), 0.5f);
    EXPECT_GT(arrow->transform()->localRotationZ, -80.0f);
    const engine::Vector2 centreAfter = HeadlessDriver::CentreOf(arrow);
    EXPECT_NEAR(centreAfter.x, centreBefore.x, 0.5f);
    EXPECT_NEAR(centreAfter.y, centreBefore.y, 0.5f);
}

// --- settings' return button ----------------------------------------------------------

TEST_F(PlacedWidgetsWorkTest, SettingsOpenedFromTheMenuReturnToIt) {
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(TapMenu(mp::kConfig));
    ASSERT_TRUE(Reach(screens::kConfigScene));
    Driver().Step(2);
    const std::string back = Under(cp::kCanvas, cp::kReturnButton);
    engine::GameObject* button = HeadlessDriver::Find(back);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy()) << "opened from the menu, the return button shows";
    ASSERT_TRUE(Driver().Tap(back));
    EXPECT_TRUE(Reach("Menu"));
}

TEST_F(PlacedWidgetsWorkTest, SettingsOpenedFromThePadTitleHideTheReturnButton) {
    ASSERT_TRUE(ReachTitle());
    // As the pad title's menu opens them: a direct load, nothing remembered.
    engine::SceneManager::LoadSceneAsync(screens::kConfigScene);
    ASSERT_TRUE(Reach(screens::kConfigScene));
    Driver().Step(2);
    engine::GameObject* button = HeadlessDriver::Find(Under(cp::kCanvas, cp::kReturnButton));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
}

// --- loading canvas --------------------------------------------------------------------

TEST_F(PlacedWidgetsWorkTest, TheLoadingCanvasCarriesTheAtlasContainer) {
    ASSERT_TRUE(StepUntil([] { return ActiveName() == "Loading"; }, 10));
    engine::GameObject* canvas = HeadlessDriver::Find("LoadingCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->GetComponent<SpriteAtlasContainer>(), nullptr);
}

}  // namespace
