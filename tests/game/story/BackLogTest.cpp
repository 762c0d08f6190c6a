// The backlog window over a playing story: three entries beside the slider,
// scrolling by one and by three, the voice replay, the rewind after its
// question, and the cut with its marker entry.
#include <algorithm>

#include "OverlayTestSupport.h"
#include "engine/core/Paths.h"
#include "engine/gfx/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/story/BackLog.h"

namespace {

using story::BackLogEntries;
using S = ADVManagerStatics;

// Five blocks give five entries, two more than the three panels, so the slider runs from 0 to 2.
// The first two name a speaker and the others none, which lets the tests check the name field both
// filled and empty. "Second." at index 1 is the one entry with a voice.
const char* kFiveBlocks =
    "【ミナ】\nFirst.\n\n"
    "[ミナ voice=m_002]\n【ミナ】\nSecond.\n\n"
    "Third.\n\n"
    "Fourth.\n\n"
    "Fifth.\n";

// The tests drive the window by taps and pad presses and compare three views of one position: the
// slider value, the focused panel and the panel texts. The slider value is the index of the entry
// in panel 0, so panel i shows entry value + i. With the slider at 2 and the focus on panel 0, a
// rewind therefore aims at entry 2.
class BackLogTest : public OverlayTest {
protected:
    // Leaves the story on "Fifth." with entries 0 to 4 filled. The helper returns void because
    // ASSERT_ macros leave their function without a value.
    void PlayFive() {
        stage->charaNames = {"ミナ"};
        Play(kFiveBlocks);
        ShowBlocks(5);
        ASSERT_EQ(BackLogEntries::Count(), 5);
    }
    // The button toggles, so this must be called while the window is closed; called on an open one
    // it would close it and the ASSERT would fail.
    void Open() {
        TapScreen(story::paths::kBackLogButton);
        ASSERT_TRUE(WindowOpen());
    }
    std::vector<std::string> Shown3() const { return {PanelText(0), PanelText(1), PanelText(2)}; }
};

// Five entries less three panels give a slider maximum of 2. The window opens at that maximum, so
// panels 0 to 2 show entries 2 to 4, and the focus lands on panel 2, the newest entry.
TEST_F(BackLogTest, OpensWithTheNewestThreeEntriesBesideTheSlider) {
    PlayFive();
    Open();
    EXPECT_EQ(CountOf("sysse_ok"), 1);
    EXPECT_FALSE(story::MessageWindow::show) << "the message window makes way";
    EXPECT_FLOAT_EQ(Window()->backlogslider->maxValue, 2.0f);
    EXPECT_FLOAT_EQ(Window()->backlogslider->value(), 2.0f);
    EXPECT_EQ(Shown3(), (std::vector<std::string>{"Third.", "Fourth.", "Fifth."}));
    EXPECT_EQ(FocusedPanel(), 2);
    // The story underneath takes no tap while the window is up.
    input->Tap();
    // Five frames give the tap time to reach the story if it were going to; a tap that got through
    // would move on from "Fifth.".
    driver.Step(5);
    EXPECT_EQ(Shown(), "Fifth.");
    EXPECT_EQ(BackLogEntries::Count(), 5);
    // The same button closes it and the message window returns.
    TapScreen(story::paths::kBackLogButton);
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(story::MessageWindow::show);
}

// The steps are one continuous run: each starts from the slider and focus the step before it left,
// beginning at slider 2 and focus 2. Reordering or inserting a step changes the expected values of
// those after it.
TEST_F(BackLogTest, ThePadScrollsByOneAtTheEndsAndByThreeSideways) {
    PlayFive();
    Open();
    struct Step {
        // The first two "Dup" presses walk the focus from panel 2 to 0 with the slider still at 2.
        // The next two scroll it to 1 and 0, and the fifth finds no older entry. "Dright" from 0
        // would reach 3 and stops at the maximum of 2; "Dleft" from 2 would reach -1 and stops at
        // 0. The last "Ddown" starts on panel 2, so it scrolls to 1.
        const char* button;
        int top;  // slider value afterwards
        int focus;
    };
    // Up and down move the focus between panels and scroll only from the
    // top and bottom panels; left and right jump three entries. A scroll
    // leaves the focus on the panel it came from.
    const Step steps[] = {
        {"Dup", 2, 1},    {"Dup", 2, 0},   {"Dup", 1, 0},   {"Dup", 0, 0},   {"Dup", 0, 0},   {"Dright", 2, 0},
        {"Dright", 2, 0}, {"Dleft", 0, 0}, {"Ddown", 0, 1}, {"Ddown", 0, 2}, {"Ddown", 1, 2},
    };
    for (const Step& s : steps) {
        Press(s.button);
        EXPECT_EQ(static_cast<int>(Window()->backlogslider->value()), s.top) << s.button;
        EXPECT_EQ(FocusedPanel(), s.focus) << s.button;
        const std::vector<std::string> all = {"First.", "Second.", "Third.", "Fourth.", "Fifth."};
        // The expected texts are the slice that begins at the slider value. With top 2 it covers
        // indexes 2, 3 and 4, so the slice stays inside the five entries for each value the table
        // uses.
        EXPECT_EQ(Shown3(), (std::vector<std::string>(all.begin() + s.top, all.begin() + s.top + 3))) << s.button;
    }
    // The last step left the slider at 1, so panel 0 shows "Second." with its speaker and panel 1
    // shows "Third.", which has none. The name of an entry shown there earlier must be cleared,
    // not left standing.
    EXPECT_EQ(PanelText(0, story::backlog_paths::kName), "ミナ");
    EXPECT_EQ(PanelText(1, story::backlog_paths::kName), "");
}

// Calls the scroll method directly with a move vector, so each case can start from a slider value
// of its own. Up (y = 1) goes one entry older, down one newer, and left or right three entries,
// held between 0 and the maximum of 10 - 3 = 7.
TEST_F(BackLogTest, ScrollingStepsOneEntryAndThreeEntriesOfTenAsTheSliderAllows) {
    stage->charaNames = {"ミナ"};
    std::string script;
    // The lines count from 0, so the number in a text is also its entry index and the expected
    // panel text can be built from the slider value.
    for (int i = 0; i < 10; ++i) script += "Line " + std::to_string(i) + ".\n\n";
    Play(script);
    ShowBlocks(10);
    Open();
    auto* w = Window();
    EXPECT_FLOAT_EQ(w->backlogslider->maxValue, 7.0f);
    EXPECT_EQ(Shown3(), (std::vector<std::string>{"Line 7.", "Line 8.", "Line 9."}));
    const struct {
        engine::Vector2 move;
        float from, to;
    } cases[] = {
        {{0, 1}, 7, 6}, {{0, 1}, 0, 0}, {{0, -1}, 6, 7}, {{0, -1}, 7, 7},
        {{1, 0}, 3, 6}, {{1, 0}, 7, 7}, {{-1, 0}, 2, 0}, {{-1, 0}, 5, 2},
    };
    for (const auto& c : cases) {
        // Setting the value first makes the cases independent of each other, unlike the pad test,
        // where each step builds on the last.
        w->backlogslider->set_value(c.from);
        w->ChangeBackLogSliderValue(c.move);
        EXPECT_FLOAT_EQ(w->backlogslider->value(), c.to) << c.move.x << "," << c.move.y << " from " << c.from;
        const int top = static_cast<int>(c.to);
        // Panel 0 is enough here: it must show the entry at the new slider value, which proves
        // that the panels were refilled after the move and not just the slider changed.
        EXPECT_EQ(PanelText(0), "Line " + std::to_string(top) + ".");
    }
}

// With one entry the slider maximum is held at 0 and does not go down to 1 - 3 = -2. The focus
// goes to the panel of the newest entry, count - 1: panel 0 with one entry, panel 1 after the next
// block.
TEST_F(BackLogTest, FewEntriesFocusTheNewestAndDisableTheEmptyPanels) {
    Play("Only.\n\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    Open();
    EXPECT_FLOAT_EQ(Window()->backlogslider->maxValue, 0.0f);
    EXPECT_EQ(Shown3(), (std::vector<std::string>{"Only.", "", ""}));
    EXPECT_EQ(FocusedPanel(), 0);
    for (int i : {1, 2}) EXPECT_FALSE(Panel(i)->GetComponent<engine::Button>()->enabled());
    Press("Dright");  // three entries or fewer: nothing to scroll
    EXPECT_FLOAT_EQ(Window()->backlogslider->value(), 0.0f);
    Press("B");  // closes with the cancel sound
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(CountOf("sysse_cancel"), 1);
    // Shows the second block, so the next opening must enable panel 1 again. A disabled state kept
    // from the first opening would fail the check below.
    Advance();
    Open();
    EXPECT_EQ(FocusedPanel(), 1);
    EXPECT_TRUE(Panel(1)->GetComponent<engine::Button>()->enabled());
    EXPECT_FALSE(Panel(2)->GetComponent<engine::Button>()->enabled());
}

// The voice belongs to the entry and not to the panel. The test taps panel 1 twice with different
// entries under it, so a panel that kept the voice of an earlier entry would be caught.
TEST_F(BackLogTest, APanelReplaysTheVoiceOfTheEntryItShows) {
    PlayFive();
    Open();
    Press("Dleft");  // entries 0..2: the voiced entry is in the middle
    ASSERT_EQ(PanelText(1), "Second.");
    // The voice mark is an object of its own under the panel and is active only where the entry
    // has a voice, so the player can tell which panels will answer a tap.
    EXPECT_TRUE(Panel(1)->transform()->Find(story::backlog_paths::kVoice)->gameObject()->activeSelf());
    EXPECT_FALSE(Panel(0)->transform()->Find(story::backlog_paths::kVoice)->gameObject()->activeSelf());
    // Clears what was recorded while the story played, so that the checks below count just the
    // calls the taps make.
    audio->calls.clear();
    TapAt(Panel(0));  // no voice: nothing plays
    driver.Step(2);
    EXPECT_TRUE(AudioCalls("PlayVoice").empty());
    TapAt(Panel(1));
    driver.Step(2);
    // The script gives the voice as "m_002"; the replay asks for "m_002.wav" under the speaker of
    // the entry, so the entry must keep the speaker together with the voice.
    EXPECT_EQ(AudioCalls("PlayVoice"), (std::vector<std::string>{"PlayVoice:m_002.wav:ミナ:0"}));
    // Scrolled on, the same panel plays what it shows now (no voice).
    Press("Dright");
    // "Dright" moves the slider from 0 to 2, so panel 1 now shows entry 3, "Fourth.".
    ASSERT_NE(PanelText(1), "Second.");
    audio->calls.clear();
    TapAt(Panel(1));
    driver.Step(2);
    EXPECT_TRUE(AudioCalls("PlayVoice").empty());
    EXPECT_TRUE(WindowOpen()) << "a tap never rewinds";
}

// "No" must leave no trace: the same five entries, the window still open, the focus back where it
// was so the pad keeps working, and no stage clearing, which is the first sign of a restart.
TEST_F(BackLogTest, RewindAsksFirstAndNoLeavesTheStoryAlone) {
    PlayFive();
    Open();
    Press("Dup");
    Press("Dup");  // focus on Log0: "Third."
    ASSERT_EQ(FocusedPanel(), 0);
    // One frame is enough to deliver the press; the dialog is then waited for separately.
    Press("F12", 1);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), "Go back to the chosen scene?\nIs that all right?");
    ASSERT_TRUE(Answer(false));
    driver.Step(2);
    EXPECT_EQ(BackLogEntries::Count(), 5);
    EXPECT_TRUE(WindowOpen());
    EXPECT_EQ(FocusedPanel(), 0) << "the focus returns to the panel";
    EXPECT_TRUE(stage->CallsStartingWith("AllImageDelete").empty());
    EXPECT_EQ(Shown(), "Fifth.");
}

