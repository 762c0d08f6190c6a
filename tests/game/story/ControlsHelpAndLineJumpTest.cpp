// The controls help fades in over the story until cancelled; the line jump,
// a development aid, is not among the player's controls unless enabled, and
// reads its number before anything stops.
#include "OverlayTestSupport.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "game/story/ControlsHelp.h"
#include "game/story/ControlsHelpPaths.h"
#include "game/story/LineJump.h"
#include "game/story/LineJumpPaths.h"

namespace {

using S = ADVManagerStatics;

class ControlsHelpTest : public OverlayTest {
protected:
    // Gives null while the help is not on the screen, which the tests use to see it open and
    // close. Alpha() dereferences the result, so it may be called only while the view is there.
    engine::GameObject* View() const {
        return Screen(std::string(story::paths::kHelpHost) + "/" + story::help_paths::kView);
    }
    float Alpha() const { return View()->GetComponent<engine::CanvasGroup>()->alpha; }
};

TEST_F(ControlsHelpTest, FadesInHoldsTheStoryAndFadesOutAfterTheCancel) {
    Play("First.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    TapScreen(story::paths::kHelpButton);
    EXPECT_TRUE(adv->inputDisable);
    EXPECT_EQ(CountOf("sysse_ok"), 1);
    ASSERT_TRUE(driver.StepUntil([this] { return View() != nullptr; }, 10));
    // Made transparent, then 0.1 more each frame: opaque ten frames on.
    EXPECT_NEAR(Alpha(), 0.1f, 1e-5f);
    // The view is first seen with its first step of 0.1 already made. Nine more steps of 0.1 reach
    // 1.0, hence the difference of 9 frames below.
    const int made = engine::Time::frameCount;
    driver.Step(4);
    Press("B", 1);  // during the fade-in: no effect
    ASSERT_TRUE(driver.StepUntil([this] { return Alpha() >= 1.0f; }, 20));
    EXPECT_EQ(engine::Time::frameCount - made, 9);
    // Checked after the fade has ended, so the early press was neither obeyed nor kept for later.
    EXPECT_EQ(CountOf("sysse_cancel"), 0);
    driver.Step(3);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // A tap closes the help (see the story keys' test); the story's keys do nothing.
    for (const char* key : {"Return", "Space", "L", "J"}) Press(key, 2);
    EXPECT_EQ(Shown(), "First.") << "the story takes no input meanwhile";
    EXPECT_FALSE(S::skip);
    EXPECT_FALSE(WindowOpen());
    EXPECT_NE(View(), nullptr);
    Press("B", 1);
    EXPECT_EQ(CountOf("sysse_cancel"), 1);
    // The view goes away after its fade-out, and input must be given back with it: the Advance
    // below moves the story on only if inputDisable was cleared.
    ASSERT_TRUE(driver.StepUntil([this] { return View() == nullptr; }, 20));
    EXPECT_FALSE(adv->inputDisable);
    Advance();
    EXPECT_EQ(Shown(), "Second.");
}

TEST_F(ControlsHelpTest, WhileSkippingTheHelpWaitsForTheNextBlock) {
    Play("One.\n\nTwo.\n\nThree.\n\nFour.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // Skip is set by hand and the button's routine is called directly. With skip on, it stores the
    // name of the help action in skipend_afterfunction and leaves input alone. The help then opens
    // later in the story, with skip switched off by that time.
    S::skip = true;
    story::Button_KihonSousa(*adv);
    EXPECT_EQ(adv->skipend_afterfunction, story::help_paths::kAction);
    EXPECT_FALSE(adv->inputDisable);
    ASSERT_TRUE(driver.StepUntil([this] { return View() != nullptr; }, 300));
    EXPECT_FALSE(S::skip);
}

// Blanks around the number and one leading plus are accepted. Zero is refused because lines count
// from 1, and a number with anything left over after it, such as "12abc" or "1 2", is refused
// whole. "99999999999" does not fit a 32-bit int and must give nothing rather than a wrapped
// value.
TEST(LineNumberTest, OnlyWholeNumbersOfOneOrMoreAreLines) {
    const struct {
        const char* text;
        std::optional<int> line;
    } cases[] = {
        {"12", 12},
        {"  7 ", 7},
        {"+3", 3},
        {"\t40\n", 40},
        {"1", 1},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"3.5", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"1 2", std::nullopt},
        {"99999999999", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
    };
    // The text is printed in quotes so that a failing blank case can be told from an empty one.
    for (const auto& c : cases) EXPECT_EQ(story::ParseLineNumber(c.text), c.line) << "\"" << c.text << "\"";
}

class LineJumpTest : public OverlayTest {
protected:
    // The settings and the jump flags are static and outlive the test; left set, they would send
    // the next story to a line.
    void TearDown() override {
        engine::Settings::Reset();
        S::skipToPoint = false;
        S::skipToPointLineFlag = false;
        OverlayTest::TearDown();
    }
};

TEST_F(LineJumpTest, PlayersDoNotHaveItByDefault) {
    engine::Settings::Reset();
    ASSERT_FALSE(story::LineJumpEnabled());
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Screen(story::paths::kLineJump), nullptr);
    engine::GameObject* canvas = engine::GameObject::Find(story::paths::kCanvas);
    ASSERT_NE(canvas, nullptr);
    // Looks for the component rather than for a name, so an input field anywhere under the canvas
    // fails the test, once for each field found.
    for (engine::InputField* field : canvas->GetComponentsInChildren<engine::InputField>(true))
        ADD_FAILURE() << "an input field on the story screen: " << field->gameObject()->name;
}

TEST_F(LineJumpTest, RefusesABadNumberWithAMessageAndStopsNothing) {
    engine::Settings::Set(story::linejump_paths::kSetting, true);
    ASSERT_TRUE(story::LineJumpEnabled());
    auto changes = std::make_shared<RecordingSceneChange>();
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // Bound after the story has started, so loads holds just what the jump asks for.
    SceneChangeService::Bind(changes);
    ASSERT_NE(Screen(story::paths::kLineJump), nullptr);
    auto* field = Screen(story::linejump_paths::kInput)->GetComponent<engine::InputField>();
    auto* message = Screen(story::linejump_paths::kMessage)->GetComponent<engine::Text>();
    for (const char* bad : {"twelve", "", "0", "4.5"}) {
        // Cleared for each bad text, so a StopBGM found below belongs to this attempt. The error
        // sounds are counted after the loop instead: four texts, four sounds.
        audio->calls.clear();
        field->set_text(bad);
        TapScreen(story::linejump_paths::kGo);
        driver.Step(3);
        EXPECT_TRUE(AudioCalls("StopBGM").empty()) << bad << ": the music plays on";
        EXPECT_FALSE(S::skipToPoint) << bad;
        EXPECT_TRUE(changes->loads.empty()) << bad;
        EXPECT_EQ(message->text, "Not a line number: enter a whole number of 1 or more.") << bad;
    }
    EXPECT_EQ(CountOf("sysse_error"), 4);
    EXPECT_EQ(Shown(), "First.");

    field->set_text(" 12 ");
    TapScreen(story::linejump_paths::kGo);
    driver.Step(3);
    EXPECT_EQ(AudioCalls("StopBGM"), (std::vector<std::string>{"StopBGM:0"}));
    EXPECT_TRUE(S::skipToPoint);
    EXPECT_TRUE(S::skipToPointLineFlag);
    EXPECT_EQ(S::skipToPointLine, 12);
    EXPECT_EQ(changes->loads, (std::vector<std::string>{"Main"}));
    EXPECT_TRUE(message->text.empty());
}

}  // namespace
