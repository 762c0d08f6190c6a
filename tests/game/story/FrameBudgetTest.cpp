// Scripts that loop on themselves: every frame still ends, play goes on in
// the next frame and the loop is logged as a script error with its place.
#include <algorithm>

#include "StoryTestSupport.h"

namespace {

// Every error line of the test (the log's own ring keeps only the newest).
struct ErrorLines {
    std::vector<std::string> lines;
    ErrorLines() {
        engine::Log::SetSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLines() { engine::Log::SetSink(nullptr); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace

TEST_F(StoryTest, NextFileLeadingBackToItselfLoadsAFewScriptsPerFrame) {
    ErrorLines errors;
    Play("@varadd value=1 trust charaNo=4\n[next file=fixture.txt]\n");
    int before = ADVManager::trustPoint[4];
    EXPECT_GE(before, 1);
    EXPECT_LE(before, ADVManager::kMaxLoadsPerFrame + 1);
    driver.Step(10);
    // Each frame starts a bounded number of loads, and play keeps going.
    int after = ADVManager::trustPoint[4];
    EXPECT_GT(after, before + 5);
    EXPECT_LE(after, before + 10 * (ADVManager::kMaxLoadsPerFrame + 1));
    EXPECT_EQ(errors.Count("script error: fixture.txt line 2: more than 4 scripts started by [next]"), 1);
    // One line for the whole run of throttled frames, not one per frame.
    EXPECT_EQ(errors.Count("scripts started by [next]"), 1);
}

TEST_F(StoryTest, JumpLoopWithoutAWaitGoesOnFrameByFrame) {
    Play("*top\n@varadd value=1 trust charaNo=5\n[next target=*top]\n; never reached\n");
    int first = ADVManager::trustPoint[5];
    EXPECT_GE(first, 1);
    EXPECT_LE(first, ADVManager::kMaxRestartsPerFrame + 1);
    driver.Step(20);
    int later = ADVManager::trustPoint[5];
    EXPECT_GT(later, first + 19);
    EXPECT_LE(later, first + 20 * (ADVManager::kMaxRestartsPerFrame + 1));
    EXPECT_TRUE(engine::Log::Contains("script error: fixture.txt line 4: more than 16 label searches from the top"));
    EXPECT_FALSE(Ended());
}

TEST_F(StoryTest, MacroCallingItselfTwiceEndsAfterABoundedNumberOfRuns) {
    ErrorLines errors;
    WriteFile("macro.txt", "[macro name=twice]\n@varadd value=1 trust charaNo=6\n[twice]\n[twice]\n[endmacro]\n");
    Play("[twice]\nAfter the macros.\n");
    EXPECT_LE(ADVManager::trustPoint[6], ADVManager::kMaxMacroRunsPerFrame + 1);
    ASSERT_TRUE(StepUntilWaiting(200));
    EXPECT_EQ(Shown(), "After the macros.");
    EXPECT_EQ(ADVManager::trustPoint[6], ADVManager::kMaxMacroRunsPerLine);
    EXPECT_EQ(adv->macroDepth, 0);
    EXPECT_GE(errors.Count("more than 256 macro runs in one frame"), 1);
    EXPECT_EQ(errors.Count("script error: fixture.txt line 1: one line set off more than 4096 macro runs"), 1);
    // The next tag line has its own allowance.
    Advance();
}

TEST_F(StoryTest, ManyChoicesPutUpWhatFitsOnTheScreenAndThePressGoesOn) {
    // Each button is found once, not by a name search per button, and only
    // the buttons that fit are built: a frame's work stays bounded.
    constexpr int kChoices = 3000;
    const int shown = story::ChoicePanelCapacity();
    ASSERT_EQ(shown, 7);  // 120 high with 40 between, on a screen 1080 high
    std::string script;
    for (int i = 0; i < kChoices; ++i)
        script += "[seladd text=\"Way " + std::to_string(i) + "\" target=*w" + std::to_string(i) + "]\n";
    script += "[select]\n*w0\nFirst way.\n\n*w" + std::to_string(shown - 1) + "\nLast way shown.\n";
    Play(script);
    ASSERT_TRUE(driver.StepUntil([this] { return adv->SelectPanel() != nullptr; }, 10));
    engine::RectTransform* panel = adv->SelectPanel()->transform();
    EXPECT_EQ(panel->childCount(), shown);
    EXPECT_EQ(panel->Find("SelectButton" + std::to_string(shown)), nullptr);
    auto* last = panel->Find("SelectButton" + std::to_string(shown - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Find("Text")->gameObject()->GetComponent<engine::Text>()->text, "Way " + std::to_string(shown - 1));
    adv->PushSelectButton(shown - 1);
    ASSERT_TRUE(StepUntilWaiting(400));
    EXPECT_EQ(Shown(), "Last way shown.");
    EXPECT_EQ(adv->SelectPanel(), nullptr);
    // The backlog lists the options the player saw.
    const auto entry = std::find(ADVManager::backlogName.begin(), ADVManager::backlogName.end(), "Your choice");
    ASSERT_NE(entry, ADVManager::backlogName.end());
    const std::string& listed = ADVManager::backlogText[static_cast<size_t>(entry - ADVManager::backlogName.begin())];
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), shown - 1);
}

TEST_F(StoryTest, AChoiceOfThousandsOfOptionsIsReadOverFramesWithInputHeld) {
    // Two and a half frames' share of lines: the choice is up in the third
    // frame, complete, with story input held until it waits for the player.
    const int options = ADVManager::kMaxLinesPerFrame * 5 / 2;
    std::string script = "Pick one.\n\n";
    for (int i = 0; i < options; ++i) script += "[seladd text=\"Way " + std::to_string(i) + "\" target=*after]\n";
    script += "[select]\n*after\nDone.\n";
    Play(script);
    ASSERT_TRUE(StepUntilWaiting());
    input->Tap();
    // The first frame that reads the options reads its share and holds input.
    ASSERT_TRUE(driver.StepUntil([this] { return !adv->seltargetList.empty(); }, 10));
    EXPECT_EQ(adv->seltargetList.size(), static_cast<size_t>(ADVManager::kMaxLinesPerFrame));
    int frames = 1;
    bool held = true;
    while (!ADVManager::select && frames < 20) {
        held = held && adv->inputDisable;
        driver.Step(1);
        ++frames;
    }
    ASSERT_TRUE(ADVManager::select);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(held);
    EXPECT_EQ(adv->seltargetList.size(), static_cast<size_t>(options));
    // The choice waits for the player: input is back.
    driver.Step(1);
    EXPECT_FALSE(adv->inputDisable);
    adv->PushSelectButton(options - 1);
    ASSERT_TRUE(StepUntilWaiting(400));
    EXPECT_EQ(Shown(), "Done.");
}

TEST_F(StoryTest, TheLinesBeforeAReturnPointArePassedInOneFrame) {
    // Lines only counted towards a return point take no share of a frame.
    std::string script;
    for (int i = 0; i < ADVManager::kMaxLinesPerFrame * 3; ++i) script += "; before\n";
    script += "Back again.\n";
    ADVManager::advReturn = true;
    ADVManager::advReturnLine = ADVManager::kMaxLinesPerFrame * 3 + 1;
    Play(script);
    EXPECT_FALSE(ADVManager::advReturn);
    ASSERT_TRUE(StepUntilWaiting(60));
    EXPECT_EQ(Shown(), "Back again.");
}
