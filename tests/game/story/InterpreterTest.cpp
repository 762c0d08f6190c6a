#include <map>
#include <string>
#include <vector>

#include "StoryTestSupport.h"

using story::StoryExit;

TEST_F(StoryTest, LineKindsAndSystemCommands) {
    Play(
        "; a comment that never shows\n"
        "# an ignored line\n"
        "*start|opening\n"
        "@scenariotitle label=Rain\n"
        "@replayflag @battleflag label=r1\n"
        "@varadd value=3 trust charaNo=2\n"
        "@varadd value=5 charaNo=1\n"
        "【ミナ】\n"
        "First line.\n"
        "; hidden inside the block\n"
        "   \n"
        "Second line.\n"
        "\n"
        " [bg file=x] is text\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "First line.\n   \nSecond line.");
    EXPECT_EQ(Speaker(), "ミナ");
    EXPECT_EQ(ADVManager::scenarioTitle, "Rain");
    EXPECT_EQ(ADVManager::AlreadyRead_Scenario["r1"], 1);
    EXPECT_EQ(ADVManager::AlreadyRead_Battle["r1"], 1);
    EXPECT_EQ(ADVManager::trustPoint[2], 3);
    EXPECT_EQ(ADVManager::trustPoint[1], 0);
    EXPECT_TRUE(adv->nameplate->activeSelf());
    Advance();
    EXPECT_EQ(Shown(), " [bg file=x] is text");
    EXPECT_EQ(Speaker(), "");
    EXPECT_FALSE(adv->nameplate->activeSelf());
    EXPECT_TRUE(stage->CallsStartingWith("BGFunc").empty());
    Advance();
    EXPECT_TRUE(Ended());
    EXPECT_EQ(StoryExit::returnUIName, "Title1");
}

TEST_F(StoryTest, TagChainRunsEveryMatchingStepInOrder) {
    WriteFile("macro.txt", "[macro name=bg]\n@scenariotitle label=from_macro\n[endmacro]\n");
    Play(
        "[messageoff] [autooff] [enterlock]\n"
        "[bg file=room time=500]\n"
        "[allimage delete]\n"
        "[se file=door]\n"
        "[bgm file=theme]\n"
        "Done.\n");
    ASSERT_TRUE(StepUntilWaiting());
    // The macro step (17) comes before the picture routines (32).
    EXPECT_EQ(ADVManager::scenarioTitle, "from_macro");
    std::vector<std::string> picture;
    for (const auto& c : stage->calls)
        if (c.find("room") != std::string::npos) picture.push_back(c.substr(0, c.find(':')));
    EXPECT_EQ(picture, (std::vector<std::string>{"EVFunc", "EFFunc", "CutInFunc", "BGFunc"}));
    // "[allimage" clears, then still reaches the picture routines.
    EXPECT_EQ(stage->CallsStartingWith("AllImageDelete:[allimage delete]").size(), 1u);
    EXPECT_EQ(stage->CallsStartingWith("EVFunc:[allimage delete]").size(), 1u);
    // Sound lines end the chain: no picture routine sees them.
    EXPECT_TRUE(stage->CallsStartingWith("EVFunc:[se").empty());
    EXPECT_TRUE(stage->CallsStartingWith("EVFunc:[bgm").empty());
    auto& calls = audio->calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PlaySE:door.wav:0"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PlayBGM:theme"), calls.end());
    EXPECT_FALSE(adv->enterbreak);  // the block start clears the lock
}

TEST_F(StoryTest, JumpsDownAndUp) {
    Play(
        "[next target=*down]\n"
        "Skipped.\n"
        "\n"
        "*up\n"
        "After up.\n"
        "\n"
        "[next target=*end]\n"
        "*down|comment after the bar\n"
        "After down.\n"
        "\n"
        "[next target=*up]\n"
        "*end\n"
        "The end.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "After down.");
    EXPECT_EQ(ADVManager::loadline, 10);
    Advance();
    EXPECT_EQ(Shown(), "After up.");
    EXPECT_EQ(ADVManager::loadline, 6);  // read again from the top: the label's line number and the block
    Advance();
    EXPECT_EQ(Shown(), "The end.");
    Advance();
    EXPECT_TRUE(Ended());
}

TEST_F(StoryTest, JumpToMissingLabelLogsLabelAndLine) {
    Play("Before.\n\n[next target=*nowhere]\nNever shown.\n");
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    EXPECT_TRUE(Ended());
    EXPECT_TRUE(engine::Log::Contains("\"*nowhere\""));
    EXPECT_TRUE(engine::Log::Contains("line 3"));
    EXPECT_TRUE(engine::Log::Contains("fixture.txt"));
}

TEST_F(StoryTest, MacrosAndNestedMacros) {
    WriteFile("macro.txt",
              "[macro name=inner]\n"
              "@varadd value=1 trust charaNo=5\n"
              "[endmacro]\n"
              "[macro name=outer]\n"
              "[inner]\n"
              "[inner]\n"
              "Macro text.\n"
              "[endmacro]\n"
              "[macro name=loop]\n"
              "[loop]\n"
              "[endmacro]\n");
    Play("[outer]\n[loop]\nAfter.\n");
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "Macro text.");
    EXPECT_EQ(ADVManager::trustPoint[5], 2);
    Advance();
    EXPECT_EQ(Shown(), "After.");
    EXPECT_TRUE(engine::Log::Contains("macro \"loop\" nests deeper"));
}

