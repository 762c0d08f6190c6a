// Quick save and load from the keys in auto and skip mode, and the jump to
// the next announced choice with its refusals.
#include "RestoreSupport.h"
#include "game/story/NextChoice.h"

namespace {

// Plays short scripts frame by frame, moves the story by key, dialog or static field, and compares
// text, stage record and backlog with what play showed. Save points and jump announcements sit in
// ADVManager's static fields, and values that steer the start of a story are set before Play. A
// load follows a fixed order: ask for it, answer the dialog, wait for inputDisable, then call
// StepToStop. Blocks count from 0, so in this script the background of block one is still up at
// block two, where the music starts.
const char* kFive =
    "[bg file=one]\n"
    "Block zero.\n"
    "\n"
    "[bg file=two]\n"
    "Block one.\n"
    "\n"
    "[bgm file=late]\n"
    "Block two.\n"
    "\n"
    "Block three.\n"
    "\n"
    "Block four.\n"
    "\n"
    "Block five.\n";

}  // namespace

// The save is taken at block two while auto mode runs, then play goes on to block four, so the
// load has both a position and two later backlog entries to undo.
TEST_F(RestoreTest, QuickSaveInAutoAndLoadLandOnTheSavedBlock) {
    Play(kFive);
    ASSERT_TRUE(StepToStop());
    input->Press("5");
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Block two."; }, 3000));
    ASSERT_TRUE(ADVManager::auto_);
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(2);
    // Answering the save dialog leaves auto mode off, so the two Advance calls below move the
    // story by hand from a known block.
    EXPECT_FALSE(ADVManager::auto_);
    EXPECT_EQ(ADVManager::quick_loadblock, 2);
    EXPECT_EQ(*ADVManager::quickloadscenario, "fixture.txt");
    Advance();
    Advance();
    ASSERT_EQ(Shown(), "Block four.");
    input->Press("T");
    ASSERT_TRUE(AnswerDialog(true));
    // The old block still waits for the player until the load takes hold, and StepToStop would
    // return on it at once. Seeing inputDisable first makes sure that the next stop belongs to the
    // restored story.
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    EXPECT_EQ(Shown(), "Block two.");
    EXPECT_EQ(ADVManager::loadblock, 2);
    // The background was set in block one and not in the saved block, so it is right only if the
    // replay also covers the blocks before the save. The music comes from the saved block's own
    // tag.
    EXPECT_EQ(adv->stageRecord.loadbg, "two");
    EXPECT_EQ(adv->stageRecord.loadbgm.name, "late");
    EXPECT_EQ(stage->rebuilt.loadbg, "two");
    // What was read up to the saved block, that block once.
    const std::vector<std::string> log(ADVManager::backlogText.begin(), ADVManager::backlogText.end());
    // Blocks three and four were read after the save and must be gone. Block two is shown again by
    // the load, yet must not be entered a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"Block zero.", "Block one.", "Block two."}));
    EXPECT_EQ(std::vector<int>(ADVManager::backlogBlock.begin(), ADVManager::backlogBlock.end()),
              (std::vector<int>{0, 1, 2}));
}

// The load asks for the saved block's pictures before the restart's frames
// and the replay pass, as the save found the stage; what the rebuild shows
// is still what the replay records.
TEST_F(RestoreTest, QuickLoadDecodesTheSavedStageAheadOfItsReplay) {
    // These are the names that the script's character tags use, given to the stage before the
    // story starts.
    stage->charaNames = {"ハル", "ミナ"};
    // Each block changes the background, and the CG and cast differ between the save and the load.
    // At block one the stage holds two, cg1 and ハル alone; by block three it holds three, cg2 and
    // nobody, so a request made from the current stage would not pass.
    Play(
        "[bg file=one]\n[ミナ 出左]\nBlock zero.\n\n"
        "[bg file=two]\n[ev file=cg1]\n[ハル 出右]\n[ミナ 消]\nBlock one.\n\n"
        "[bg file=three]\n[ev file=cg2]\n[ハル 消]\nBlock two.\n\n"
        "Block three.\n");
    ASSERT_TRUE(StepToStop());
    Advance();
    ASSERT_EQ(Shown(), "Block one.");
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(2);
    Advance();
    Advance();
    ASSERT_EQ(Shown(), "Block three.");
    // Neither visible play nor the quick save may ask for pictures ahead, so the single request
    // found later must come from the load.
    EXPECT_TRUE(stage->decodedAhead.empty());
    const int rebuilds = stage->rebuilds;
    input->Press("T");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    ASSERT_EQ(Shown(), "Block one.");
    ASSERT_EQ(stage->decodedAhead.size(), 1u);
    // Each entry pairs the requested record with the rebuild count at the time of the request. A
    // count equal to the one taken before the load shows that the request came before the rebuild.
    const auto& [asked, rebuildsBefore] = stage->decodedAhead.front();
    EXPECT_EQ(rebuildsBefore, rebuilds);
    EXPECT_EQ(stage->rebuilds, rebuilds + 1);
    EXPECT_EQ(asked.loadbg, "two");
    EXPECT_EQ(asked.loadcg, "cg1");
    // ミナ entered in block zero and was removed in block one, so only ハル is left to decode.
    EXPECT_EQ(asked.layerlist, (std::vector<std::string>{"ハル"}));
    EXPECT_EQ(stage->rebuilt.loadbg, asked.loadbg);
    EXPECT_EQ(stage->rebuilt.loadcg, asked.loadcg);
    EXPECT_EQ(stage->rebuilt.layerlist, asked.layerlist);
}

