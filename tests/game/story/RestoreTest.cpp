// A restore to any block or choice of a story gives what visible play
// showed there: the stage record, music and looping effects, text mode,
// read marks, trust points, the text and the backlog.
#include "RestoreSupport.h"

namespace {

const char* kMacros =
    "[macro name=greet]\n"
    "[se file=chime]\n"
    "[bg file=hall]\n"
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
        ASSERT_EQ(seen.size(), stops);
        story::StoryExit::nextScene.clear();
        for (size_t n = 0; n < seen.size(); ++n) {
            SCOPED_TRACE("stop " + std::to_string(n) + " (block " + std::to_string(points[n].block) + ", line " +
                         std::to_string(points[n].line) + ")");
            ASSERT_TRUE(QuickLoadTo(points[n], seen[n].marks));
            Observed back = Observe();
            EXPECT_TRUE(adv->lastReplay.found);
            EXPECT_EQ(back, seen[n]) << "restored:\n" << back.Describe() << "live:\n" << seen[n].Describe();
            EXPECT_EQ(stage->rebuilt, seen[n].record);
            // Quick load starts the backlog again with the restored block.
            if (!seen[n].choice) {
                ASSERT_EQ(ADVManager::backlogText.size(), 1u);
                EXPECT_EQ(ADVManager::backlogText.back(), points[n].lastBacklogText);
            }
        }
    }
};

TEST_F(RestoreEqualsLive, GeneratedScenarioFirstBranches) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    Check({0, 0}, 11);
}

TEST_F(RestoreEqualsLive, GeneratedScenarioSecondBranches) {
    WriteFile("macro.txt", kMacros);
    stage->charaNames = {"ハル", "ミナ"};
    Play(kBranching);
    Check({1, 1}, 12);
}

TEST_F(RestoreEqualsLive, SampleScenario) {
    story::StoryServices::files = std::make_shared<story::FolderScriptFiles>();
    ADVManager::scenario = "story_demo.txt";
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    Check({}, 9);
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
        EXPECT_EQ(Observe(), seen[n]);
        EXPECT_EQ(ADVManager::backlogText.size(), p.backlog);
    }
}
