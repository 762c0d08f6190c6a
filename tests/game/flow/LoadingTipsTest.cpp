// The loading screens' tips: a random other tip on show, and the previous
// and next controls by tap and by pad, wrapping at both ends.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/core/widgets/Tips.h"
#include "game/flow/LoadingScreen.h"
#include "tests/game/flow/FlowTestSupport.h"

namespace {

using flow_test::Driver;

constexpr const char* kScene = "TipsScreen";
// The first part must match the canvas name given to BuildLoadingScreen() in SetUp, or none of the
// lookups find anything.
constexpr const char* kTips = "TipsCanvas/Tips";

class LoadingTipsTest : public flow_test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::SceneManager::Register(kScene, [](engine::Scene& s) { flow::BuildLoadingScreen(s, "TipsCanvas", ""); });
        ASSERT_NE(engine::SceneManager::LoadScene(kScene), nullptr);
        // The frames let the tips script start, which picks the opening tip.
        Driver().Step(2);
    }
    // The one tip on show, -1 when none or several are.
    static int Shown() {
        // on is -1 for none, an index for one and 99 for several. With tips 0 and 1 both on it
        // goes from -1 to 0 to 99, and the caller gets -1.
        int on = -1;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* tip = engine::HeadlessDriver::Find(std::string(kTips) + "/Tip" + std::to_string(i));
            if (tip && tip->activeInHierarchy()) on = on == -1 ? i : 99;
        }
        return on == 99 ? -1 : on;
    }
    static TipsScript* Pager() { return engine::HeadlessDriver::Get<TipsScript>(kTips); }
};

TEST_F(LoadingTipsTest, ARandomOtherTipShowsWhenTheScreenOpens) {
    const int shown = Shown();
    EXPECT_TRUE(shown == 1 || shown == 2) << "never the first tip the screen was built with, got " << shown;
    ASSERT_NE(Pager(), nullptr);
    // prevNo is the index of the tip now on show, in spite of its name.
    EXPECT_EQ(Pager()->prevNo, shown);
    EXPECT_TRUE(Driver().SaveFrame(std::string(VELQ_BINARY_DIR) + "/screens-frames/loading_tips.png"));
}

TEST_F(LoadingTipsTest, TheControlsPageThroughTheTipsAndWrap) {
    Pager()->ChangeTipsDec();
    Pager()->ChangeTipsDec();
    ASSERT_EQ(Shown(), Pager()->prevNo);
    // The opening tip is random, so the walk is checked against whatever is on show here.
    const int start = Shown();
    struct Step {
        const char* control;
        int delta;
    };
    // Three steps forward come back to the start and so cross the end of the list wherever they
    // began.
    const Step steps[] = {{"NextTip", 1}, {"NextTip", 1}, {"NextTip", 1}, {"PrevTip", -1}, {"PrevTip", -1}};
    int expected = start;
    for (const Step& s : steps) {
        ASSERT_TRUE(Driver().Tap(std::string(kTips) + "/" + s.control)) << s.control;
        // Adding 3 keeps the number from going negative before the remainder: from tip 0 a step
        // back gives (0 - 1 + 3) % 3 = 2.
        expected = (expected + s.delta + 3) % 3;
        EXPECT_EQ(Shown(), expected) << s.control;
    }
}

TEST_F(LoadingTipsTest, APadPlayerStartsOnNextAndReachesPrevious) {
    engine::EventSystem* events = engine::EventSystem::current.get();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "NextTip");
    const int before = Shown();
    // Circle presses the selected control, so no tap is needed to turn the page.
    Driver().PressButton("Circle");
    EXPECT_EQ(Shown(), (before + 1) % 3);
    // The arrow only moves the selection to the other control. Return then presses it and undoes
    // the step made by Circle.
    Driver().PressKey(engine::KeyCode::LeftArrow);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name, "PrevTip");
    Driver().PressKey(engine::KeyCode::Return);
    EXPECT_EQ(Shown(), before);
}

// The rules themselves, on three bare tips.
TEST(TipsScriptRules, RandomShowNeverRepeatsAndTheStepsWrap) {
    engine::GameObject* holder = engine::GameObject::Create("Tips");
    std::vector<engine::GameObject*> tips;
    for (int i = 0; i < 3; ++i) tips.push_back(engine::GameObject::Create("Tip" + std::to_string(i)));
    // The last tip starts hidden, so the first step back has to switch it on.
    tips[2]->SetActive(false);
    auto* pager = holder->AddComponent<TipsScript>();
    for (auto* t : tips) pager->TipsList.push_back(t);
    pager->ChangeTipsDec();  // from the first: the last
    EXPECT_EQ(pager->prevNo, 2);
    EXPECT_TRUE(tips[2]->activeSelf());
    EXPECT_FALSE(tips[0]->activeSelf());
    pager->ChangeTipsAdd();  // from the last: the first
    EXPECT_EQ(pager->prevNo, 0);
    // A random choice can differ from the last one by luck, so it is repeated often. Each time
    // exactly one tip must be on.
    for (int n = 0; n < 50; ++n) {
        const int before = pager->prevNo;
        pager->RandomShow();
        EXPECT_NE(pager->prevNo, before);
        int on = 0;
        for (auto* t : tips) on += t->activeSelf();
        EXPECT_EQ(on, 1);
    }
}

}  // namespace
