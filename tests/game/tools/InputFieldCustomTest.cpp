// The scrolling text field: its line list, the delayed rebuild, and the
// scroll bar and caret that follow each other.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetTree.h"
#include "game/tools/InputFieldCustom.h"
#include "testing/driver/TestDriver.h"

namespace {

using tools::InputFieldCustom;

// Builds a scene with a canvas, an event system and one scrolling text field, then changes the
// field by text, scroll bar, tap or wheel and steps frames to watch it settle. A text change
// raises a wait counter, and the rebuild that follows ends the text with a newline and fills the
// list of line starts. Bar and wheel movements pick caret positions from that list, so most tests
// set the text without notice and call the rebuild directly before they move anything. The field's
// index carries the caret position across a loss of focus.
class InputFieldCustomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene callback assigns the field, so the pointer can be checked only after the scene
        // has been loaded and stepped.
        engine::SceneManager::Register("FieldScene", [this](engine::Scene& scene) {
            engine::BuildScope scope;
            engine::ui::Node canvas{.name = "Canvas", .parts = {engine::ui::CanvasPart{}}};
            canvas.children.push_back(
                InputFieldCustom::Tree("Field", {engine::ui::Anchor::Center, {0, 0}, {800, 400}}));
            engine::GameObject* root = engine::ui::Build(canvas, scene);
            scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
            field = InputFieldCustom::Wire(root->transform()->Find("Field")->gameObject());
        });
        engine::SceneManager::LoadScene("FieldScene");
        driver.Step(1);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->scrollbar);
    }
    // Frames until the pending rebuild is over.
    int FramesToRebuild() {
        int frames = 0;
        // The limit of 100 frames keeps a counter that never returns to zero from hanging the
        // test; with nothing pending, no frame is stepped.
        while (field->ScrollListUpdateWaiting != 0 && frames < 100) {
            driver.Step(1);
            ++frames;
        }
        return frames;
    }

    engine::HeadlessDriver& driver = velq::testing::TestDriver();
    InputFieldCustom* field = nullptr;
};

TEST_F(InputFieldCustomTest, TheLineListHoldsLineStartsThenTheLength) {
    struct Case {
        std::string text, rebuilt;
        std::vector<int> starts;
    };
    // For a, newline, bc the rebuilt text has 5 characters, with lines at 0 and 2, so the list is
    // 0, 2, 5. A carriage return is dropped before counting, a final newline is not doubled, and
    // empty text gives the single entry 0, where start and length coincide.
    for (const Case& c : {Case{"a\nbc", "a\nbc\n", {0, 2, 5}}, Case{"a\r\nbc", "a\nbc\n", {0, 2, 5}}, Case{"", "", {0}},
                          Case{"x\n", "x\n", {0, 2}}, Case{"\n\nq", "\n\nq\n", {0, 1, 2, 4}}}) {
        SCOPED_TRACE(c.text);
        field->SetTextWithoutNotify(c.text);
        field->ScrollListUpdate();
        EXPECT_EQ(field->scrollList, c.starts);
        EXPECT_EQ(field->text(), c.rebuilt);
    }
}

TEST_F(InputFieldCustomTest, ChangesInARowStartOneRebuildAfterTheyStop) {
    for (int i = 0; i < 5; ++i) {
        field->set_text(std::string(static_cast<size_t>(i + 1), 'a') + "\nb");
        driver.Step(1);
        // The list stays empty after each step, since every new change arrives before the wait is
        // over.
        EXPECT_TRUE(field->scrollList.empty());
    }
    EXPECT_EQ(field->ScrollListUpdateWaiting, 5);
    FramesToRebuild();
    EXPECT_EQ(field->text(), "aaaaa\nb\n");
    // Five letters and a newline put the second line at 6; b and the added newline bring the
    // length to 8.
    EXPECT_EQ(field->scrollList, (std::vector<int>{0, 6, 8}));
    // The rebuild's own change started nothing further.
    driver.Step(5);
    // The rebuild alters the text itself, so a rebuild that reacted to its own change would leave
    // the counter above zero here.
    EXPECT_EQ(field->ScrollListUpdateWaiting, 0);
}

TEST_F(InputFieldCustomTest, WithoutFurtherTypingTheRebuildRunsThreeFramesAfterTheChange) {
    field->set_text("a\nb");
    // Two frames are stepped first to pin the delay from below; the third one adds the newline.
    driver.Step(2);
    EXPECT_EQ(field->text(), "a\nb");
    driver.Step(1);
    EXPECT_EQ(field->text(), "a\nb\n");
}

