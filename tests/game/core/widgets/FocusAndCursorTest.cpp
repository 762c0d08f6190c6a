// Pad navigation: the focus keeper and the cursor list with its repeat
// interval, wrap-around, labels and explanation picture.
#include <gtest/gtest.h>

#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "game/core/Config.h"
#include "game/core/widgets/FocusAndCursor.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;
using engine::InputDriver;

engine::SpritePtr Picture(int w) {
    return engine::Sprite::Create(std::make_shared<engine::Texture>(w, 8, engine::Color::white()));
}

class CursorTest : public FrameworkTest {
protected:
    // A list of `count` entries, each with a mark and an on and off label.
    ChangeCur* List(int count, int firstfocus = 0, bool labels = true) {
        GameObject* root = Make("Menu");
        // The menu is off while it is built, so ChangeCur is enabled with firstfocus and all its
        // entries in place.
        root->SetActive(false);
        auto* cur = root->AddComponent<ChangeCur>();
        cur->firstfocus = firstfocus;
        for (int i = 0; i < count; ++i) {
            GameObject* entry = Make("Entry" + std::to_string(i), root);
            cur->_curobject.emplace_back(Make("Mark", entry));
            if (!labels) continue;
            cur->_onText.emplace_back(Make("On", entry));
            cur->_offText.emplace_back(Make("Off", entry));
        }
        root->SetActive(true);
        return cur;
    }
    static std::vector<bool> Marks(const ChangeCur* cur) {
        std::vector<bool> shown;
        for (const auto& m : cur->_curobject) shown.push_back(m->activeSelf());
        return shown;
    }
    // A tap takes two frames, one held and one released, and both count towards the repeat
    // interval.
    static void Tap(const char* button) {
        InputDriver::PressButton(button);
        Step();
        InputDriver::ReleaseButton(button);
        Step();
    }
};

TEST_F(CursorTest, TheListOpensOnItsFirstFocusWithOnlyThatMarkShown) {
    ChangeCur* cur = List(4, 2);
    EXPECT_EQ(cur->GetFocus(), 2);
    EXPECT_EQ(Marks(cur), (std::vector<bool>{false, false, true, false}));
}