// Follows a rewind in its order: the state saved with the entry is restored, the backlog is cut
// and marked, and some frames later the stage is cleared and the script replayed. The values
// planted below differ from the live ones, so a restore that was left out would show.
TEST_F(BackLogTest, RewindRestoresTheEntryCutsTheBacklogAndRestarts) {
    PlayFive();
    // The live trust is 9 and the one saved with the entry is set to 2 below, so reading 2
    // afterwards proves that it came from the entry.
    S::trustPoint[3] = 9;
    Open();
    Press("Dup");
    Press("Dup");  // Log0 shows entry 2, "Third."
    // Copied before the rewind, because index 2 holds the marker afterwards, with line and block
    // -1, and the original position is gone from the lists.
    const int line = S::backlogLine[2], block = S::backlogBlock[2];
    // The state the entry was taken in comes back.
    S::backLogSelectJumpMonth[2] = 11;
    S::date_month_back[2] = 4;
    S::trustPoint_back[2][3] = 2;
    Press("Triangle", 1);
    ASSERT_TRUE(Answer(true));
    // The entry's position becomes the load position, which is how the replay knows where to stop.
    EXPECT_EQ(S::_loadline, line);
    EXPECT_EQ(S::_loadblock, block);
    EXPECT_EQ(S::selJump_date_month, 11);
    EXPECT_EQ(S::date_month, 4);
    EXPECT_EQ(S::trustPoint[3], 2);
    // Entries 0 and 1 stay, then the marker.
    ASSERT_EQ(BackLogEntries::Count(), 3);
    EXPECT_EQ(S::backlogText[0], "First.");
    EXPECT_EQ(S::backlogText[1], "Second.");
    EXPECT_EQ(S::backlogText[2], "巻き戻し");
    // A marker has no place in the script, and -1 says so; a later rewind cannot use it as a
    // target.
    EXPECT_EQ(S::backlogLine[2], -1);
    EXPECT_EQ(S::backlogBlock[2], -1);
    EXPECT_EQ(S::backlogName[2], "");
    // A new entry saves the state of the moment it is added. Finding 4 here shows that the restore
    // came before the marker was added; the other way round, the marker would hold the month from
    // before the rewind.
    EXPECT_EQ(S::date_month_back[2], 4) << "the marker holds the restored state";
    // Story input stays off from the answer until the replay shows its first block, so a tap in
    // between cannot disturb the restart.
    EXPECT_TRUE(adv->inputDisable);
    // The restart closes the window, clears the stage and plays the script again.
    ASSERT_TRUE(driver.StepUntil([this] { return !stage->CallsStartingWith("AllImageDelete").empty(); }, 30));
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(stage->CallsStartingWith("AllImageDelete").back(), "AllImageDelete:[allimage delete]");
    EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "StopAllAudio"), audio->calls.end());
    // Input comes back with the first block the restarted script shows.
    ASSERT_TRUE(driver.StepUntil([] { return BackLogEntries::Count() > 3; }, 600));
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FALSE(adv->inputDisable);
    EXPECT_FALSE(adv->sceneback);
}

