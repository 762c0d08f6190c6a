// Choices: the panel built from "[seladd" lines at "[select]", a press that
// records trust, the mark, the backlog and the finish record's choice
// number, and the branch that follows.
#include "StoryTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"

namespace {

// Builds one message, the options and one branch for each. Option i jumps to "*c" + i and, with
// trust on, gives 10 * (i + 1) points to character i + 3: the second option gives 20 to character
// 4. Amount and target differ for each option, so a mixed-up index shows in the result.
std::string ChoiceScript(int count, bool trust) {
    std::string s = "Before the choice.\n\n";
    for (int i = 0; i < count; ++i) {
        s += "[seladd text=\"Option " + std::to_string(i + 1) + "\" target=*c" + std::to_string(i);
        if (trust) s += " trustadd=" + std::to_string(10 * (i + 1)) + " trustno=" + std::to_string(i + 3);
        s += "]\n";
    }
    s += "[select]\n";
    // Each branch ends with a jump to "*end"; without it the first branch would run on into the
    // second.
    for (int i = 0; i < count; ++i)
        s += "*c" + std::to_string(i) + "\nBranch " + std::to_string(i + 1) + ".\n\n[next target=*end]\n";
    s += "*end\nAfter the choice.\n";
    return s;
}

// The choice panels are named by layout number, which is the option count less two: two options
// use "Select0", three "Select1" and four "Select2".
class ChoiceTest : public StoryTest {
protected:
    engine::GameObject* Panel(int k) {
        return engine::GameObject::Find("Canvas_depth1/Select/Select" + std::to_string(k));
    }

    // Screen point of a choice button's centre.
    engine::Vector2 ButtonAt(engine::GameObject* panel, int i) {
        auto* t = panel->transform()->Find("SelectButton" + std::to_string(i));
        EXPECT_NE(t, nullptr);
        engine::Vector2 c[4];
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the
        // button's size.
        t->GetWorldCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }

    // Waits for the flag and the panel together, since a tap needs the buttons to exist.
    bool StepUntilChoice() {
        return driver.StepUntil([] { return ADVManager::select && story::FindStoryController()->SelectPanel(); }, 3000);
    }

