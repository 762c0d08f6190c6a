// A restore to any block or choice of a story gives what visible play
// showed there: the stage record, music and looping effects, text mode,
// read marks, trust points, the text and the backlog.
#include "RestoreSupport.h"

namespace {

// The macros of the tests, greet putting up `background`.
std::string MacrosWith(const std::string& background) {
    return "[macro name=greet]\n"
           "[se file=chime]\n"
           "[bg file=" +
           background +
           "]\n"
           "[endmacro]\n"
           "[macro name=inner]\n"
           "[ミナ 出 back]\n"
           "[textmode=1]\n"
           "Inside the macro.\n"
           "\n"
           "[textmode=0]\n"
           "[endmacro]\n"
           "[macro name=outer]\n"
           "[inner]\n"
           "[cutin file=c2 layer=2]\n"
           "[endmacro]\n";
}

const std::string kMacros = MacrosWith("hall");
// The same macros with another background in greet.
const std::string kOtherMacros = MacrosWith("courtyard");

// Branches that meet again, macros with a block inside, characters, CG,
// music, looping effects, a camera pan and trust points.
const char* kBranching =
    "@scenariotitle label=Gen\n"
    "*top\n"
    "[bg file=room1]\n"
    "[bgm file=theme1]\n"
    "[ハル 出右]\n"
    "【ハル】\n"
    "First line.\n"
    "\n"
    "[ev file=cg01]\n"
    "[lse file=rain channel=2]\n"
    "Second, with a CG.\n"
    "\n"
    "[greet]\n"
    "[ミナ 出左 front]\n"
    "[ミナ voice=v3]\n"
    "【ミナ】\n"
    "Third.\n"
    "\n"  // The voice's character is the first of the cast named in the line.
    "[ミナ voice=v4][ハル]\n"
    "【ミナ】\n"
    "Fourth.\n"
    "\n"
    // A stop without a channel stops the looping effects too.
    "[lse file=wind channel=3]\n"
    "[se stop channel=1]\n"
    "Fifth.\n"
    "\n"
    "[se stop]\n"
    "Sixth.\n"
    "\n"
    "[seladd text=\"Up\" target=*up]\n"
    "[seladd text=\"Down\" target=*down]\n"
    "[select]\n"
    "*up\n"
    "[ハル 笑顔]\n"
    "[cutin file=c1 layer=1]\n"
    "Up one.\n"
    "\n"
    "[next target=*meet]\n"
    "*down\n"
    "[ミナ 消]\n"
    "[bg file=room2]\n"
    "Down one.\n"
    "\n"
    "Down two.\n"
    "\n"
    "*meet\n"
    "[ev file=cg01 hide]\n"
    "[bgm stop]\n"
    "[lse stop channel=2]\n"
    "[env カメラ移動 xpos=100 ypos=20 time=0]\n"
    "@varadd trust charaNo=1 value=5\n"
    "Meet.\n"
    "\n"
    "[outer]\n"
    "After the macro.\n"
    "\n"
    "[seladd text=\"A\" target=*a]\n"
    "[seladd text=\"B\" target=*b]\n"
    "[select]\n"
    "*a\n"
    "A one.\n"
    "\n"
    "[next target=*end]\n"
    "*b\n"
    "[allimage delete]\n"
    "[bgm file=theme2]\n"
    "B one.\n"
    "\n"
    "*end\n"
    "The end.\n";

}  // namespace