TEST_F(StoryTest, TypewriterTimingPerCharacter) {
    ADVManager::messageSpeed = 0.5f;  // 0.1 s per character
    Play("ABCDEFGHIJKLMNOPQRST\n");
    int start = engine::Time::frameCount;
    driver.StepUntil([this] { return Shown().size() == 1; }, 20);
    start = engine::Time::frameCount;
    driver.StepUntil([this] { return Shown().size() == 11; }, 200);
    int frames = engine::Time::frameCount - start;
    EXPECT_NEAR(frames, 60, 10);  // ten characters at six frames each
    // A tap shows the rest at once.
    input->Tap();
    driver.Step(8);
    EXPECT_EQ(Shown(), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(StoryTest, BracketRunTypesInOneStepAndUnclosedBracketShowsRest) {
    ADVManager::messageSpeed = 0.5f;
    Play("a[ruby]b\n\nc[never closed\n");
    driver.StepUntil([this] { return Shown() == "a[ruby]"; }, 40);
    EXPECT_EQ(Shown(), "a[ruby]");
    ASSERT_TRUE(StepUntilWaiting());
    Advance();
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "c[never closed");
}

TEST_F(StoryTest, AutoWaitsForTheVoice) {
    audio->voiceSeconds["v_long.wav"] = 4.0f;  // longer than the auto time (120 frames)
    Play("[ミナ voice=v_long]\nSpoken.\n\nSilent.\n\nEnd.\n");
    ADVManager::auto_ = true;
    ASSERT_TRUE(StepUntilWaiting());
    int shownAt = engine::Time::frameCount;
    driver.StepUntil([this] { return Shown() == "Silent."; }, 600);
    int spoken = engine::Time::frameCount - shownAt;
    EXPECT_GE(spoken, 235);  // the 4 s voice, not the 2 s auto time
    EXPECT_LE(spoken, 250);
    ASSERT_TRUE(StepUntilWaiting());
    shownAt = engine::Time::frameCount;
    driver.StepUntil([this] { return Shown() == "End."; }, 600);
    int silent = engine::Time::frameCount - shownAt;
    EXPECT_GE(silent, 118);
    EXPECT_LE(silent, 135);
}

TEST_F(StoryTest, HoldOneAndAHalfSecondsToSkip) {
    std::string script;
    for (int i = 0; i < 40; ++i) script += "Line " + std::to_string(i) + ".\n\n";
    ADVManager::forceskip = true;  // unread blocks would end the skip again
    Play(script);
    ASSERT_TRUE(StepUntilWaiting());
    input->TouchDown();
    driver.StepSeconds(1.4);
    input->TouchUp();
    driver.Step(1);
    EXPECT_FALSE(ADVManager::skip);
    ASSERT_TRUE(StepUntilWaiting());
    input->TouchDown();
    driver.StepSeconds(1.6);
    input->TouchUp();
    driver.Step(1);
    EXPECT_TRUE(ADVManager::skip);
}

TEST_F(StoryTest, SkipStopsAtUnreadTextAndIndicatorHides) {
    Play("One.\n\nTwo.\n\nThree.\n");
    // Mark the first two blocks as read.
    int id = ADVManager::ScenarioID["fixture"];
    ADVManager::AlreadyRead[std::to_string(id) + "_1"] = 1;
    ASSERT_TRUE(StepUntilWaiting());
    input->Press("Space");
    driver.Step(1);
    EXPECT_TRUE(ADVManager::skip);
    driver.StepUntil([this] { return Shown() == "Three."; }, 300);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FALSE(ADVManager::skip);  // block 2 was never read
    driver.Step(40);
    EXPECT_FLOAT_EQ(adv->autoskipscript->canvasgroup->alpha, 0.0f);
}

namespace {

// After a start block, `read` read blocks of two lines each behind a tag and
// a speaker, then an unread block that ends a skip.
std::string ReadBlocksScript(int read) {
    std::string script = "Start.\n\n";
    for (int i = 0; i < read; ++i)
        script += "@scenariotitle label=T" + std::to_string(i) + "\n[messageon]\n【ハル】\nRead " + std::to_string(i) +
                  ".\nSecond line.\n\n";
    return script + "Unread.\n";
}

// What a run leaves that a later screen reads.
struct PlayRecord {
    std::vector<std::string> backlogText, backlogName;
    std::vector<int> backlogLine, backlogBlock;
    std::map<std::string, int> marks;
    int loadline = 0, loadblock = 0, saveloadline = 0;
    std::string title, shown;
    bool operator==(const PlayRecord&) const = default;
};

}  // namespace

// A skip over read blocks with no waits of their own takes the frames the
// block's steps give (the skip step's one yield and two at the block's end),
// and stops where visible play stops with the same backlog and marks.
TEST_F(StoryTest, ASkipTakesThreeFramesABlockAndEndsAsVisiblePlayDoes) {
    auto record = [this] {
        PlayRecord r;
        r.backlogText = {ADVManager::backlogText.begin(), ADVManager::backlogText.end()};
        r.backlogName = {ADVManager::backlogName.begin(), ADVManager::backlogName.end()};
        r.backlogLine = {ADVManager::backlogLine.begin(), ADVManager::backlogLine.end()};
        r.backlogBlock = {ADVManager::backlogBlock.begin(), ADVManager::backlogBlock.end()};
        r.marks = ADVManager::AlreadyRead;
        r.loadline = ADVManager::loadline;
        r.loadblock = ADVManager::loadblock;
        r.saveloadline = ADVManager::saveloadline;
        r.title = ADVManager::scenarioTitle;
        r.shown = Shown();
        return r;
    };
    auto markRead = [](int read) {
        ADVManager::AlreadyRead.clear();
        for (int b = 1; b <= read; ++b)
            ADVManager::AlreadyRead[std::to_string(ADVManager::ScenarioID["fixture"]) + "_" + std::to_string(b)] = 1;
    };
    // Frames from the skip's key to the unread block waiting.
    auto skipFrames = [&](int read) {
        ADVManager::InitBackLog();
        markRead(read);
        Play(ReadBlocksScript(read));
        EXPECT_TRUE(StepUntilWaiting());
        input->Press("Space");
        const int from = engine::Time::frameCount;
        EXPECT_TRUE(driver.StepUntil([this] { return Shown() == "Unread."; }, 3000));
        EXPECT_TRUE(StepUntilWaiting());
        EXPECT_FALSE(ADVManager::skip);
        return engine::Time::frameCount - from;
    };
    const int ten = skipFrames(10);
    const int twenty = skipFrames(20);
    EXPECT_EQ(twenty - ten, 3 * 10);
    const PlayRecord skipped = record();

    ADVManager::InitBackLog();
    markRead(20);
    Play(ReadBlocksScript(20));
    ASSERT_TRUE(StepUntilWaiting());
    for (int b = 0; b <= 20; ++b) Advance();
    ASSERT_EQ(Shown(), "Unread.");
    const PlayRecord visible = record();
    EXPECT_EQ(skipped.backlogText, visible.backlogText);
    EXPECT_EQ(skipped.backlogLine, visible.backlogLine);
    EXPECT_EQ(skipped.marks, visible.marks);
    EXPECT_TRUE(skipped == visible);
    EXPECT_EQ(visible.backlogText.size(), 22u);
    EXPECT_EQ(visible.title, "T19");
}

TEST_F(StoryTest, ForceSkipRunsThroughUnreadText) {
    ADVManager::forceskip = true;
    Play("One.\n\nTwo.\n\nThree.\n");
    ASSERT_TRUE(StepUntilWaiting());
    input->Press("Space");
    driver.StepUntil([this] { return Ended(); }, 300);
    EXPECT_TRUE(Ended());
}

TEST_F(StoryTest, ActionsAskedForDuringSkipRunWhenItEnds) {
    ADVManager::forceskip = true;
    std::string script = "Start.\n\n";
    for (int i = 0; i < 30; ++i) script += "Read " + std::to_string(i) + ".\n\n";
    Play(script);
    int saves = 0;
    adv->actions["StartCoroutine(QuickSave())"] = [&saves] { ++saves; };
    ASSERT_TRUE(StepUntilWaiting());
    input->Press("Space");
    driver.Step(2);
    ASSERT_TRUE(ADVManager::skip);
    input->Press("R");
    driver.Step(1);
    EXPECT_TRUE(adv->skipend_afterfuncFlag);
    driver.StepUntil([&] { return saves > 0; }, 20);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(ADVManager::skip);
    EXPECT_FALSE(ADVManager::auto_);
    EXPECT_FALSE(adv->skipend_afterfuncFlag);
}

TEST_F(StoryTest, WindowHideAndShowWithB) {
    Play("Hello.\n\nAgain.\n");
    ASSERT_TRUE(StepUntilWaiting());
    driver.Step(20);
    EXPECT_TRUE(story::MessageWindow::show);
    EXPECT_FLOAT_EQ(adv->messagescript->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    ADVManager::auto_ = true;
    input->Press("B");
    driver.Step(20);
    EXPECT_FALSE(ADVManager::auto_);
    EXPECT_FALSE(story::MessageWindow::show);
    EXPECT_FLOAT_EQ(adv->messagescript->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_EQ(Shown(), "Hello.");  // hiding does not advance
    input->Press("Cross");
    driver.Step(20);
    EXPECT_TRUE(story::MessageWindow::show);
}

TEST_F(StoryTest, TapWhileSkippingEndsSkipWithoutAdvancing) {
    Play("One.\n\nTwo.\n");
    ASSERT_TRUE(StepUntilWaiting());
    ADVManager::skip = true;
    adv->caninput = true;
    input->Tap();
    driver.Step(1);
    EXPECT_TRUE(adv->skipend);
    EXPECT_FALSE(ADVManager::enterkey);
}

TEST_F(StoryTest, WaitCountsMillisecondsInFrames) {
    struct Case {
        int ms, frames;
    } cases[] = {{500, 31}, {200, 12}, {800, 49}, {1000, 62}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        std::string script = "[wait time=" + std::to_string(c.ms) + "]\nAfter.\n";
        engine::SceneManager::Reset();
        Play(script, "wait" + std::to_string(c.ms) + ".txt");
        int start = engine::Time::frameCount;
        driver.StepUntil([this] { return !Shown().empty(); }, 200);
        int frames = engine::Time::frameCount - start;
        // The wait, its closing frame and the first typed character.
        EXPECT_NEAR(frames, c.frames + 1, 2) << c.ms;
    }
}

TEST_F(StoryTest, CentredTextFadesInAndOut) {
    Play("[textmode=1]\nIn the middle.\n\n[textmode=0]\nBack in the window.\n");
    driver.Step(15);
    float mid = adv->extraTextCanvasGroup->alpha;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    EXPECT_EQ(adv->extratext->text, "In the middle.");
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_FLOAT_EQ(adv->extraTextCanvasGroup->alpha, 1.0f);
    Advance();
    EXPECT_EQ(Shown(), "Back in the window.");
}

TEST_F(StoryTest, DateCutInEndsOnInputOrAfter305Frames) {
    Play("[datecutin month=12 day=31 times=2]\nNext.\n");
    driver.Step(2);
    EXPECT_TRUE(adv->DateCutIn->activeSelf());
    EXPECT_EQ(ADVManager::date_month, 12);
    auto pics = adv->DateCutIn->GetComponentsInChildren<story::DateCutInPicture>();
    ASSERT_EQ(pics.size(), 4u);
    EXPECT_EQ(pics[0]->shownSprite, "date_month_12");
    EXPECT_EQ(pics[1]->shownSprite, "date_day_3");
    EXPECT_EQ(pics[2]->shownSprite, "date_day_1");
    EXPECT_EQ(pics[3]->shownSprite, "date_time_2");
    driver.Step(310);
    EXPECT_FALSE(adv->DateCutIn->activeSelf());
}

TEST_F(StoryTest, MalformedScriptsPlayOnOrEndWithALoggedError) {
    const std::vector<std::string> scripts = {
        "[bg file=room\nUnclosed tag above.\n",
        "[wait time=abc]\n[font size=huge color=#nothex]\n@varadd value=x trust charaNo=zz\nBad numbers.\n",
        "[nosuchtag a=b]\n[]\n[\n@\n【\nUnknown tags.\n",
        std::string(200000, 'x') + "\n",
        "Bad \xff\xfe bytes \xc3.\n",
        "[next target=]\n[next target=nostar]\n[select]\nAfter.\n",
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        engine::SceneManager::Reset();
        StoryExit::nextScene.clear();
        ADVManager::forceskip = true;
        ADVManager::skip = false;
        Play(scripts[i], "bad" + std::to_string(i) + ".txt");
        ADVManager::skip = true;
        driver.StepUntil([this] { return Ended(); }, 5000);
        EXPECT_TRUE(Ended()) << "script " << i;
    }
    EXPECT_TRUE(engine::Log::Contains("unreadable wait time"));
    EXPECT_TRUE(engine::Log::Contains("bad4.txt is not valid UTF-8"));
    EXPECT_TRUE(engine::Log::Contains("bad3.txt line 1"));
}

TEST_F(StoryTest, MissingScriptLogsAndPlaysNothing) {
    ADVManager::scenario = "nowhere/none.txt";
    ADVManager::ScenarioID["x"] = 0;
    engine::SceneManager::LoadScene("Main");
    driver.Step(5);
    EXPECT_TRUE(engine::Log::Contains("scenario/nowhere/none"));
    EXPECT_FALSE(Ended());
}

TEST_F(StoryTest, AuthoringTextPlaysWhenPreviewing) {
    ADVManager::BoolDic["StoryManager"] = true;
    story::StorySources::authoringText = "From the tool.\n";
    ADVManager::scenario = "tool.txt";
    ADVManager::ScenarioID["tool"] = 0;
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "From the tool.");
}

TEST_F(StoryTest, BacklogKeepsTheNewestEntriesUpToItsLimit) {
    ADVManager::InitBackLog();
    const int blocks = static_cast<int>(ADVManager::kBacklogLimit) + 11;
    std::string script;
    for (int i = 0; i < blocks; ++i) script += "Line " + std::to_string(i) + ".\n\n";
    script += "Stop.\n";
    Play(script);
    int id = ADVManager::ScenarioID["fixture"];
    for (int b = 0; b < blocks; ++b) ADVManager::AlreadyRead[std::to_string(id) + "_" + std::to_string(b)] = 1;
    ASSERT_TRUE(StepUntilWaiting());
    input->Press("Space");
    driver.Step(1);
    ASSERT_TRUE(ADVManager::skip);
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Stop."; }, 20000));
    // Trimmed at the end of every block: the limit plus the block on screen.
    const size_t kept = ADVManager::kBacklogLimit + 1;
    ASSERT_EQ(ADVManager::backlogText.size(), kept);
    EXPECT_EQ(ADVManager::backlogText.front(), "Line 11.");
    EXPECT_EQ(ADVManager::backlogText[1], "Line 12.");
    EXPECT_EQ(ADVManager::backlogText[kept - 2], "Line " + std::to_string(blocks - 1) + ".");
    EXPECT_EQ(ADVManager::backlogText.back(), "Stop.");
    // The parallel lists drop their oldest entries together.
    EXPECT_EQ(ADVManager::backlogName.size(), kept);
    EXPECT_EQ(ADVManager::backlogVoice.size(), kept);
    EXPECT_EQ(ADVManager::backlogScenario.size(), kept);
    EXPECT_EQ(ADVManager::backLogSelectJumpTime.size(), kept);
    EXPECT_EQ(ADVManager::trustPoint_back.size(), kept);
    EXPECT_EQ(ADVManager::date_time_back.size(), kept);
    ASSERT_EQ(ADVManager::backlogBlock.size(), kept);
    ASSERT_EQ(ADVManager::backlogLine.size(), kept);
    EXPECT_EQ(ADVManager::backlogBlock.back() - ADVManager::backlogBlock.front(), static_cast<int>(kept) - 1);
    EXPECT_EQ(ADVManager::backlogLine.front(), 2 * 11);
}

namespace {

// Tells its look-ahead lines apart from the routines it records.
class LookAheadStage : public story::RecordingStage {
public:
    void DecodeAhead(const std::string& line) override { calls.push_back("DecodeAhead:" + line); }
};

}  // namespace

// The first block's tag lines are told to the stage for decoding as soon as
// the script is read: before the cast's pre-load and the first tag's routine.
TEST_F(StoryTest, TheFirstBlocksTagsAreLookedAheadAtBeforeThePreLoad) {
    auto ahead = std::make_shared<LookAheadStage>();
    story::StoryServices::stage = ahead;
    Play("*start\n[bg file=room time=0]\n; a note\n[chara]\nFirst.\n\n[bg file=hall time=0]\nSecond.\n");
    ASSERT_TRUE(StepUntilWaiting());
    const std::vector<std::string>& calls = ahead->calls;
    const auto preload =
        std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("CharaPreLoad:"); });
    ASSERT_NE(preload, calls.end());
    const std::vector<std::string> before(calls.begin(), preload);
    EXPECT_EQ(before, (std::vector<std::string>{"InitFaceInfo:", "InitCharaInfo:", "CacheClear:",
                                                "DecodeAhead:[bg file=room time=0]", "DecodeAhead:[chara]"}));
}