// A quick save works out the script's tag lines for the replay while the
// frames pass: the load after it finds every one of them, and gives what a
// load from a cold memo gives.
TEST_F(RestoreTest, QuickSaveWarmsTheReplayMemoForTheLoad) {
    stage->charaNames = {"ハル", "ミナ"};
    Play(
        "[bg file=one]\n[ミナ 出左]\n[bgm file=theme1]\nBlock zero.\n\n"
        "[bg file=two]\n[ev file=cg1]\n[ハル 出右]\n[ミナ 消]\nBlock one.\n\n"
        "[bg file=three]\n[lse file=rain channel=2]\n[ハル 消]\nBlock two.\n\n"
        "[ev file=cg2]\nBlock three.\n");
    ASSERT_TRUE(StepToStop());
    Advance();
    Advance();
    ASSERT_EQ(Shown(), "Block two.");
    // Visible play leaves the memo empty, so whatever it holds after the save was worked out by
    // the save.
    EXPECT_EQ(adv->ReplayMemo().size(), 0u);
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(3);
    // Every distinct tag line of the script.
    EXPECT_EQ(adv->ReplayMemo().size(), 11u);
    Advance();
    ASSERT_EQ(Shown(), "Block three.");
    // Used twice, once with the warm memo and once after clearing it, so that both results come
    // from the same steps.
    auto load = [this] {
        input->Press("T");
        EXPECT_TRUE(AnswerDialog(true));
        EXPECT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
        EXPECT_TRUE(StepToStop());
        EXPECT_EQ(Shown(), "Block two.");
    };
    load();
    // An unchanged size shows that the replay met no tag line that the save had left out.
    EXPECT_EQ(adv->ReplayMemo().size(), 11u);
    const Observed warm = Observe();
    const story::StageRecord warmRebuilt = stage->rebuilt;
    EXPECT_EQ(warmRebuilt.loadbg, "three");
    // Clearing the memo makes the second load work out its tag lines again, which gives the cold
    // result to compare with.
    adv->ReplayMemo().Clear();
    load();
    EXPECT_EQ(Observe(), warm);
    EXPECT_EQ(stage->rebuilt, warmRebuilt);
}

// A choice has no block number of its own: a save made there carries number 1, that of the text
// before it. The load therefore shows that text again and reaches the choice by a tap.
TEST_F(RestoreTest, QuickLoadOfAChoiceKeepsWhatWasReadBeforeItAndNotTheChoiceMadeAfter) {
    Play(
        "One.\n\nTwo.\n\n[seladd text=\"A\" target=*a]\n[seladd text=\"B\" target=*b]\n[select]\n"
        "*a\nAfter A.\n\n*b\nAfter B.\n");
    ASSERT_TRUE(StepToStop());
    Advance();
    ASSERT_EQ(Shown(), "Two.");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 600));
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(2);
    adv->PushSelectButton(0);
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "After A."; }, 600));
    // Three texts have been shown, and the choice made takes the fourth entry. The load has to
    // drop both that entry and the text after it.
    ASSERT_EQ(ADVManager::backlogText.size(), 4u);
    input->Press("T");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    // The block before the choice comes back first, then the choice.
    ASSERT_TRUE(StepToStop());
    EXPECT_FALSE(AtChoice());
    EXPECT_EQ(Shown(), "Two.");
    EXPECT_EQ(ADVManager::loadblock, 1);
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 600));
    EXPECT_EQ(adv->seltextList, (std::vector<std::string>{"A", "B"}));
    const std::vector<std::string> log(ADVManager::backlogText.begin(), ADVManager::backlogText.end());
    // Two entries also show that bringing the block back did not log it twice.
    EXPECT_EQ(log, (std::vector<std::string>{"One.", "Two."}));
}

