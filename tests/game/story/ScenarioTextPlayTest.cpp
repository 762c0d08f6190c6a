// Server story records played through the interpreter: the assembled text
// shows the route, offers the labels as given, follows the pressed branch to
// the merge and ends the story.
#include "StoryTestSupport.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/story/ScenarioTextBuilder.h"

using story::ScenarioTextBuilder;

namespace {

class ScenarioTextPlay : public StoryTest {
protected:
    void PlayMainRecord(const VELQMainSystem::ScenarioStart& sd) {
        VELQMainSystem::scenarioStart = std::make_shared<VELQMainSystem::ScenarioStart>(sd);
        engine::SceneManager::LoadScene("Main");
        adv = story::FindStoryController();
        ASSERT_NE(adv, nullptr);
        driver.Step(1);
    }
    bool StepUntilChoice() {
        return driver.StepUntil([] { return ADVManager::select; }, 3000);
    }
    // Plays a record of three choices with these labels up to its choice.
    bool PlayToChoice(VELQMainSystem::ScenarioStart& sd, std::string a, std::string b, std::string c) {
        sd.choice1Item = std::move(a);
        sd.choice2Item = std::move(b);
        sd.choice3Item = std::move(c);
        PlayMainRecord(sd);
        if (!StepUntilWaiting()) return false;
        input->Tap();
        return StepUntilChoice();
    }
};

VELQMainSystem::ScenarioStart ThreeChoices() {
    VELQMainSystem::ScenarioStart sd;
    sd.scenarioID = "sc_play";
    sd.storyID = "story_01";
    sd.route1ScenarioData = "【ミナト】\nroute text";
    sd.choice1Item = "one";
    sd.choice1ScenarioData = "branch one";
    sd.choice2Item = "two";
    sd.choice2ScenarioData = "branch two";
    sd.choice3Item = "three";
    sd.choice3ScenarioData = "branch three";
    sd.afterChoiceScenarioData = "after text";
    return sd;
}

}  // namespace

TEST_F(ScenarioTextPlay, EachChoiceRunsItsBranchThenTheAfterText) {
    for (int no = 0; no < 3; ++no) {
        SCOPED_TRACE(no);
        PlayMainRecord(ThreeChoices());
        ASSERT_TRUE(StepUntilWaiting());
        EXPECT_EQ("route text", Shown());
        EXPECT_EQ("ミナト", Speaker());
        input->Tap();
        ASSERT_TRUE(StepUntilChoice());
        EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), adv->seltextList);

        adv->PushSelectButton(no);
        ASSERT_TRUE(StepUntilWaiting());
        const char* branches[] = {"branch one", "branch two", "branch three"};
        EXPECT_EQ(branches[no], Shown());
        Advance();
        EXPECT_EQ("after text", Shown());
        Advance();
        EXPECT_TRUE(Ended());
        EXPECT_EQ("sc_play", VELQMainSystem::scenarioFinish_Post->scenarioID);
        EXPECT_EQ(no + 1, VELQMainSystem::scenarioFinish_Post->choice);
        story::StoryExit::nextScene.clear();
    }
}

// Labels that look like script stay button text, and the choice still jumps
// to its own branch.
TEST_F(ScenarioTextPlay, HostileLabelsStayButtonText) {
    auto sd = ThreeChoices();
    ASSERT_TRUE(PlayToChoice(sd, "a] [name_edit] [next target=*gouryu]", "Say \"hi\"\n@varadd value=50 trust charaNo=1",
                             "x trustno=1 trustadd=40 target=*select01_01"));
    ASSERT_EQ(3u, adv->seltextList.size());
    // Each button shows its label as the record gave it.
    EXPECT_EQ(sd.choice1Item, adv->seltextList[0]);
    EXPECT_EQ(sd.choice2Item, adv->seltextList[1]);
    EXPECT_EQ(sd.choice3Item, adv->seltextList[2]);
    EXPECT_EQ((std::vector<std::string>{"*select01_01", "*select01_02", "*select01_03"}), adv->seltargetList);
    EXPECT_TRUE(adv->seltrustTargetList.empty());

    adv->PushSelectButton(2);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ("branch three", Shown());
    EXPECT_EQ(0, ADVManager::trustPoint[1]);
}

// A bracketed label and a two-line label are button text as they stand.
TEST_F(ScenarioTextPlay, BracketsAndLineBreaksReachTheButtons) {
    auto sd = ThreeChoices();
    ASSERT_TRUE(PlayToChoice(sd, "[Yes]", "first line\nsecond line", "[route_select]"));
    engine::GameObject* panel = adv->SelectPanel();
    ASSERT_NE(panel, nullptr);
    const std::string labels[] = {sd.choice1Item, sd.choice2Item, sd.choice3Item};
    for (int i = 0; i < 3; ++i) {
        auto* t = panel->transform()->Find("SelectButton" + std::to_string(i) + "/Text");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(labels[i], t->gameObject()->GetComponent<engine::Text>()->text);
    }
    adv->PushSelectButton(2);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ("branch three", Shown());
    EXPECT_TRUE(story::StoryExit::nextScene.empty()) << "the label sent play nowhere";
}