// The edge case in which nothing stands before the chosen entry: the cut empties the lists, the
// marker becomes entry 0 and the replayed block entry 1.
TEST_F(BackLogTest, RewindToTheFirstEntryLeavesTheMarkerThenTheReplayedBlock) {
    PlayFive();
    Open();
    // "Dleft" scrolls from 2 to 0 but leaves the focus on panel 2, so two "Dup" presses are still
    // needed to reach panel 0.
    Press("Dleft");
    Press("Dup");
    Press("Dup");
    ASSERT_EQ(PanelText(0), "First.");
    ASSERT_EQ(FocusedPanel(), 0);
    Press("F12", 1);
    ASSERT_TRUE(Answer(true));
    ASSERT_EQ(BackLogEntries::Count(), 1);
    EXPECT_EQ(S::backlogText[0], story::kRewindMarker);
    // Before the rewind the story showed "Fifth.", so "First." can only come from the replay.
    ASSERT_TRUE(driver.StepUntil([this] { return !WindowOpen() && Shown() == "First."; }, 600));
    ASSERT_TRUE(StepUntilWaiting());
    ASSERT_EQ(BackLogEntries::Count(), 2);
    EXPECT_EQ(S::backlogText[1], "First.");
}

// The marker is added straight after the first block, which makes it entry 1 and the newest, so
// the window opens with the focus on it. The refusal comes before the question: one error sound,
// no dialog and an unchanged backlog.
TEST_F(BackLogTest, MarkersRefuseTheRewindWithTheErrorSound) {
    Play("One.\n\nTwo.\n");
    ASSERT_TRUE(StepUntilWaiting());
    BackLogEntries::AppendMarker(story::kJumpMarker, S::scenario);
    Open();
    ASSERT_EQ(PanelText(1), "選択肢スキップ");
    ASSERT_EQ(FocusedPanel(), 1);
    Press("F12", 2);
    EXPECT_EQ(CountOf("sysse_error"), 1);
    EXPECT_EQ(DialogPanel(), nullptr);
    EXPECT_EQ(BackLogEntries::Count(), 2);
}