// Two choices in a row: showing the block before them again would ask the
// first one again, so the load lands on the second.
TEST_F(RestoreTest, QuickLoadOfASecondChoiceInARowLandsOnIt) {
    // Branch *a goes from its label to the second choice with no text between, so both choices
    // share the block number of the text before them. Only the recorded route can tell them apart.
    Play(
        "One.\n\n[bg file=hall]\nTwo.\n\n[seladd text=\"A\" target=*a]\n[seladd text=\"B\" target=*b]\n[select]\n"
        "*a\n[bg file=left]\n[seladd text=\"C\" target=*c]\n[seladd text=\"D\" target=*d]\n[select]\n"
        "*b\nAfter B.\n\n*c\nAfter C.\n\n*d\nAfter D.\n");
    ASSERT_TRUE(StepToStop());
    Advance();
    ASSERT_EQ(Shown(), "Two.");
    input->Tap();
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice(); }, 600));
    adv->PushSelectButton(0);
    // The first choice can still be up just after the button is pushed, so AtChoice alone could be
    // met too early. The text C marks the second one.
    ASSERT_TRUE(driver.StepUntil([this] { return AtChoice() && adv->seltextList.front() == "C"; }, 600));
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(2);
    // Taking D after the save gives the load a later choice to forget, while A, made before the
    // save, must stay in the route.
    adv->PushSelectButton(1);
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "After D."; }, 600));
    input->Press("T");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    ASSERT_TRUE(AtChoice());
    EXPECT_EQ(adv->seltextList, (std::vector<std::string>{"C", "D"}));
    // This background is set only on branch *a, so it shows that the replay took the first choice
    // again.
    EXPECT_EQ(stage->rebuilt.loadbg, "left");
    const std::vector<std::string> log(ADVManager::backlogText.begin(), ADVManager::backlogText.end());
    // The two texts and the first choice remain; the second choice and the text after it are gone.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Two.");
}

// The saved block outlives the story scene: a load from a later story scene
// lands on the saved block with its stage, not on the saved line over the
// stage of the first block.
TEST_F(RestoreTest, QuickLoadFromALaterStorySceneLandsOnTheSavedBlock) {
    Play(kFive);
    ASSERT_TRUE(StepToStop());
    Advance();
    Advance();
    ASSERT_EQ(Shown(), "Block two.");
    input->Press("R");
    ASSERT_TRUE(AnswerDialog(true));
    driver.Step(2);
    // Another story in a new story scene.
    Play("[bg file=elsewhere]\nOther story.\n\nMore.\n", "other.txt");
    ASSERT_TRUE(StepToStop());
    ASSERT_EQ(Shown(), "Other story.");
    input->Press("T");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    // The save names its own script, so the load has to leave other.txt as well as move to another
    // block.
    EXPECT_EQ(ADVManager::scenario, "fixture.txt");
    EXPECT_EQ(Shown(), "Block two.");
    EXPECT_EQ(ADVManager::loadblock, 2);
    EXPECT_EQ(stage->rebuilt.loadbg, "two");
    EXPECT_EQ(adv->stageRecord.loadbgm.name, "late");
}

// The key is pressed while block one is being skipped, but the save belongs to the block where
// play comes to rest. The dialog is answered by hand here, so that the skip flag and block number
// can be read while it is open.
TEST_F(RestoreTest, QuickSaveAskedInSkipSavesTheNextBlockAndLoadsIt) {
    ADVManager::forceskip = true;
    Play(kFive);
    ASSERT_TRUE(StepToStop());
    input->Press("Space");
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Block one."; }, 3000));
    input->Press("R");
    // Deferred: it opens when play next stops for the player.
    ASSERT_TRUE(driver.StepUntil([this] { return dialog->GetShowDialog(); }, 600));
    EXPECT_FALSE(ADVManager::skip);
    // Taken while the dialog is open, this is the number that the save must record and the load
    // must bring back.
    int block = ADVManager::loadblock;
    driver.Step(1);
    dialog->DecideYESNO(true);
    ASSERT_TRUE(StepToStop());
    std::string at = Shown();
    EXPECT_EQ(at, "Block two.");
    EXPECT_EQ(ADVManager::quick_loadblock, block);
    Advance();
    input->Press("Space");
    ASSERT_TRUE(driver.StepUntil([this] { return Shown() == "Block four."; }, 3000));
    input->Press("T");
    // The load is also asked for during skip, so the dialog gets up to 600 frames to open instead
    // of the default 120.
    ASSERT_TRUE(AnswerDialog(true, 600));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    EXPECT_EQ(Shown(), at);
    EXPECT_EQ(ADVManager::loadblock, block);
}