// A wait of kRepeatFrames precedes each tap, since a new list and a list that has just moved both
// ignore input until the interval is over. Up takes 0 to 3 and down takes 3 back to 0. The first
// move is recorded as exactly one sound.
TEST_F(CursorTest, UpFromTheFirstEntryWrapsToTheLastAndDownFromTheLastToTheFirst) {
    ChangeCur* cur = List(4);
    Step(ChangeCur::kRepeatFrames);
    Tap("Dup");
    EXPECT_EQ(cur->GetFocus(), 3);
    EXPECT_EQ(Marks(cur), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(sound->sysSE, std::vector<std::string>{"sysse_select"});
    Step(ChangeCur::kRepeatFrames);
    Tap("Ddown");
    EXPECT_EQ(cur->GetFocus(), 0);
    EXPECT_EQ(Marks(cur), (std::vector<bool>{true, false, false, false}));
}

// The first move comes in frame 1 because the interval ran out beforehand. Each move restarts it,
// giving 1, 11, 21 and 31. These four moves end on entry 4, and with eight entries no wrap can
// blur the count.
TEST_F(CursorTest, AHeldDirectionMovesAtOnceThenEveryTenFrames) {
    ChangeCur* cur = List(8);
    Step(20);  // the interval has long passed
    InputDriver::PressButton("Ddown");
    std::vector<int> movedAt;
    int last = cur->GetFocus();
    for (int frame = 1; frame <= 35; ++frame) {
        Step();
        if (cur->GetFocus() != last) movedAt.push_back(frame);
        last = cur->GetFocus();
    }
    EXPECT_EQ(movedAt, (std::vector<int>{1, 11, 21, 31}));
    EXPECT_EQ(cur->GetFocus(), 4);
}

// Enabling starts the interval anew, so a button held from the start is ignored for kRepeatFrames
// frames and moves the cursor in the next one.
TEST_F(CursorTest, RightAfterEnablingTheListWaitsTheWholeInterval) {
    ChangeCur* cur = List(4);
    InputDriver::PressButton("Ddown");
    Step(ChangeCur::kRepeatFrames);
    EXPECT_EQ(cur->GetFocus(), 0);
    Step();
    EXPECT_EQ(cur->GetFocus(), 1);
}

// A half push acts in one frame only: it is lost when that frame falls inside the interval, and
// holding the stick there doesn't repeat it. The stick goes back to 0 so that the second push
// counts as a new one, and that push moves the cursor once.
TEST_F(CursorTest, AHalfPushedStickMovesOnlyInTheFrameItsAxisGoesDown) {
    ChangeCur* cur = List(4);
    InputDriver::SetAxis("Vertical", -0.5f);  // goes down while the interval runs
    Step(30);
    EXPECT_EQ(cur->GetFocus(), 0);
    InputDriver::SetAxis("Vertical", 0);
    Step(ChangeCur::kRepeatFrames + 1);
    InputDriver::SetAxis("Vertical", -0.5f);
    Step();
    EXPECT_EQ(cur->GetFocus(), 1);
    Step(30);
    EXPECT_EQ(cur->GetFocus(), 1);
}

TEST_F(CursorTest, AHeldDirectionButtonOverridesTheStick) {
    ChangeCur* cur = List(4);
    Step(ChangeCur::kRepeatFrames);
    InputDriver::SetAxis("Vertical", -1.0f);  // down
    InputDriver::PressButton("Dup");
    Step();
    EXPECT_EQ(cur->GetFocus(), 3);
}

// The tap restarts the interval in its first frame, and its second frame already counts. After
// kRepeatFrames - 2 more, nine of the ten frames have passed and nothing has moved. The next frame
// completes the interval and the held button acts.
TEST_F(CursorTest, HorizontalInputMovesNothingButRestartsTheInterval) {
    ChangeCur* cur = List(4);
    Step(ChangeCur::kRepeatFrames);
    Tap("Dright");
    EXPECT_EQ(cur->GetFocus(), 0);
    InputDriver::PressButton("Ddown");
    Step(ChangeCur::kRepeatFrames - 2);
    EXPECT_EQ(cur->GetFocus(), 0);
    Step();
    EXPECT_EQ(cur->GetFocus(), 1);
}

// The pause blocks the move but not the count: time reaches 30 with the button held. The interval
// is long over when the pause ends, so the cursor moves in the very next frame.
TEST_F(CursorTest, WhileTheSettingsArePausedTheCursorStaysButTheTimerCounts) {
    ChangeCur* cur = List(4);
    Config::upDateStop = true;
    InputDriver::PressButton("Ddown");
    Step(30);
    EXPECT_EQ(cur->GetFocus(), 0);
    EXPECT_EQ(cur->time, 30);
    Config::upDateStop = false;
    Step();
    EXPECT_EQ(cur->GetFocus(), 1);
}

// A move switches the labels of two entries: the old one shows Off, the new one On. The picture
// takes the sprite at the index of the focus, and its object takes that sprite's width, here 20
// for entry 1.
TEST_F(CursorTest, TheLabelsAndTheExplanationPictureFollowTheCursor) {
    ChangeCur* cur = List(3);
    GameObject* pictureObject = Make("Explanation");
    auto* picture = pictureObject->AddComponent<engine::Image>();
    cur->setumei_mage = picture;
    cur->setumei_image_sprites = {Picture(10), Picture(20), Picture(30)};
    Step(ChangeCur::kRepeatFrames);
    Tap("Ddown");
    EXPECT_FALSE(cur->_onText[0]->activeSelf());
    EXPECT_TRUE(cur->_offText[0]->activeSelf());
    EXPECT_TRUE(cur->_onText[1]->activeSelf());
    EXPECT_FALSE(cur->_offText[1]->activeSelf());
    EXPECT_EQ(picture->sprite, cur->setumei_image_sprites[1]);
    EXPECT_FLOAT_EQ(pictureObject->transform()->sizeDelta.x, 20);
}

// firstfocus counts only for the first opening: after the move from 2 to 3, switching the list off
// and on leaves it on 3.
TEST_F(CursorTest, ADisabledListKeepsItsFocusAndASecondListCanTakeItOver) {
    ChangeCur* cur = List(4, 2);
    Step(ChangeCur::kRepeatFrames);
    Tap("Ddown");
    ASSERT_EQ(cur->GetFocus(), 3);
    cur->gameObject()->SetActive(false);
    cur->gameObject()->SetActive(true);
    EXPECT_EQ(cur->GetFocus(), 3);
    EXPECT_EQ(Marks(cur), (std::vector<bool>{false, false, false, true}));

    GameObject* second = Make("Second");
    second->SetActive(false);
    auto* other = second->AddComponent<ChangeCur>();
    for (int i = 0; i < 4; ++i) other->_curobject.emplace_back(Make("Mark", second));
    // Both fields are set before the list is switched on, since it takes over the focus of cur
    // while being enabled; no frame runs before the check.
    other->inheritance = true;
    other->inheritanceChangeCur = cur;
    second->SetActive(true);
    EXPECT_EQ(other->GetFocus(), 3);
}

// --- focus keeper ----------------------------------------------------------------------------------

class FocusTest : public FrameworkTest {
protected:
    engine::Button* Button(const std::string& name) { return Make(name)->AddComponent<engine::Button>(); }
};

TEST_F(FocusTest, TheStartButtonIsSelectedAndTakenBackWhenTheFocusIsLost) {
    engine::Button* start = Button("Start");
    GameObject* keeperObject = Make("Keeper");
    keeperObject->SetActive(false);
    auto* keeper = keeperObject->AddComponent<SetFocusButton>();
    keeper->startfocus = start;
    keeperObject->SetActive(true);
    Step();
    EXPECT_EQ(Selected(), start->gameObject());
    events->SetSelectedGameObject(nullptr);
    Step();
    EXPECT_EQ(Selected(), start->gameObject());
}

// Told of Last, the keeper selects it on coming back, although startfocus is still Start and Start
// was selected while the keeper was off.
TEST_F(FocusTest, AScreenThatComesBackSelectsTheButtonItWasLastToldOf) {
    engine::Button* start = Button("Start");
    engine::Button* last = Button("Last");
    GameObject* keeperObject = Make("Keeper");
    keeperObject->SetActive(false);
    auto* keeper = keeperObject->AddComponent<SetFocusButton>();
    keeper->startfocus = start;
    keeperObject->SetActive(true);
    Step();
    keeper->Setfocus(last);
    EXPECT_EQ(Selected(), last->gameObject());
    keeper->SetfocusValue(last);
    keeperObject->SetActive(false);
    events->SetSelectedGameObject(start->gameObject());
    keeperObject->SetActive(true);
    Step();
    EXPECT_EQ(Selected(), last->gameObject());
}

// A missing selection is mended in the next frame, but another selected button is left alone until
// the delay ends, so Other holds for that long. The delayed selection happens once: selected again
// afterwards, Other stays for 60 frames.
TEST_F(FocusTest, TheDelayedSecondSelectionTakesTheFocusBackOnce) {
    engine::Button* start = Button("Start");
    engine::Button* other = Button("Other");
    GameObject* keeperObject = Make("Keeper");
    keeperObject->SetActive(false);
    auto* keeper = keeperObject->AddComponent<SetFocusButton>();
    keeper->startfocus = start;
    keeper->delay_second = 0.5f;
    keeperObject->SetActive(true);
    Step(2);  // the start, then the first physics step, select the start button
    events->SetSelectedGameObject(other->gameObject());
    // Half a second of frame time after the start, in its 31st frame.
    int frame = 2;
    while (Selected() == other->gameObject() && frame < 100) {
        Step();
        ++frame;
    }
    EXPECT_EQ(frame, 31);
    EXPECT_EQ(Selected(), start->gameObject());
    events->SetSelectedGameObject(other->gameObject());
    Step(60);
    EXPECT_EQ(Selected(), other->gameObject());
}

}  // namespace