// Four entries with distinct values in every list.
void FillFour() {
    ADVManager::InitBackLog();
    for (int i = 0; i < 4; ++i) {
        // Set before the append, because AppendMarker copies the current state into the saved
        // lists. Each entry thus carries its own index as day and root, and a cut that mixes up
        // entries can be seen.
        S::selJump_date_day = i;
        S::scenarioRoot = i;
        BackLogEntries::AppendMarker("e" + std::to_string(i), i < 3 ? "a.txt" : "b.txt");
        S::backlogLine.back() = 10 * i;
        S::backlogBlock.back() = i == 2 ? 1 : i;  // a choice shares its block with the message before it
    }
}

// The lists hold different types; returning size_t for each of them lets the lengths stand
// together in one braced list, which needs a single type.
size_t Len(const auto& list) { return list.size(); }

// An entry is spread over parallel lists that share one index. If a cut missed one list, later
// entries would be paired with another entry's voice, position or saved state.
TEST(BackLogEntriesTest, RemoveRangeCutsEveryListAlike) {
    const struct {
        int index, range;
        std::vector<std::string> left;
    } cases[] = {
        {0, 4, {}},
        {1, 2, {"e0", "e3"}},
        {3, 1, {"e0", "e1", "e2"}},
        {2, 10, {"e0", "e1"}},  // a range past the end stops there
        {4, 1, {"e0", "e1", "e2", "e3"}},
        {0, 0, {"e0", "e1", "e2", "e3"}},
    };
    for (const auto& c : cases) {
        FillFour();
        BackLogEntries::RemoveRange(c.index, c.range);
        EXPECT_EQ(std::vector<std::string>(S::backlogText.begin(), S::backlogText.end()), c.left)
            << c.index << "+" << c.range;
        const size_t n = c.left.size();
        for (size_t len :
             {Len(S::backlogName), Len(S::backlogVoice), Len(S::backlogLine), Len(S::backlogBlock),
              Len(S::backlogScenario), Len(S::backlogSelectJumpScenario), Len(S::backlogSelectJumpLabel),
              Len(S::backLogSelectJumpFlag), Len(S::backLogSelectJumpMonth), Len(S::backLogSelectJumpDay),
              Len(S::backLogSelectJumpTime), Len(S::trustPoint_back), Len(S::scenarioRoot_back),
              Len(S::scenarioTitle_back), Len(S::date_month_back), Len(S::date_day_back), Len(S::date_time_back)})
            EXPECT_EQ(len, n) << c.index << "+" << c.range;
        // Equal lengths do not prove that the right elements went. After cutting two from index 1,
        // "e3" moves to index 1 and must bring its own day and root, both 3.
        if (n == 2 && c.left[1] == "e3") {
            EXPECT_EQ(S::backLogSelectJumpDay[1], 3);
            EXPECT_EQ(S::scenarioRoot_back[1], 3);
        }
    }
}