TEST_F(InputFieldCustomTest, AFieldInactiveWhenItsTextChangesRebuildsOnceActive) {
    field->gameObject()->SetActive(false);
    field->set_text("p\nq");
    // More frames pass than the usual delay of three, so the unchanged text shows that the rebuild
    // waits for the field to be active.
    driver.Step(5);
    EXPECT_EQ(field->text(), "p\nq");
    field->gameObject()->SetActive(true);
    FramesToRebuild();
    EXPECT_EQ(field->text(), "p\nq\n");
    // Later changes rebuild as usual.
    field->set_text("r\ns");
    FramesToRebuild();
    EXPECT_EQ(field->text(), "r\ns\n");
}

TEST_F(InputFieldCustomTest, TheBarMovesTheCaretToALineStart) {
    field->SetTextWithoutNotify("one\ntwo\nthree");
    field->ScrollListUpdate();
    FramesToRebuild();
    ASSERT_EQ(field->scrollList, (std::vector<int>{0, 4, 8, 14}));
    // The bar runs from 1 at the top to 0 at the bottom: (1 - 0) * 3 = 3 picks the last entry, 14,
    // which is the end of the text and not a line start.
    field->scrollbar->set_value(0);
    EXPECT_EQ(field->index, 14);
    EXPECT_TRUE(field->Scrolled);
    // The flag lasts until the next frame, so a frame is stepped between two bar movements.
    driver.Step(1);
    EXPECT_FALSE(field->Scrolled);
    field->scrollbar->set_value(1);
    EXPECT_EQ(field->index, 0);
    driver.Step(1);
    field->scrollbar->set_value(0.5f);  // (1 - 0.5) * 3 = 1.5 -> line 1
    EXPECT_EQ(field->index, 4);
}

TEST_F(InputFieldCustomTest, TheBarFollowingTheCaretDoesNotMoveItBack) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line\n";  // more than the label shows
    field->SetTextWithoutNotify(text);
    field->ScrollListUpdate();
    FramesToRebuild();
    ASSERT_LT(field->scrolldiff, 60);
    field->Deactivated = false;  // being edited
    field->set_caretPosition(5 * 30 + 2);  // inside line 30
    // A marker that no caret position can equal. A bar change that was taken for a user's drag
    // would overwrite it, as set_value does in the test above.
    field->index = -1;
    const float before = field->scrollbar->value();
    driver.Step(1);
    EXPECT_EQ(field->nowIndex, 30);
    EXPECT_NE(field->scrollbar->value(), before);
    EXPECT_EQ(field->caretPosition(), 152);
    EXPECT_EQ(field->index, -1);  // the bar's change moved nothing
    EXPECT_FALSE(field->stopScrollUpdate);
    // A second frame catches a bar change that would act on the caret one frame late.
    driver.Step(1);
    EXPECT_EQ(field->caretPosition(), 152);
}

TEST_F(InputFieldCustomTest, AClickPutsTheCaretBackWhereFocusLeftIt) {
    field->SetTextWithoutNotify("first\nsecond\n");
    field->ScrollListUpdate();
    field->index = 8;
    driver.Tap(field->gameObject());
    driver.Step(2);
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(field->Deactivated);
    EXPECT_FALSE(field->PointerClicked);
    EXPECT_EQ(field->caretPosition(), 8);
    field->set_caretPosition(3);
    engine::EventSystem::current->SetSelectedGameObject(nullptr);
    // No frame is stepped after the selection is cleared: losing focus stores the caret in index
    // at once, and the next tap restores it from there.
    EXPECT_TRUE(field->Deactivated);
    EXPECT_EQ(field->index, 3);
    driver.Tap(field->gameObject());
    driver.Step(2);
    EXPECT_EQ(field->caretPosition(), 3);
}

TEST_F(InputFieldCustomTest, TheWheelMovesTheCaretALineUpOrDown) {
    field->SetTextWithoutNotify("first\nsecond\n");
    field->ScrollListUpdate();
    field->index = 8;
    driver.Tap(field->gameObject());
    driver.Step(2);
    ASSERT_EQ(field->caretPosition(), 8);
    engine::InputDriver::Scroll(1);  // up
    driver.Step(1);
    // The lines start at 0 and 6 and the text ends at 13. From 8, up goes to the start of the
    // caret's own line, 6, and not to 0.
    EXPECT_EQ(field->caretPosition(), 6);
    engine::InputDriver::Scroll(-1);  // down
    driver.Step(1);
    // From 6 the next entry down is 13, the end of the text.
    EXPECT_EQ(field->caretPosition(), 13);
}

}  // namespace
