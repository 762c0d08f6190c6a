// The corner controls by key and pad button: the menu, the backlog, the
// help, the jump to the next choice and the skip of the story, as the
// controls help lists them; and the next-choice control itself.
#include "OverlayTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/story/ControlsHelpPaths.h"

namespace {

using S = ADVManagerStatics;

// The choice lies two blocks on; the story announces it at its top.
const char* kAnnounced =
    "@seljumpregister scenario=fixture.txt label=*choice month=5 day=6 times=1\n"
    "Opening.\n"
    "\n"
    "[bg file=hall]\n"
    "Middle.\n"
    "\n"
    "Late.\n"
    "\n"
    "*choice\n"
    "[seladd text=\"Left\" target=*left]\n"
    "[seladd text=\"Right\" target=*right]\n"
    "[select]\n"
    "*left\n"
    "Left.\n"
    "\n"
    "*right\n"
    "Right.\n";

// Lookups shared by the tests below. Each one asks the running scene again on every call, so it
// can serve as a StepUntil condition and also follows the new scene that the next Play loads.
class StoryKeysTest : public OverlayTest {
protected:
    // Null stands for closed help: the tests wait for a non-null result after opening it and for
    // null after closing it.
    engine::GameObject* HelpView() const {
        return Screen(std::string(story::paths::kHelpHost) + "/" + story::help_paths::kView);
    }
    engine::GameObject* NextChoiceButton() const { return Screen(story::paths::kNextChoiceButton); }
    // A panel that exists while input is still disabled does not count yet. Both parts must hold
    // before a test may press anything at the choice.
    bool AtChoice() const { return adv->SelectPanel() != nullptr && !adv->inputDisable; }
};

TEST_F(StoryKeysTest, EachCornerControlOpensByItsKeyAndByItsPadButton) {
    // The lambdas read adv only when called, so in each round they look at the controller that
    // this round's Play has found.
    const auto menu = [this] { return adv->systemmenuobj.get() != nullptr; };
    const auto log = [this] { return WindowOpen(); };
    const auto help = [this] { return HelpView() != nullptr; };
    const auto jump = [this] { return DialogText() == "Jump to the next choice?"; };
    const auto left = [this] { return Ended(); };
    // Key and pad button sit side by side for each control and share one condition, so both must
    // lead to the same result.
    const struct {
        const char* name;
        std::function<bool()> opened;
    } cases[] = {{"Escape", menu}, {"Triangle", menu}, {"L", log},       {"Square", log}, {"H", help},
                 {"Dleft", help},  {"J", jump},        {"Dright", jump}, {"K", left},     {"Ddown", left}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // nextScene is static and Ended() reads it. A "Story" left there by the K round would make
        // the Ddown round look finished before its press.
        story::StoryExit::nextScene.clear();
        Play(kAnnounced);
        ASSERT_TRUE(StepUntilWaiting());
        // Without this, a control that was already open would satisfy the wait below and the press
        // would prove nothing.
        ASSERT_FALSE(c.opened());
        Press(c.name, 4);
        EXPECT_TRUE(driver.StepUntil(c.opened, 30));
        // K and Ddown end the story, so in those rounds there is no waiting block whose text could
        // be compared.
        if (!Ended()) {
            EXPECT_EQ(Shown(), "Opening.") << "the key does not also advance";
        }
        // J and Dright leave their question open. It is answered with no here, so that it does not
        // reach into the next round.
        if (MyDialog::Instance()->GetShowDialog()) {
            ASSERT_TRUE(Answer(false));
        }
    }
}

// A pad direction the story takes for a corner control opens that control
// only: the selection does not also walk to a neighbouring control.
TEST_F(StoryKeysTest, ThePadDirectionsTheStoryTakesDoNotAlsoMoveTheSelection) {
    const char* controls[] = {story::paths::kTapButton,        story::paths::kSkipButton, story::paths::kHelpButton,
                              story::paths::kNextChoiceButton, story::paths::kMenuButton, story::paths::kBackLogButton};
    // Three directions from six starting controls give 18 rounds, each on a freshly loaded story.
    for (const char* pad : {"Dleft", "Dright", "Ddown"})
        for (const char* start : controls) {
            SCOPED_TRACE(std::string(pad) + " from " + start);
            story::StoryExit::nextScene.clear();
            Play(kAnnounced);
            ASSERT_TRUE(StepUntilWaiting());
            engine::GameObject* from = Screen(start);
            ASSERT_NE(from, nullptr);
            // The selection is placed by hand, so each direction is tried from each control,
            // whichever neighbours that control has.
            engine::EventSystem::current->SetSelectedGameObject(from);
            input->Press(pad);
            // The selection is checked after every single frame. A look at the end alone could
            // miss one that moved away and came back.
            for (int frame = 0; frame < 4; ++frame) {
                driver.Step(1);
                engine::GameObject* now = engine::EventSystem::current->currentSelectedGameObject();
                // The opened overlay may take the selection itself; only the other five corner
                // controls are ruled out. Comparing the path pointers is enough here, as both come
                // from the same array.
                for (const char* other : controls)
                    if (other != start) {
                        EXPECT_NE(now, Screen(other)) << "frame " << frame;
                    }
            }
            // Gives the question that Dright raises time to appear, so the check below finds it
            // and closes it before the next round.
            driver.Step(20);
            if (MyDialog::Instance()->GetShowDialog()) {
                ASSERT_TRUE(Answer(false));
            }
        }
}

TEST_F(StoryKeysTest, TheBackLogKeyClosesTheBackLogItOpened) {
    for (const char* name : {"L", "Square"}) {
        SCOPED_TRACE(name);
        Play("First.\n\nSecond.\n");
        ASSERT_TRUE(StepUntilWaiting());
        Press(name);
        ASSERT_TRUE(WindowOpen());
        Press(name);
        EXPECT_FALSE(WindowOpen());
        // Closing the backlog must also bring the message window back, not just remove the log.
        EXPECT_TRUE(story::MessageWindow::show);
    }
}

TEST_F(StoryKeysTest, AtAChoiceThePadDirectionsWalkTheChoicesAndOpenNothing) {
    Play(
        "Ask.\n\n[seladd text=\"One\" target=*one]\n[seladd text=\"Two\" target=*two]\n[seladd text=\"Three\" "
        "target=*three]\n[select]\n*one\nOne.\n\n*two\nTwo.\n\n*three\nThree.\n");
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    // Advance() waits for a waiting message or the story's end and knows nothing of choices, so
    // the panel needs a wait of its own.
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 300));
    driver.Step(5);
    for (const char* pad : {"Ddown", "Dleft", "Dright"}) {
        SCOPED_TRACE(pad);
        Press(pad);
        // Each check answers one direction's usual control: the help for Dleft, the skip for Ddown
        // and the jump question for Dright. The last one makes sure that no choice was taken
        // either.
        EXPECT_EQ(HelpView(), nullptr);
        EXPECT_FALSE(Ended());
        EXPECT_FALSE(MyDialog::Instance()->GetShowDialog());
        EXPECT_TRUE(AtChoice());
    }
    // The menu's and the backlog's pad buttons still work at a choice.
    Press("Triangle");
    EXPECT_NE(adv->systemmenuobj.get(), nullptr);
}