// SetUp resets quickloadscenario, so the key finds no restore point. No dialog may open and the
// shown block must stay.
TEST_F(RestoreTest, QuickLoadWithoutASaveOnlySoundsTheError) {
    Play(kFive);
    ASSERT_TRUE(StepToStop());
    input->Press("T");
    driver.Step(3);
    EXPECT_FALSE(dialog->GetShowDialog());
    ASSERT_FALSE(audio->sysSE.empty());
    EXPECT_EQ(audio->sysSE.back(), "sysse_error");
    EXPECT_EQ(Shown(), "Block zero.");
}

// --- the jump to the next choice -------------------------------------------------------------------------

namespace {

// The first line announces the choice and names two flags. The script reaches met before its
// second block but never reaches greeted, so a test has to set that one itself. Background hall
// and the music belong to the block just before the choice, which shows whether a jump replays
// what it passes over.
const char* kJump =
    "@seljumpregister scenario=fixture.txt label=*choice flag=met,greeted month=3 day=4 times=2\n"
    "[bg file=start]\n"
    "Opening.\n"
    "\n"
    "@seljumpflag var=met\n"
    "Middle.\n"
    "\n"
    "[bg file=hall]\n"
    "[bgm file=theme]\n"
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

}  // namespace

TEST_F(RestoreTest, JumpIsRefusedWithTheErrorSoundUntilEveryFlagIsReached) {
    Play(kJump);
    ASSERT_TRUE(StepToStop());
    struct Case {
        const char* what;
        std::string scenario;
        bool normalPlay;
    };
    for (const Case& c : {Case{"nothing announced", "", true}, Case{"a replay", "fixture.txt", false},
                          Case{"no flag reached", "fixture.txt", true}}) {
        SCOPED_TRACE(c.what);
        // Playing the first line has already announced the jump, so each case overwrites the
        // announcement and the play mode before asking.
        ADVManager::selJumpScenario = c.scenario;
        ADVManager::isNormalPlay = c.normalPlay;
        // Cleared for each case, so that a size of 1 means one error sound for this request and
        // not one left over.
        audio->sysSE.clear();
        adv->SetSkipEndAfterFunction("StartCoroutine(SelectJump())");
        driver.Step(3);
        EXPECT_FALSE(dialog->GetShowDialog());
        ASSERT_EQ(audio->sysSE.size(), 1u);
        EXPECT_EQ(audio->sysSE.back(), "sysse_error");
    }
    ADVManager::isNormalPlay = true;
    // The refusal left input alone: a tap still advances.
    Advance();
    // Reaching this block has also run the line that marks met, which sets up the request below
    // with one flag of two.
    EXPECT_EQ(Shown(), "Middle.");
    // One flag of two reached: still refused.
    ADVManager::selJumpScenario = "fixture.txt";
    audio->sysSE.clear();
    adv->SetSkipEndAfterFunction("StartCoroutine(SelectJump())");
    driver.Step(3);
    EXPECT_FALSE(dialog->GetShowDialog());
    EXPECT_EQ(audio->sysSE, std::vector<std::string>{"sysse_error"});
}

TEST_F(RestoreTest, JumpLandsOnTheChoiceWithItsStageAndLeavesAMarker) {
    Play(kJump);
    ASSERT_TRUE(StepToStop());
    Advance();
    ASSERT_EQ(Shown(), "Middle.");
    // Set by hand because nothing in the script reaches it; met is already marked at this block.
    // With both flags present the dialog opens instead of the error sound.
    ADVManager::AlreadyRead_SelectJump["greeted"] = 1;
    adv->SetSkipEndAfterFunction("StartCoroutine(SelectJump())");
    ASSERT_TRUE(AnswerDialog(true));
    ASSERT_TRUE(driver.StepUntil([this] { return adv->inputDisable; }, 10));
    ASSERT_TRUE(StepToStop());
    EXPECT_TRUE(AtChoice());
    EXPECT_EQ(adv->seltextList, (std::vector<std::string>{"Left", "Right"}));
    // Play stopped at the block before this background appears, so it can only come from the
    // replay of the part jumped over.
    EXPECT_EQ(adv->stageRecord.loadbg, "hall");
    EXPECT_EQ(stage->rebuilt.loadbgm.name, "theme");
    // Month, day and time come from the announcement's month=3, day=4 and times=2, since the
    // script sets no date elsewhere.
    EXPECT_EQ(ADVManager::date_month, 3);
    EXPECT_EQ(ADVManager::date_day, 4);
    EXPECT_EQ(ADVManager::date_time, 2);
    ASSERT_FALSE(ADVManager::backlogText.empty());
    EXPECT_EQ(ADVManager::backlogText.back(), "選択肢スキップ");
    // Text blocks count from 0, so -1 keeps the marker from matching any of them.
    EXPECT_EQ(ADVManager::backlogBlock.back(), -1);
    // The jump uses up its announcement, so the same one cannot be asked for again from here.
    EXPECT_TRUE(ADVManager::selJumpScenario.empty());
}