class RestoreEqualsLive : public RestoreTest {
protected:
    void Check(const std::vector<int>& policy, size_t stops) {
        std::vector<Observed> seen;
        std::vector<Point> points;
        PlayThrough(policy, seen, points);
        ASSERT_FALSE(HasFatalFailure());
        if (stops != 0) {
            ASSERT_EQ(seen.size(), stops);
        }
        ASSERT_FALSE(seen.empty());
        story::StoryExit::nextScene.clear();
        for (size_t n = 0; n < seen.size(); ++n) {
            SCOPED_TRACE("stop " + std::to_string(n) + " (block " + std::to_string(points[n].block) + ", line " +
                         std::to_string(points[n].line) + ")");
            // A block of a macro body belongs to the main block before it:
            // a restore there lands on that block.
            size_t at = n;
            for (size_t m = 0; m < n && !seen[n].choice; ++m)
                if (!seen[m].choice && seen[m].block == seen[n].block) {
                    at = m;
                    break;
                }
            // A restore to a choice shows the block before it again, unless a
            // choice was made after that block.
            if (seen[n].choice && !ADVManager::ChoiceMadeAfterBlock(points[n].route, points[n].block))
                for (size_t m = n; m-- > 0;)
                    if (!seen[m].choice && seen[m].block == seen[n].block) {
                        at = m;
                        break;
                    }
            ASSERT_TRUE(QuickLoadTo(points[n], seen[at].marks));
            Observed back = Observe();
            EXPECT_EQ(back, seen[at]) << "restored:\n" << back.Describe() << "live:\n" << seen[at].Describe();
            // A point at the very top plays from the start, with no replay.
            if (points[n].line != 0 || points[n].block != 0) {
                EXPECT_TRUE(adv->lastReplay.found);
                EXPECT_EQ(stage->rebuilt, seen[at].record);
            }
            // Quick load starts the backlog again with the restored block.
            if (!seen[at].choice) {
                ASSERT_EQ(ADVManager::backlogText.size(), 1u);
                EXPECT_EQ(ADVManager::backlogText.back(), points[at].lastBacklogText);
            }
        }
    }
};

TEST_F(RestoreEqualsLive, GeneratedScenarioFirstBranches) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    Check({0, 0}, 14);
}

TEST_F(RestoreEqualsLive, GeneratedScenarioSecondBranches) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    Check({1, 1}, 15);
}

TEST_F(RestoreEqualsLive, SampleScenario) {
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    Check({}, 9);
}

// Every shipped sample scenario, quick loaded at each of its blocks.
TEST_F(RestoreEqualsLive, EverySampleScenario) {
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>();
    for (const char* name : {"town_morning.txt", "wharf_memories.txt", "yearend_lantern_prologue.txt",
                             "yearend_lantern_minato_01.txt", "stage_tour.txt"}) {
        SCOPED_TRACE(name);
        story::StoryExit::nextScene.clear();
        ADVManager::routeChoices.clear();
        ADVManager::scenario = name;
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        Check({}, 0);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A rewind keeps the backlog before the chosen entry: the replay adds the
// entry again, so the backlog is as long as it was in play.
TEST_F(RestoreTest, RewindKeepsTheBacklogLengthOfPlay) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    std::vector<Observed> seen;
    std::vector<Point> points;
    PlayThrough({1, 0}, seen, points);
    ASSERT_FALSE(HasFatalFailure());
    story::StoryExit::nextScene.clear();
    // Latest first: each rewind only cuts the backlog further back.
    for (size_t n = seen.size(); n-- > 0;) {
        if (seen[n].choice) continue;
        SCOPED_TRACE("stop " + std::to_string(n));
        const Point& p = points[n];
        auto keep = [&](auto& list) { list.resize(p.backlog - 1); };
        keep(ADVManager::backlogText), keep(ADVManager::backlogName), keep(ADVManager::backlogVoice);
        keep(ADVManager::backlogLine), keep(ADVManager::backlogBlock), keep(ADVManager::backlogScenario);
        keep(ADVManager::backlogSelectJumpScenario), keep(ADVManager::backlogSelectJumpLabel);
        keep(ADVManager::backLogSelectJumpFlag), keep(ADVManager::backLogSelectJumpMonth);
        keep(ADVManager::backLogSelectJumpDay), keep(ADVManager::backLogSelectJumpTime);
        keep(ADVManager::trustPoint_back), keep(ADVManager::scenarioRoot_back), keep(ADVManager::scenarioTitle_back);
        keep(ADVManager::date_month_back), keep(ADVManager::date_day_back), keep(ADVManager::date_time_back);
        ADVManager::AlreadyRead = seen[n].marks;
        ADVManager::trustPoint = p.trust;
        ADVManager::_loadline = p.line;
        ADVManager::_loadblock = p.block;
        adv->sceneback = true;
        adv->inputDisable = true;
        int rebuilds = stage->rebuilds;
        adv->StartRestart();
        ASSERT_TRUE(driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 300));
        ASSERT_TRUE(StepToStop());
        // A macro body's block lands on the main block it belongs to.
        size_t at = n;
        for (size_t m = 0; m < n; ++m)
            if (!seen[m].choice && seen[m].block == seen[n].block) {
                at = m;
                break;
            }
        Observed expected = seen[at];
        expected.marks = seen[n].marks;
        EXPECT_EQ(Observe(), expected);
        EXPECT_EQ(ADVManager::backlogText.size(), p.backlog);
    }
}