// An entry matches when its scenario is the same and its block is not below the one asked for.
// Block 1 of "a.txt" gives entry 1 although entry 2 has the same block, block 0 of "b.txt" gives
// entry 3 at block 3, and block 2 of "a.txt" finds nothing, since entry 3 belongs to another
// scenario.
TEST(BackLogEntriesTest, TheRewindTakesTheFirstEntryOfTheScenarioAtOrPastTheBlock) {
    FillFour();
    const struct {
        int block;
        const char* scenario;
        std::optional<int> found;
    } cases[] = {
        {0, "a.txt", 0}, {1, "a.txt", 1}, {2, "a.txt", std::nullopt},
        {3, "b.txt", 3}, {0, "b.txt", 3}, {1, "c.txt", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BackLogEntries::FindRewindEntry(c.block, c.scenario), c.found) << c.block;
    // A marker (block -1) never matches a real block.
    BackLogEntries::AppendMarker(story::kRewindMarker, "a.txt");
    // The same question found nothing before the marker was added, so a result here could only be
    // the marker.
    EXPECT_EQ(BackLogEntries::FindRewindEntry(2, "a.txt"), std::nullopt);
}

// Draws the canvases in software and checks single pixels, so layout and colours are tested
// without a display. Scrolling to the top first changes which entries are shown but keeps all
// three panels filled.
TEST_F(BackLogTest, TheWindowIsDrawnHeadless) {
    PlayFive();
    Open();
    Press("Dleft");
    engine::SoftwareRenderer renderer;
    engine::UI::PrepareFrame();
    renderer.BeginFrame(story::kStoryWidth, story::kStoryHeight, engine::Color::black());
    engine::UI::DrawCanvases(renderer);
    renderer.EndFrame();
    const std::string path = engine::Paths::MakeTempFolder("backlog") + "/backlog.png";
    ASSERT_TRUE(renderer.SaveFramePng(path));
    // Three light panels on the dark shade, the slider to their right.
    for (int i = 0; i < 3; ++i) {
        engine::Vector2 c = CentreOf(Panel(i));
        // Canvas y counts from the bottom and pixel rows from the top, hence the subtraction from
        // the height.
        EXPECT_GT(renderer.PixelAt(static_cast<int>(c.x) - 500, static_cast<int>(story::kStoryHeight - c.y)).r, 0.8f)
            << i;
    }
    EXPECT_LT(renderer.PixelAt(40, 540).r, 0.2f);
}

}  // namespace

