// The frame a key or pad player sees around the selected control: it comes
// with a key, goes with a tap, follows the selection and lies just outside
// the control; a control drawn with no colour is not framed.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/SelectionFrame.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;
using screens::nodes::At;
using screens::nodes::TextButton;

// Checks when the selection frame shows and where its four bars lie. The fixture builds a canvas
// with an invisible full-screen button and two visible ones, selects the left one and creates the
// frame, which stays hidden until a key is pressed. Tests then change the selection or the input,
// step a frame and compare the bars with the control as upright boxes in world space, which is
// what this type holds.
struct Box {
    Vector2 lo, hi;
};

// Starts from the first corner and widens over all four, so the order of the corners does not
// matter and a turned rectangle gives the upright box around it.
Box WorldBox(GameObject* go) {
    Vector2 c[4];
    go->transform()->GetWorldCorners(c);
    Box b{c[0], c[0]};
    for (const Vector2& v : c) {
        b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y)};
        b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y)};
    }
    return b;
}

class SelectionFrameTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The picture has an alpha of 0, so this button can be selected although nothing of it is
        // seen.
        ui::Node hidden{.name = "Hidden",
                        .place = At({0, 0}, {1920, 1080}),
                        .image = ui::ImageSpec{.color = {1, 1, 1, 0}},
                        .parts = {ui::ButtonPart{}}};
        GameObject* screen = ui::Build({.name = "Canvas",
                                        .parts = {ui::CanvasPart{.reference = {1920, 1080}, .matchWidthOrHeight = 1}},
                                        .children = {hidden, TextButton("Left", At({200, -300}, {400, 120}), "L"),
                                                     TextButton("Right", At({1100, -600}, {300, 200}), "R")}},
                                       nullptr);
        hiddenButton = screen->transform()->Find("Hidden")->gameObject();
        left = screen->transform()->Find("Left")->gameObject();
        right = screen->transform()->Find("Right")->gameObject();
        frame = SelectionFrame::Create();
        events->SetSelectedGameObject(left);
        Step();
    }

    // Presses and releases a key with a frame after each, so the key is not left held down for the
    // rest of the test.
    void Key() {
        Driver().PressKey(engine::KeyCode::Tab);
        Step();
        engine::Input::InjectKey(engine::KeyCode::Tab, false);
        Step();
    }
    // Looks only under the frame, which matters because the bars "Left" and "Right" share their
    // names with two of the buttons.
    GameObject* Bar(const char* name) const { return frame->transform()->Find(name)->gameObject(); }

    GameObject* hiddenButton = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    SelectionFrame* frame = nullptr;
};

TEST_F(SelectionFrameTest, AKeyShowsTheFrameJustOutsideTheSelectedControlAndATapHidesIt) {
    EXPECT_EQ(frame->Framed(), nullptr) << "no key pressed yet";
    EXPECT_FALSE(Bar("Top")->activeSelf());
    Key();
    ASSERT_EQ(frame->Framed(), left);
    const Box control = WorldBox(left);
    const float t = SelectionFrame::kThickness;
    const Box top = WorldBox(Bar("Top")), bottom = WorldBox(Bar("Bottom"));
    const Box leftBar = WorldBox(Bar("Left")), rightBar = WorldBox(Bar("Right"));
    // The bars touch the control's edges from outside and do not cover it. Half a unit is allowed
    // for rounding.
    EXPECT_NEAR(top.lo.y, control.hi.y, 0.5f);
    EXPECT_NEAR(top.hi.y - top.lo.y, t, 0.5f);
    EXPECT_NEAR(bottom.hi.y, control.lo.y, 0.5f);
    EXPECT_NEAR(leftBar.hi.x, control.lo.x, 0.5f);
    EXPECT_NEAR(rightBar.lo.x, control.hi.x, 0.5f);
    // The top bar reaches one thickness past the control on both sides and so fills the corners,
    // while the side bars keep to the control's own height.
    EXPECT_NEAR(top.lo.x, control.lo.x - t, 0.5f);
    EXPECT_NEAR(top.hi.x, control.hi.x + t, 0.5f);
    EXPECT_NEAR(leftBar.lo.y, control.lo.y, 0.5f);
    EXPECT_NEAR(leftBar.hi.y, control.hi.y, 0.5f);

    // The tap lands on a different button from the framed one: it is the change from keys to touch
    // that hides all four bars.
    Driver().Tap(right);
    EXPECT_EQ(frame->Framed(), nullptr);
    for (const char* bar : {"Top", "Bottom", "Left", "Right"}) EXPECT_FALSE(Bar(bar)->activeSelf()) << bar;
}

TEST_F(SelectionFrameTest, TheFrameFollowsTheSelection) {
    Key();
    // No second key is needed: once a key has shown the frame, it moves with a selection made in
    // code.
    events->SetSelectedGameObject(right);
    Step();
    ASSERT_EQ(frame->Framed(), right);
    EXPECT_NEAR(WorldBox(Bar("Right")).lo.x, WorldBox(right).hi.x, 0.5f);
}

TEST_F(SelectionFrameTest, AControlDrawnWithoutColourOrSwitchedOffIsNotFramed) {
    Key();
    events->SetSelectedGameObject(hiddenButton);
    Step();
    EXPECT_EQ(frame->Framed(), nullptr);
    events->SetSelectedGameObject(left);
    // The control stays selected and visible but can no longer be used, which is enough to leave
    // it without a frame.
    left->GetComponent<engine::Selectable>()->set_interactable(false);
    Step();
    EXPECT_EQ(frame->Framed(), nullptr);
}

}  // namespace