    // Takes scripts that begin with the choice as well as those with one message before it. It
    // waits for whichever comes first and advances once if that was a message, so a script with
    // two messages before the choice would not get there.
    void ToChoice(const std::string& script) {
        Play(script);
        if (!ADVManager::select) {
            ASSERT_TRUE(
                driver.StepUntil([this] { return ADVManager::select || adv->messagewait->activeSelf(); }, 2000));
            if (!ADVManager::select) Advance();
        }
        ASSERT_TRUE(StepUntilChoice());
        driver.Step(2);
    }
};

// A press works in two steps. The first turns input off and records sound, trust, mark and
// backlog; the second, a second later, removes the panel, gives input back and records the number.
// The checks between the steps pin down what belongs to which.
TEST_F(ChoiceTest, PressRecordsTrustMarkBacklogAndChoiceNumber) {
    struct Case {
        int count, pressed;
        std::optional<int> choice;
    } cases[] = {{2, 0, 1}, {3, 1, 2}, {3, 2, 3}, {4, 3, std::nullopt}};
    // The number counts from 1, so pressing index 1 of three records 2. The fourth option of four
    // records none.
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + " pressed " + std::to_string(c.pressed));
        // The passes share static state, so the scene, backlog, trust and finish record start
        // afresh each time; leftovers could satisfy a check that should fail.
        engine::SceneManager::Reset();
        ADVManager::InitBackLog();
        ADVManager::trustPoint = {};
        VELQMainSystem::scenarioFinish_Post = std::make_shared<VELQMainSystem::ScenarioFinish_Post>();
        audio->calls.clear();
        // Each pass plays under its own name, such as "choice31.txt" for three options with index
        // 1 pressed. The mark is kept by scenario id, so one left by an earlier pass cannot count
        // for this one.
        Play(ChoiceScript(c.count, true), "choice" + std::to_string(c.count) + std::to_string(c.pressed) + ".txt");
        ASSERT_TRUE(StepUntilWaiting());
        Advance();
        ASSERT_TRUE(StepUntilChoice());
        driver.Step(2);
        int k = c.count - 2;
        engine::GameObject* panel = Panel(k);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(story::MessageWindow::show);  // the window makes way for the choice
        for (int i = 0; i < c.count; ++i) {
            auto* text = panel->transform()->Find("SelectButton" + std::to_string(i) + "/Text");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text, "Option " + std::to_string(i + 1));
            EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->fontSize, 36);
        }
        EXPECT_EQ(ADVManager::saveloadline, 3 - 1);  // the first [seladd is line 3

        input->Tap(ButtonAt(panel, c.pressed));
        driver.Step(3);
        // First step: input off, the sound, trust, mark and backlog at once.
        EXPECT_FALSE(VELQMainSystem::eventSystemObj->activeSelf());
        EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "PlaySysSE:sysse_ok"), audio->calls.end());
        EXPECT_EQ(ADVManager::trustPoint[static_cast<size_t>(c.pressed + 3)], 10 * (c.pressed + 1));
        int id = ADVManager::ScenarioID[story::FileStem(ADVManager::scenario)];
        // The key joins the scenario id and the target label, for example the id followed by
        // "_*c1", so the mark belongs to the option and not to the whole choice.
        EXPECT_EQ(ADVManager::AlreadyRead_Select[std::to_string(id) + "_*c" + std::to_string(c.pressed)], 1);
        ASSERT_FALSE(ADVManager::backlogName.empty());
        EXPECT_EQ(ADVManager::backlogName.back(), "Your choice");
        EXPECT_EQ(ADVManager::backlogLine.back(), 2);
        // The state saved with the entry already contains the gain, so trust must be added before
        // the backlog entry; a rewind to a later point would otherwise lose it.
        EXPECT_EQ(ADVManager::trustPoint_back.back()[static_cast<size_t>(c.pressed + 3)], 10 * (c.pressed + 1));
        std::string expected;
        // The entry lists every option, with an arrow before the chosen one and a full-width space
        // before the others to keep the texts in line. Of three options with index 1 pressed, the
        // second line starts with the arrow.
        for (int i = 0; i < c.count; ++i)
            expected +=
                (i ? "\n" : "") + std::string(i == c.pressed ? "→" : "\u3000") + "Option " + std::to_string(i + 1);
        EXPECT_EQ(ADVManager::backlogText.back(), expected);
        EXPECT_TRUE(ADVManager::select);
        EXPECT_FALSE(VELQMainSystem::scenarioFinish_Post->choice.has_value());

        // Second step one second later: the panel goes, input returns, the number is recorded.
        driver.StepSeconds(1.0);
        driver.Step(2);
        EXPECT_EQ(Panel(k), nullptr);
        EXPECT_FALSE(ADVManager::select);
        EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
        EXPECT_EQ(VELQMainSystem::scenarioFinish_Post->choice, c.choice);
        // The branch shows; the tap that pressed the button does not advance it.
        ASSERT_TRUE(StepUntilWaiting());
        EXPECT_EQ(Shown(), "Branch " + std::to_string(c.pressed + 1) + ".");
        driver.Step(30);
        EXPECT_EQ(Shown(), "Branch " + std::to_string(c.pressed + 1) + ".");
        Advance();
        EXPECT_EQ(Shown(), "After the choice.");
        EXPECT_TRUE(adv->seltextList.empty());
        EXPECT_TRUE(adv->seltrustList.empty());
    }
}

// Both records exist here, so the number could go to either; it must reach the event record and
// leave the other empty. Index 2 records 3.
TEST_F(ChoiceTest, EventStoryChoiceGoesToTheEventRecord) {
    VELQMainSystem::isEventStoryPlay = true;  // no event record: the script is a local file
    VELQMainSystem::scenarioFinish_Post = std::make_shared<VELQMainSystem::ScenarioFinish_Post>();
    VELQMainSystem::eventScenarioEnd_Post = std::make_shared<VELQMainSystem::EventScenarioEnd_Post>();
    ToChoice(ChoiceScript(3, false));
    input->Tap(ButtonAt(Panel(1), 2));
    // Longer than the one-second wait between the two steps of a press, so the number has been
    // recorded by now.
    driver.StepSeconds(1.2);
    EXPECT_EQ(VELQMainSystem::eventScenarioEnd_Post->choice, 3);
    EXPECT_FALSE(VELQMainSystem::scenarioFinish_Post->choice.has_value());
}