namespace {

// Calls the button's method with skip set by hand. The sound plays at once, but the opening is
// stored by name and runs when the skip is over, which is why skip must be false once the window
// is up.
TEST_F(BackLogTest, WhileSkippingTheButtonOpensTheWindowOnlyWhenTheSkipEnds) {
    Play("One.\n\nTwo.\n\nThree.\n\nFour.\n\nFive.\n");
    ASSERT_TRUE(StepUntilWaiting());
    S::skip = true;
    Window()->Button_BackLogChangeActive();
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(adv->skipend_afterfunction, "BackLogChangeActive()");
    EXPECT_EQ(CountOf("sysse_ok"), 1);
    ASSERT_TRUE(driver.StepUntil([this] { return WindowOpen(); }, 300));
    EXPECT_FALSE(S::skip);
}

// The same coroutine opens and closes, depending on the current state. This controller starts with
// no window object, so opening has to build one and closing has to destroy it, with story input
// held off in between.
TEST_F(BackLogTest, TheOnDemandWindowIsMadeOnOpeningAndReleasedOnClosing) {
    Play("One.\n\nTwo.\n");
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    // A controller without a window in its scene.
    auto* host = engine::GameObject::Create("OnDemand");
    auto* window = host->AddComponent<story::BackLogWindow>();
    // The component was added by hand, so its link to the story controller must be set before the
    // coroutine uses it.
    window->advmanager = adv;
    engine::Coroutine open = window->StartCoroutine(window->BackLogChangeActiveCoroutine());
    // Checked without stepping a frame: the coroutine turns input off before its first wait, so no
    // tap can slip in while the window is built.
    EXPECT_TRUE(adv->inputDisable) << "story input waits while the window is made";
    ASSERT_TRUE(driver.StepUntil([&] { return open.IsDone(); }, 30));
    ASSERT_TRUE(window->IsOpen());
    EXPECT_FALSE(adv->inputDisable);
    EXPECT_EQ(window->backlogui->name, story::backlog_paths::kRoot);
    EXPECT_EQ(window->backlogui->transform()->parent()->gameObject()->name, story::paths::kBackLogHost);
    EXPECT_FALSE(WindowOpen()) << "the scene's own window stays closed";
    // Reads this controller's own panels, since the checks must not look at the window that
    // belongs to the scene.
    auto text = [&](int i) {
        return window->backlogpanel[static_cast<size_t>(i)]
            ->transform()
            ->Find(story::backlog_paths::kMessage)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(text(0), "One.");
    EXPECT_EQ(text(1), "Two.");
    auto* es = engine::EventSystem::current.get();
    EXPECT_EQ(es->currentSelectedGameObject(), window->backlogpanel[1].get()) << "two entries: the second panel";
    engine::Coroutine close = window->StartCoroutine(window->BackLogChangeActiveCoroutine());
    ASSERT_TRUE(driver.StepUntil([&] { return close.IsDone(); }, 30));
    // Both handles must read null after the close; a handle still pointing at the old window would
    // keep the next opening from building a new one.
    EXPECT_EQ(window->backlogui.get(), nullptr);
    EXPECT_EQ(window->backlogslider.get(), nullptr);
    EXPECT_FALSE(adv->inputDisable);
}

}  // namespace

namespace {

// While the story skips, a tap at the centre of the backlog button or the
// menu button is deferred: nothing opens until the next block ends the
// skip, and the backlog button confirms the tap with "sysse_ok".
TEST_F(BackLogTest, WhileSkippingATapOnTheCornerButtonsIsDeferred) {
    struct Case {
        const char* button;
        const char* action;
        int oks;
    };
    for (const Case& c : {Case{story::paths::kBackLogButton, "BackLogChangeActive()", 1},
                          Case{story::paths::kMenuButton, "SystemMenuShow()", 0}}) {
        SCOPED_TRACE(c.button);
        std::string text;
        // Forty blocks leave the skip enough story to run through, so it is still going when the
        // tap comes.
        for (int n = 0; n < 40; ++n) text += "Line " + std::to_string(n) + ".\n\n";
        Play(text);
        ASSERT_TRUE(StepUntilWaiting());
        // Sounds of the setup and of the first button are dropped, so the count belongs to this
        // tap alone.
        audio->sysSE.clear();
        S::forceskip = true;
        S::skip = true;
        driver.Step(4);
        ASSERT_TRUE(S::skip);
        input->Tap(CentreOf(Screen(c.button)));
        // Stops at a deferral or at either window opening, whichever comes first, so a tap that
        // opened something at once fails the checks below instead of running into the timeout.
        ASSERT_TRUE(
            driver.StepUntil([this] { return adv->skipend_afterfuncFlag || WindowOpen() || adv->systemmenuobj; }, 10));
        EXPECT_EQ(adv->skipend_afterfunction, c.action);
        EXPECT_TRUE(adv->skipend_afterfuncFlag);
        EXPECT_EQ(CountOf("sysse_ok"), c.oks);
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(adv->systemmenuobj, nullptr);
        // The next block ends the skip and runs the action.
        ASSERT_TRUE(driver.StepUntil([this] { return WindowOpen() || adv->systemmenuobj; }, 30));
        EXPECT_FALSE(S::skip);
        // The flag is static and outlives this pass, so it is cleared before the next story plays.
        S::forceskip = false;
    }
}

}  // namespace

namespace {

// Panels past the newest entry are not drawn: a short backlog shows no
// empty boxes, and they come back as entries fill them.
TEST_F(BackLogTest, AShortBackLogDrawsOnlyTheBoxesOfItsEntries) {
    Play("First.\n\nSecond.\n\nThird.\n");
    // Reads whether the panel's box is drawn, which is separate from whether its button can be
    // pressed.
    const auto drawn = [this] {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(Panel(i)->GetComponent<engine::Image>()->enabled());
        return out;
    };
    for (int entries = 1; entries <= 3; ++entries) {
        SCOPED_TRACE(entries);
        // The first pass waits for the opening block and each later pass shows one more, so the
        // number of entries matches the loop counter.
        if (entries == 1)
            ASSERT_TRUE(StepUntilWaiting());
        else
            Advance();
        ASSERT_EQ(BackLogEntries::Count(), entries);
        Open();
        std::vector<bool> expected(3, false);
        for (int i = 0; i < entries; ++i) expected[static_cast<size_t>(i)] = true;
        EXPECT_EQ(drawn(), expected);
        EXPECT_EQ(FocusedPanel(), entries - 1);
        // The button toggles, so the window has to be closed here for the next pass to open it.
        TapScreen(story::paths::kBackLogButton);
        ASSERT_FALSE(WindowOpen());
    }
}

}  // namespace
