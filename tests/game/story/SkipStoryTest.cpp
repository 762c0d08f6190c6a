// The story screen's skip button: the rest of the story is not played and
// the hub opens the return scene (or name entry still ahead); a story whose
// choice may not be skipped shows a notice and plays on.
#include "OverlayTestSupport.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"

namespace {

using S = ADVManagerStatics;

class SkipStoryTest : public OverlayTest {
protected:
    // These statics outlive the scene. Left set, they would make the next test's story start as a
    // side story.
    void TearDown() override {
        VELQMainSystem::isSideStoryPlay = false;
        VELQMainSystem::sideStoryStart.reset();
        OverlayTest::TearDown();
    }
    // Starts a side story from a record built here and returns once its first text waits for a
    // tap. The record and the flag are set before the scene loads, and the hub's next scene is
    // emptied so that a later value can only come from the test's own action.
    void PlaySide(const std::string& id, bool withChoice) {
        VELQMainSystem::SideStoryStart sd;
        sd.sideStoryID = id;
        sd.route1ScenarioData = "【ミナト】\nside text\n\nmore side text";
        if (withChoice) {
            sd.choice1Item = "one";
            sd.choice1ScenarioData = "branch one";
        }
        sd.afterChoiceScenarioData = "after";
        VELQMainSystem::sideStoryStart = std::make_shared<VELQMainSystem::SideStoryStart>(sd);
        VELQMainSystem::isSideStoryPlay = true;
        story::StoryExit::nextScene.clear();
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        ASSERT_TRUE(StepUntilWaiting());
    }
};

TEST_F(SkipStoryTest, ASideStoryWithoutChoiceHandsOverToTheReturnSceneAsFinished) {
    PlaySide("side_07", false);
    S::returnScene = "EventRoute";
    // An entry is put in so that the empty backlog checked below proves the skip cleared it.
    S::backlogText.push_back("kept?");
    TapScreen(story::paths::kSkipButton);
    EXPECT_EQ(story::StoryExit::nextScene, "EventRoute");
    EXPECT_TRUE(story::StoryExit::nowloading);
    // The return scene is used up: its name moves to the hub's next scene and the field is left
    // empty.
    EXPECT_EQ(S::returnScene, "");
    EXPECT_EQ(story::StoryExit::returnUIName, "Title1");
    EXPECT_EQ(story::StoryExit::returnShowType, "Show");
    EXPECT_TRUE(S::backlogText.empty());
    // The hub reports the side story played from the record the conversion left.
    ASSERT_TRUE(VELQMainSystem::sideStoryFinish_Post);
    EXPECT_EQ(VELQMainSystem::sideStoryFinish_Post->sideStoryID, "side_07");
}

TEST_F(SkipStoryTest, ASideStoryWithAChoiceShowsTheNoticeAndPlaysOn) {
    ASSERT_TRUE(SystemTextManager::InitSystemText());
    PlaySide("side_08", true);
    TapScreen(story::paths::kSkipButton);
    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), SystemTextManager::GetSystemTextAutoLanguageSelect(
                                SystemTextManager::systemTextJson.etc.skippingIsPossibleAfterTheNextTime));
    // Still empty since PlaySide cleared it, so the tap asked for no scene change, and the first
    // text is still on show.
    EXPECT_EQ(story::StoryExit::nextScene, "");
    EXPECT_EQ(Shown(), "side text");
}

TEST_F(SkipStoryTest, NameEntryAheadIsOpenedAndPlayResumesBehindItsTag) {
    struct Case {
        bool skipNameEdit;
        const char* next;
    };
    for (const Case& c : {Case{false, "ChangeName"}, Case{true, "Story"}}) {
        SCOPED_TRACE(c.next);
        // Both fields are static, so what the first case leaves would otherwise be seen by the
        // second.
        S::advReturn = false;
        S::advReturnLine = 0;
        Play("Prologue.\n\n[bg file=room]\n\n[name_edit]\nAfter the name.\n");
        ASSERT_TRUE(StepUntilWaiting());
        adv->isSkipNameEdit = c.skipNameEdit;
        story::StoryExit::nextScene.clear();
        TapScreen(story::paths::kSkipButton);
        EXPECT_EQ(story::StoryExit::nextScene, c.next);
        EXPECT_EQ(S::advReturn, !c.skipNameEdit);
        if (!c.skipNameEdit) {
            EXPECT_EQ(S::advReturnLine, 6) << "the tag's line, blank lines counted, + 1";
        }
    }
    S::advReturn = false;
}

TEST_F(SkipStoryTest, ASkipPressedBeforeTheStoryBeginsStillStopsAtTheNameEntryAhead) {
    S::advReturn = false;
    S::advReturnLine = 0;
    story::StoryExit::nextScene.clear();
    WriteFile("early.txt", "Prologue.\n\n[name_edit]\nAfter the name.\n");
    ADVManager::scenario = "early.txt";
    engine::SceneManager::LoadScene("Main");
    adv = story::FindStoryController();
    ASSERT_NE(adv, nullptr);
    adv->SkipAPP();  // before the script has been read
    EXPECT_TRUE(story::StoryExit::nextScene.empty()) << "nothing is known of the story yet";
    ASSERT_TRUE(driver.StepUntil([] { return !story::StoryExit::nextScene.empty(); }, 300));
    EXPECT_EQ(story::StoryExit::nextScene, "ChangeName");
    EXPECT_TRUE(S::advReturn);
    EXPECT_EQ(S::advReturnLine, 4);
    S::advReturn = false;
}

TEST_F(SkipStoryTest, StaffRunsGoStraightToTheirTools) {
    for (const char* flag : {"ScriptWork", "StoryManager"}) {
        SCOPED_TRACE(flag);
        auto loads = std::make_shared<RecordingSceneChange>();
        Play("Staff.\n");
        ASSERT_TRUE(StepUntilWaiting());
        // Bound only once the story waits, so that the one load counted below is the tap's. The
        // flag and the direct scene change are put back before the assertion, since a failure
        // there leaves the test at once and would skip any later cleanup.
        SceneChangeService::Bind(loads);
        S::BoolDic[flag] = true;
        TapScreen(story::paths::kSkipButton);
        S::BoolDic.erase(flag);
        SceneChangeService::Bind(std::make_shared<DirectSceneChange>());
        ASSERT_EQ(loads->loads.size(), 1u);
        EXPECT_EQ(loads->loads[0], std::string(flag) == "ScriptWork" ? "ScriptWorkTitle" : "StoryManager");
    }
}

}  // namespace