TEST(ChoiceLabelScan, CountsTextBlocksBeforeTheLabel) {
    struct Case {
        const char* what;
        std::string text, label;
        bool found;
        int line, block;
        std::string labelAfter;
    };
    const Case cases[] = {
        {"worked example", "*start\n\n[bg file=a]\nText.\n\nMore.\n\n*select01\n", "*select01", true, 8, 2, ""},
        {"label without star", "*start\nText.\n\n*sel\n", "sel", false, 0, 0, ""},
        {"indented tag starts a block", "  [bg file=a]\n\n[bg file=b]\n\n*sel\n", "*sel", true, 5, 1, ""},
        {"label with a tail", "One.\n\n*sel|choice\n", "*sel", true, 3, 1, ""},
        {"missing label", "One.\n\nTwo.\n", "*nowhere", false, 0, 0, "*nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scan can change the label it is given, so each case passes a copy. It comes back
        // empty when found and also when it lacks the star, but stays as it was when a starred
        // label is missing.
        std::string label = c.label;
        story::ChoiceLabelScan scan = story::ScanChoiceLabel(c.text, label);
        EXPECT_EQ(scan.found, c.found);
        EXPECT_EQ(scan.line, c.line);
        EXPECT_EQ(scan.block, c.block);
        EXPECT_EQ(label, c.labelAfter);
    }
}

TEST_F(RestoreTest, ReplayFromALabelStartsAtItsBlockOnItsStage) {
    struct Case {
        const char* what;
        std::string label, first;
        std::string bg;
    };
    // The line "*scene2 and more" begins like the wanted label but must not match, or the replay
    // would start at Two. The true label has no background of its own, so two must be carried over
    // from the block before it.
    const std::string script =
        "[bg file=one]\n"
        "One.\n"
        "\n"
        "*scene2 and more\n"
        "[bg file=two]\n"
        "Two.\n"
        "\n"
        "*scene2\n"
        "Three.\n"
        "\n"
        "Four.\n";
    for (const Case& c :
         {Case{"the label line", "*scene2", "Three.", "two"}, Case{"at the top", "[bg file=one]", "One.", "one"}}) {
        SCOPED_TRACE(c.what);
        // Set before Play because the story reads it as it starts. It must be empty afterwards, or
        // the next story would start from it too.
        ADVManager::replayLabel = c.label;
        Play(script);
        ASSERT_TRUE(StepToStop());
        EXPECT_EQ(Shown(), c.first);
        EXPECT_EQ(adv->stageRecord.loadbg, c.bg);
        EXPECT_TRUE(ADVManager::replayLabel.empty());
    }
}

// The development line jump: the lines up to the number are replayed
// silently, the way play goes, and play starts after them.
TEST_F(RestoreTest, LineJumpPlaysOnAfterTheLine) {
    ADVManager::skipToPoint = true;
    ADVManager::skipToPointLine = 6;
    ADVManager::skipToPointLineFlag = true;
    Play(
        "[bg file=one]\n"
        "One.\n"
        "\n"
        "[next target=*late]\n"
        "*late\n"
        "[bg file=two]\n"
        "Two.\n"
        "\n"
        "Three.\n");
    ASSERT_TRUE(StepToStop());
    EXPECT_EQ(Shown(), "Two.");
    EXPECT_EQ(adv->stageRecord.loadbg, "two");
    EXPECT_EQ(ADVManager::loadblock, 1);
    EXPECT_FALSE(ADVManager::skipToPointLineFlag);
    EXPECT_FALSE(ADVManager::skipToPoint);
    // The stage is built once for the whole replay, not once for each background passed on the
    // way.
    EXPECT_EQ(stage->rebuilds, 1);
}