TEST_F(ChoiceTest, TrustListsKeepOnlyLinesThatCarryTheKeys) {
    ToChoice(
        "[seladd text=\"a\" target=*a]\n[seladd text=\"b\" target=*b trustadd=7]\n"
        "[seladd text=\"c\" target=*c trustadd=x trustno=4]\n"
        "[select]\n*a\nA.\n\n*b\nB.\n\n*c\nC.\n");
    // A list grows only when its key is on the line, so positions in it do not follow option
    // numbers. "a" adds nothing, "b" adds 7, and "c" adds 0, because "x" is not a number, along
    // with target 4.
    EXPECT_EQ(adv->seltrustList, (std::vector<int>{7, 0}));
    EXPECT_EQ(adv->seltrustTargetList, (std::vector<int>{4}));
    EXPECT_EQ(adv->seltextList, (std::vector<std::string>{"a", "b", "c"}));
    // Option 2 has an index in the amounts but none in the targets: no trust changes.
    input->Tap(ButtonAt(Panel(1), 1));
    driver.StepSeconds(1.2);
    EXPECT_EQ(ADVManager::trustPoint, ADVManagerStatics::TrustArray{});
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "B.");
}

TEST_F(ChoiceTest, FirstTimeChoiceEndsSkipAndATakenOneKeepsIt) {
    std::string script = ChoiceScript(2, false);
    // The new case has to come first: the press itself marks the option as taken, so the other
    // order would leave a mark behind.
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken before" : "new");
        engine::SceneManager::Reset();
        Play(script);
        int id = ADVManager::ScenarioID["fixture"];
        if (taken) ADVManager::AlreadyRead_Select[std::to_string(id) + "_*c1"] = 1;
        ASSERT_TRUE(StepUntilWaiting());
        Advance();
        ASSERT_TRUE(StepUntilChoice());
        // Set after the choice is up, so the steps leading to it run at normal pace and skipend
        // reflects the press alone.
        ADVManager::skip = true;
        adv->skipend = false;
        adv->PushSelectButton(1);
        // Read with no frame in between, because the decision falls inside the press itself.
        EXPECT_EQ(adv->skipend, !taken);
        driver.StepSeconds(1.2);
        ADVManager::skip = false;
    }
}

// One option less two would be -1, so the smallest layout is used and its second button is hidden.
TEST_F(ChoiceTest, OneOptionUsesTheTwoChoiceLayoutWithOneButton) {
    ToChoice("[seladd text=\"only\" target=*x]\n[select]\n*x\nX.\n");
    engine::GameObject* panel = Panel(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->transform()->Find("SelectButton0")->gameObject()->activeSelf());
    EXPECT_FALSE(panel->transform()->Find("SelectButton1")->gameObject()->activeSelf());
    input->Tap(ButtonAt(panel, 0));
    driver.StepSeconds(1.2);
    ASSERT_TRUE(StepUntilWaiting());
    EXPECT_EQ(Shown(), "X.");
}

// The scene changes during the one-second wait, so the step that gives input back does not come.
// The controller's end has to do it, or the next scene would take no input.
TEST_F(ChoiceTest, EndOfSceneDuringAPressGivesInputBack) {
    ToChoice(ChoiceScript(2, false));
    input->Tap(ButtonAt(Panel(0), 0));
    driver.Step(3);
    ASSERT_FALSE(VELQMainSystem::eventSystemObj->activeSelf());
    engine::SceneManager::Register("Elsewhere", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Elsewhere");
    driver.Step(2);
    ASSERT_EQ(story::FindStoryController(), nullptr);
    // The event system object outlives the story scene, so a switched-off state would carry over.
    ASSERT_TRUE(VELQMainSystem::eventSystemObj);
    EXPECT_TRUE(VELQMainSystem::eventSystemObj->activeSelf());
}

// One button hides the choice area and the other brings it back; the choice is still open in
// between.
TEST_F(ChoiceTest, CrossHidesAndShowsTheChoiceArea) {
    ToChoice(ChoiceScript(2, false));
    input->Press("Cross");
    driver.Step(2);
    EXPECT_FALSE(adv->_selectobj->activeSelf());
    input->Press("B");
    driver.Step(2);
    EXPECT_TRUE(adv->_selectobj->activeSelf());
}

}  // namespace