TEST_F(StoryKeysTest, TheHelpListsEveryCornerControlWithItsKey) {
    Play("First.\n");
    ASSERT_TRUE(StepUntilWaiting());
    Press("H", 20);
    ASSERT_NE(HelpView(), nullptr);
    const struct {
        const char* row;
        const char* key;
    } rows[] = {{"HelpMenu", "Esc"},     {"HelpBackLog", "L"},   {"HelpHelp", "H"},
                {"HelpNextChoice", "J"}, {"HelpSkipStory", "K"}, {"HelpClose", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // The rows are looked up by path under the view's panel, so a renamed row shows up as null
        // here and not as a wrong caption.
        auto* t = HelpView()->transform()->Find(std::string("Panel/") + r.row);
        ASSERT_NE(t, nullptr);
        const std::string text = t->gameObject()->GetComponent<engine::Text>()->text;
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test: a caption starting with "Esc" gives 0, and one with "Esc" further in gives npos.
        EXPECT_EQ(text.rfind(r.key, 0), 0u) << text;
        EXPECT_NE(text, r.row) << "the caption is in the labels";
    }
}

TEST_F(StoryKeysTest, AClickClosesTheHelpOnceItIsFullyShownAndDoesNotAdvance) {
    Play("First.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    TapScreen(story::paths::kHelpButton);
    ASSERT_TRUE(driver.StepUntil([this] { return HelpView() != nullptr; }, 10));
    driver.Tap(TestInput::Centre());  // during the fade-in: no effect
    // The pointer belongs to the open help and is used only until the second tap, which removes
    // that object.
    auto* group = HelpView()->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(driver.StepUntil([&] { return group->alpha >= 1.0f; }, 20));
    driver.Step(3);
    ASSERT_NE(HelpView(), nullptr);
    // The early tap was swallowed: the help is still there and the cancel sound has not played, so
    // the count of 1 below belongs to the second tap alone.
    EXPECT_EQ(CountOf("sysse_cancel"), 0);
    driver.Tap(TestInput::Centre());
    EXPECT_EQ(CountOf("sysse_cancel"), 1);
    ASSERT_TRUE(driver.StepUntil([this] { return HelpView() == nullptr; }, 20));
    EXPECT_FALSE(adv->inputDisable);
    EXPECT_EQ(Shown(), "First.");
    // The tap that closed the help left "First." standing; the next one must reach the story
    // again, which shows that its input was given back.
    Advance();
    EXPECT_EQ(Shown(), "Second.");
}

// --- the next-choice control -------------------------------------------------------------------

TEST_F(StoryKeysTest, TheNextChoiceControlShowsOnlyWhileAChoiceIsAnnounced) {
    Play(
        "Nothing ahead.\n\n@seljumpregister scenario=fixture.txt label=*choice\nAnnounced.\n\n*choice\n"
        "[seladd text=\"A\" target=*a]\n[seladd text=\"B\" target=*a]\n[select]\n*a\nAfter.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // The button is part of the scene from the start. Only its active state changes, so the tests
    // check activeInHierarchy and not whether it exists.
    ASSERT_NE(NextChoiceButton(), nullptr);
    EXPECT_FALSE(NextChoiceButton()->activeInHierarchy());
    Advance();
    ASSERT_EQ(Shown(), "Announced.");
    EXPECT_TRUE(NextChoiceButton()->activeInHierarchy());
    // The choice itself ends the announcement.
    Advance();
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 300));
    driver.Step(1);
    EXPECT_FALSE(NextChoiceButton()->activeInHierarchy());
    // A replay offers no jump.
    S::selJumpScenario = "fixture.txt";
    // The jump target is set again by hand, so an empty target cannot be what hides the button
    // here.
    S::isNormalPlay = false;
    driver.Step(1);
    EXPECT_FALSE(NextChoiceButton()->activeInHierarchy());
    // The flag is static and would otherwise turn the tests that follow into replays.
    S::isNormalPlay = true;
}

TEST_F(StoryKeysTest, TheNextChoiceButtonSkipsToTheChoiceAndStopsThere) {
    Play(kAnnounced);
    ASSERT_TRUE(StepUntilWaiting());
    ASSERT_TRUE(NextChoiceButton()->activeInHierarchy());
    TapScreen(story::paths::kNextChoiceButton);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), "Jump to the next choice?");
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 600));
    EXPECT_EQ(adv->seltextList, (std::vector<std::string>{"Left", "Right"}));
    // The date comes from the month=5 day=6 of the announcing tag, so the jump must carry it over
    // although the blocks between are not played.
    EXPECT_EQ(S::date_month, 5);
    EXPECT_EQ(S::date_day, 6);
    // The blocks before the choice were passed over, not shown.
    const std::vector<std::string> log(S::backlogText.begin(), S::backlogText.end());
    // "Middle." and "Late." are missing from the log; one marker entry follows the last block that
    // was really shown.
    EXPECT_EQ(log, (std::vector<std::string>{"Opening.", "選択肢スキップ"}));
    EXPECT_FALSE(NextChoiceButton()->activeInHierarchy());
    // Play stops at the choice: it waits for the player.
    driver.Step(60);
    EXPECT_TRUE(AtChoice());
}

TEST_F(StoryKeysTest, AnsweringNoToTheJumpLeavesTheStoryWhereItWas) {
    Play(kAnnounced);
    ASSERT_TRUE(StepUntilWaiting());
    Press("J");
    ASSERT_TRUE(Answer(false));
    driver.Step(5);
    EXPECT_EQ(Shown(), "Opening.");
    // Declining keeps the announced target, so the button stays and the player can ask again.
    EXPECT_EQ(S::selJumpScenario, "fixture.txt");
    EXPECT_TRUE(NextChoiceButton()->activeInHierarchy());
    Advance();
    EXPECT_EQ(Shown(), "Middle.");
}

}  // namespace