// A block inside a macro body keeps the number of the main script's block
// before it: read marks, restore points and the backlog's rewind points of
// the blocks after it follow the main script, and a rewind to the block
// after the macro lands there.
TEST_F(RestoreTest, BlocksInAMacroBodyKeepTheMainScriptsNumbers) {
    WriteFile("macro.txt", "[macro name=aside]\nIn the macro.\n\n[endmacro]\n");
    Play("First.\n\n[aside]\nSecond.\n\nThird.\n");
    std::vector<Observed> seen;
    std::vector<Point> points;
    PlayThrough({}, seen, points);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].text, "In the macro.");
    std::vector<int> blocks;
    for (const Observed& o : seen) blocks.push_back(o.block);
    EXPECT_EQ(blocks, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(seen.back().marks.size(), 3u);

    // The rewind point of the block after the macro, as its backlog entry keeps it.
    story::StoryExit::nextScene.clear();
    const int line = points[2].line, block = points[2].block;
    ADVManager::_loadline = line;
    ADVManager::_loadblock = block;
    adv->sceneback = true;
    adv->inputDisable = true;
    const int rebuilds = stage->rebuilds;
    adv->StartRestart();
    ASSERT_TRUE(driver.StepUntil([&] { return stage->rebuilds > rebuilds; }, 300));
    ASSERT_TRUE(StepToStop());
    EXPECT_EQ(Shown(), "Second.");
    EXPECT_EQ(ADVManager::loadblock, 1);

    // A quick save in the macro's block lands on the main block it belongs to.
    ASSERT_TRUE(QuickLoadTo(points[1], seen[1].marks));
    EXPECT_EQ(Shown(), "First.");
    ASSERT_TRUE(QuickLoadTo(points[3], seen[3].marks));
    EXPECT_EQ(Shown(), "Third.");
    EXPECT_EQ(ADVManager::loadblock, 2);
}

// The replay keeps what it worked out of the script's tag lines from one
// restore to the next, and leaves what hangs on the time to the time: with
// the macro file changed in between, a restore from the warm memo gives
// what one from a cold memo gives.
TEST_F(RestoreTest, AWarmMemoRestoresAsAColdOne) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    std::vector<Observed> seen;
    std::vector<Point> points;
    PlayThrough({0, 0}, seen, points);
    ASSERT_FALSE(HasFatalFailure());
    story::StoryExit::nextScene.clear();
    const Point& last = points.back();
    struct Case {
        const std::string& macros;
        const char* background;  // greet's, kept to the last block
    };
    for (const Case& c : {Case{kMacros, "hall"}, Case{kOtherMacros, "courtyard"}}) {
        SCOPED_TRACE(c.background);
        WriteFile("macro.txt", c.macros);
        ASSERT_TRUE(QuickLoadTo(last, seen.back().marks));
        const Observed warm = Observe();
        const story::StageRecord warmRebuilt = stage->rebuilt;
        EXPECT_GT(adv->ReplayMemo().size(), 0u);
        EXPECT_EQ(warm.record.loadbg, c.background);
        adv->ReplayMemo().Clear();
        ASSERT_TRUE(QuickLoadTo(last, seen.back().marks));
        EXPECT_EQ(Observe(), warm);
        EXPECT_EQ(stage->rebuilt, warmRebuilt);
    }
}
