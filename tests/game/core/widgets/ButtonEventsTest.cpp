// Button looks, forwarding, the story tap and press-start, the recorded pad
// move, the decide and cancel buttons, and the small button components.
#include <gtest/gtest.h>

#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/widgets/ButtonEvents.h"
#include "game/core/widgets/ButtonGroups.h"
#include "game/core/widgets/PadInput.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;
using engine::InputDriver;

engine::SpritePtr Picture(int w) {
    // The width is what tells one picture from another in the native-size checks; the height is
    // the same 8 pixels throughout.
    return engine::Sprite::Create(std::make_shared<engine::Texture>(w, 8, engine::Color::white()));
}

class ButtonEventsTest : public FrameworkTest {
protected:
    // Blank event data: the tests call the handlers directly, and what they check depends on which
    // handler ran and not on what the data holds.
    engine::PointerEventData pointer;
    engine::BaseEventData base;
};

// --- looks --------------------------------------------------------------------------------------------

struct LookCase {
    // One row of the table below: the event to send and whether the button should be lit after it.
    const char* event;
    bool lit;
};

// The rows share one button and alternate between lit and unlit, so every event has to change the
// state the previous one left. Reordering them so that two equal results follow each other would
// let a handler that does nothing pass.
TEST_F(ButtonEventsTest, EachEventLightsOrUnlightsTheButton) {
    GameObject* go = Make("Button");
    auto* look = go->AddComponent<MyImageSpriteChangeButtonEvent>();
    look->ON = Make("On");
    look->OFF = Make("Off");
    // The arrays are checked through their last element, so a handler that stopped after the first
    // of the two ONs would be caught.
    look->ONs = {Make("On1"), Make("On2")};
    look->OFFs = {Make("Off1")};
    const LookCase cases[] = {{"click", true},  {"up", false},      {"submit", true}, {"deselect", false},
                              {"down", true},   {"exit", false},    {"enter", true},  {"deselect", false},
                              {"select", true}, {"deselect", false}};
    for (const LookCase& c : cases) {
        const std::string e = c.event;
        if (e == "click") look->OnPointerClick(pointer);
        if (e == "submit") look->OnSubmit(base);
        if (e == "down") look->OnPointerDown(pointer);
        if (e == "up") look->OnPointerUp(pointer);
        if (e == "enter") look->OnPointerEnter(pointer);
        if (e == "exit") look->OnPointerExit(pointer);
        if (e == "select") look->OnSelect(base);
        if (e == "deselect") look->OnDeselect(base);
        EXPECT_EQ(look->ON->activeSelf(), c.lit) << e;
        EXPECT_EQ(look->OFF->activeSelf(), !c.lit) << e;
        EXPECT_EQ(look->ONs[1]->activeSelf(), c.lit) << e;
        EXPECT_EQ(look->OFFs[0]->activeSelf(), !c.lit) << e;
    }
}

TEST_F(ButtonEventsTest, AClearedFlagSkipsItsReactionAndASelectedButtonStaysLitOnExit) {
    GameObject* go = Make("Button");
    auto* look = go->AddComponent<MyImageSpriteChangeButtonEvent>();
    look->ON = Make("On");
    // With this flag cleared the release is skipped, so the light from the press before it must
    // survive.
    look->onPointerUp = false;
    look->OnPointerDown(pointer);
    look->OnPointerUp(pointer);
    EXPECT_TRUE(look->ON->activeSelf());
    // Leaving with the pointer normally unlights, but not while the event system has this very
    // object selected.
    events->SetSelectedGameObject(go);
    look->OnPointerExit(pointer);
    EXPECT_TRUE(look->ON->activeSelf()) << "the pad selection keeps the look";
    events->SetSelectedGameObject(nullptr);
    // OnSelect is called by hand here, so the button is lit again while the event system still has
    // nothing selected. That is the state in which the exit has to unlight it.
    look->OnSelect(base);
    look->OnPointerExit(pointer);
    EXPECT_FALSE(look->ON->activeSelf());
}

TEST_F(ButtonEventsTest, DisablingUnlightsUnlessTold) {
    // Both settings run on a fresh button. "On" is a separate object and its own active flag is
    // read, so switching the button off cannot change the result by itself; only the component's
    // reaction can.
    for (bool keep : {false, true}) {
        GameObject* go = Make("Button");
        auto* look = go->AddComponent<MyImageSpriteChangeButtonEvent>();
        look->ON = Make("On");
        look->noOnDisable = keep;
        look->OnSelect(base);
        go->SetActive(false);
        EXPECT_EQ(look->ON->activeSelf(), keep);
    }
}

TEST_F(ButtonEventsTest, ThePictureButtonsShowTheirSpritesAtNativeSize) {
    // The image sits on its own object, apart from the buttons, so the size that changes is the
    // target's and not the button's.
    auto* image = Make("Target")->AddComponent<engine::Image>();
    auto* swap = Make("Button")->AddComponent<TargetImageSprigeChangeButtonEvent>();
    swap->targetImage = image;
    swap->sprite_ON = Picture(40);
    swap->sprite_OFF = Picture(12);
    swap->OnSelect(base);
    EXPECT_EQ(image->sprite, swap->sprite_ON);
    EXPECT_FLOAT_EQ(image->transform()->sizeDelta.x, 40);
    swap->OnDeselect(base);
    EXPECT_EQ(image->sprite, swap->sprite_OFF);
    EXPECT_FLOAT_EQ(image->transform()->sizeDelta.x, 12);

    auto* explain = Make("Explained")->AddComponent<ChangeExplanatoryTextButtonEvent>();
    // The same image is reused while it still shows the 12 pixel sprite, so a width of 64 can only
    // come from this component.
    explain->targetImage = image;
    explain->sprite = Picture(64);
    explain->OnSelect(base);
    EXPECT_EQ(image->sprite, explain->sprite);
    EXPECT_FLOAT_EQ(image->transform()->sizeDelta.x, 64);
}

// --- forwarding ----------------------------------------------------------------------------------

TEST_F(ButtonEventsTest, AForwardedClickPressesTheTargetFirstThenTheArrayInOrder) {
    // Collects the names in the order the clicks arrive, which is what the test compares.
    std::vector<std::string> pressed;
    auto button = [&](const std::string& name) {
        auto* b = Make(name)->AddComponent<engine::Button>();
        b->onClick.AddListener([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    auto* bypass = Make("Front")->AddComponent<BypassButtonEvent>();
    bypass->target = button("Target");
    bypass->targetArray = {button("A"), button("B")};
    // B stays in the array but cannot be pressed, so its name must be absent from the list:
    // forwarding respects the target's interactable state.
    bypass->targetArray[1]->set_interactable(false);
    bypass->OnPointerClick(pointer);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Target", "A"}));
    // Submit takes the same route as a click. The list is not cleared in between, so the same two
    // names appear a second time.
    bypass->OnSubmit(base);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Target", "A", "Target", "A"}));
}

TEST_F(ButtonEventsTest, HoverIsForwardedOnlyWhenAsked) {
    GameObject* twin = Make("Twin");
    twin->AddComponent<engine::Button>();
    auto* look = twin->AddComponent<MyImageSpriteChangeButtonEvent>();
    look->ON = Make("On");
    // Starts unlit, so that a hover forwarded without being asked for would show at once.
    look->ON->SetActive(false);
    auto* bypass = Make("Front")->AddComponent<BypassButtonEvent>();
    // The target is given as a Button, yet the hover has to reach another component on the same
    // object, the one that changes the look.
    bypass->target = twin->GetComponent<engine::Button>();
    bypass->OnPointerEnter(pointer);
    EXPECT_FALSE(look->ON->activeSelf());
    bypass->onPointerEnter = true;
    bypass->OnPointerEnter(pointer);
    EXPECT_TRUE(look->ON->activeSelf());
    bypass->OnPointerExit(pointer);
    EXPECT_FALSE(look->ON->activeSelf());
}

TEST_F(ButtonEventsTest, ATwinTreeIsWiredButtonByButton) {
    // Built as a scene so that the twin is set before the component wakes.
    static std::vector<std::string> pressed;
    // The list is static because the scene builder captures nothing, so it outlives a run of the
    // test and has to be emptied first.
    pressed.clear();
    engine::SceneManager::Register("Twins", [](engine::Scene& s) {
        GameObject* twin = s.CreateRoot("Twin");
        GameObject* front = s.CreateRoot("Front");
        // Both roots get the same tree, so a path below one leads to the matching object below the
        // other. Listeners are added on the twin's buttons alone; a recorded name therefore proves
        // that the click crossed over from the front.
        for (GameObject* root : {twin, front}) {
            GameObject* group = GameObject::Create("Group", root->transform());
            GameObject::Create("Label", group->transform());
            for (const char* name : {"One", "Two"}) {
                auto* b = GameObject::Create(name, group->transform())->AddComponent<engine::Button>();
                if (root == twin) b->onClick.AddListener([n = std::string(name)] { pressed.push_back(n); });
            }
        }
        front->AddComponent<ChildrenAddBypassButtonEvent>()->twin = twin;
    });
    engine::SceneManager::LoadScene("Twins");
    GameObject* two = engine::HeadlessDriver::Find("Front/Group/Two");
    ASSERT_NE(two, nullptr);
    auto* bypass = two->GetComponent<BypassButtonEvent>();
    ASSERT_NE(bypass, nullptr);
    // The wiring also switches hover forwarding on, which a BypassButtonEvent added by hand leaves
    // off.
    EXPECT_TRUE(bypass->onPointerEnter);
    bypass->OnPointerClick(pointer);
    EXPECT_EQ(pressed, std::vector<std::string>{"Two"});
    // The label has no Button, so it must be passed over and get no forwarding component.
    EXPECT_EQ(engine::HeadlessDriver::Find("Front/Group/Label")->GetComponent<BypassButtonEvent>(), nullptr);
}

// --- taps ----------------------------------------------------------------------------------------------

class TapRecorder : public engine::MonoBehaviour, public IStoryTapTarget, public IPushStartTarget {
public:
    // One list for both interfaces, so the order between different calls can be checked and not
    // just their number. The words also keep the flag: "advance" is CheckEnter(true), "key" is
    // CheckEnter(false).
    std::vector<std::string> calls;
    void SetLongTapFlag(bool flag) override { calls.push_back(flag ? "hold" : "release"); }
    void CheckEnter(bool tapflag) override { calls.push_back(tapflag ? "advance" : "key"); }
    void PushStart() override { calls.push_back("start"); }
};

TEST_F(ButtonEventsTest, TheStoryTapHoldsAndAdvancesAndEnteringTheTitleStartsIt) {
    auto* target = Make("Controller")->AddComponent<TapRecorder>();
    auto* tap = Make("Tap")->AddComponent<ButtonTapEvent>();
    tap->OnPointerDown(pointer);  // nothing set yet: nothing happens
    tap->advManager = target;
    tap->OnPointerDown(pointer);
    tap->OnPointerUp(pointer);
    // The advance has to come before the release: the target is still in its held state when it is
    // told to advance.
    EXPECT_EQ(target->calls, (std::vector<std::string>{"hold", "advance", "release"}));
    target->calls.clear();
    // Both slots point at the same recorder, so two "start" entries show that each slot was
    // served. The story target is still set, and entering must not call it.
    tap->titlePushStart = target;
    tap->titlePushStart2 = target;
    tap->OnPointerEnter(pointer);
    EXPECT_EQ(target->calls, (std::vector<std::string>{"start", "start"}));
}

// --- the recorded pad move -----------------------------------------------------------------------------

TEST_F(ButtonEventsTest, TheRecordedMoveIsReadOnceAndLostWithTheFocus) {
    GameObject* go = Make("Bar");
    auto* slider = go->AddComponent<MyButtonSliderEvent>();
    engine::AxisEventData move;
    // The pad button, if one is pressed, the stick position in the same frame, and the move
    // expected from the two together.
    struct Case {
        const char* button;
        float axisX, axisY;
        std::pair<float, float> want;
    };
    // A pad button overrides the stick on its own axis: "Dright" with the stick at -1 still gives
    // 1. The axes are worked out separately, so "Ddown" with a horizontal push of 0.3 gives 1 from
    // the stick and -1 from the button.
    const Case cases[] = {
        {"Dleft", 0, 0, {-1, 0}},    {"Dright", -1, 0, {1, 0}},  {"Dup", 0, -0.5f, {0, 1}},
        {"Ddown", 0.3f, 0, {1, -1}}, {nullptr, 0.5f, 0, {1, 0}},  // a fresh push is a whole step
    };
    for (const Case& c : cases) {
        InputDriver::SetAxis("Horizontal", c.axisX);
        InputDriver::SetAxis("Vertical", c.axisY);
        if (c.button) InputDriver::PressButton(c.button);
        // The injected input becomes visible to the component with the next frame, so the step has
        // to come before OnMove.
        Step();
        slider->OnMove(move);
        EXPECT_EQ(slider->GetMove(), c.want) << (c.button ? c.button : "stick");
        // Reading takes the move away: a second read without a new OnMove gives zero.
        EXPECT_EQ(slider->GetMove(), (std::pair<float, float>{0, 0}));
        // Everything is let go and a frame is run, so that the next row counts as a fresh push and
        // not as one held over.
        if (c.button) InputDriver::ReleaseButton(c.button);
        InputDriver::SetAxis("Horizontal", 0);
        InputDriver::SetAxis("Vertical", 0);
        Step();
    }
    InputDriver::SetAxis("Horizontal", -0.4f);
    Step(2);  // pushed a frame ago: the raw value stands
    slider->OnMove(move);
    EXPECT_EQ(slider->GetMove(), (std::pair<float, float>{-0.4f, 0}));
    // Records a move that is deliberately not read, so the zero below comes from the deselect and
    // not from an earlier read.
    slider->OnMove(move);
    slider->OnDeselect(base);
    EXPECT_EQ(slider->GetMove(), (std::pair<float, float>{0, 0}));
}

TEST_F(ButtonEventsTest, APadMoveOnTheSelectedControlIsRecordedThroughTheEventSystem) {
    GameObject* go = Make("Bar");
    go->AddComponent<engine::Button>();
    auto* slider = go->AddComponent<MyButtonSliderEvent>();
    // Unlike the test above, OnMove is never called here: the event system has to turn the pad
    // press into a move and deliver it to the selected object within the single step.
    events->SetSelectedGameObject(go);
    InputDriver::PressButton("Dright");
    Step();
    EXPECT_EQ(slider->GetMove(), (std::pair<float, float>{1, 0}));
}

// --- decide and cancel -------------------------------------------------------------------------------

TEST_F(ButtonEventsTest, DecideAndCancelGoDownInOneFrameAndStayHeld) {
    auto* input = Make("Input")->AddComponent<InputFunction>();
    input->decideKey = engine::KeyCode::Return;
    input->cancelKey = engine::KeyCode::Escape;
    struct Case {
        // Each row uses either a pad button or a key, never both, and says whether it means decide
        // or cancel.
        const char* button;
        engine::KeyCode key;
        bool decide;
    };
    const Case cases[] = {{"Circle", engine::KeyCode::None, true},
                          {"Cross", engine::KeyCode::None, false},
                          {nullptr, engine::KeyCode::Return, true},
                          {nullptr, engine::KeyCode::Escape, false}};
    for (const Case& c : cases) {
        const std::string what = c.button ? c.button : "key";
        // Injected input stays down until it is injected again with false, which is what lets the
        // second frame below count as held.
        auto press = [&](bool down) {
            if (c.button) engine::Input::InjectButton(c.button, down);
            if (c.key != engine::KeyCode::None) engine::Input::InjectKey(c.key, down);
        };
        // Three frames per row: in the first both "down" and "held" are true, in the second "held"
        // alone, after the release neither. The release also keeps one row's input from leaking
        // into the next.
        press(true);
        Step();
        EXPECT_EQ(input->GetDecideButtonDown(), c.decide) << what;
        EXPECT_EQ(input->GetDecideButton(), c.decide) << what;
        EXPECT_EQ(input->GetCancelButtonDown(), !c.decide) << what;
        EXPECT_EQ(input->GetCancelButton(), !c.decide) << what;
        Step();
        EXPECT_FALSE(input->GetDecideButtonDown() || input->GetCancelButtonDown()) << what;
        EXPECT_TRUE(input->GetDecideButton() || input->GetCancelButton()) << what;
        press(false);
        Step();
        EXPECT_FALSE(input->GetDecideButton() || input->GetCancelButton()) << what;
    }
}

TEST_F(ButtonEventsTest, WithoutAKeySetOnlyThePadButtonsCount) {
    auto* input = Make("Input")->AddComponent<InputFunction>();
    // Replaces the default pad button, so "Circle", which decides in the test above, must no
    // longer count. Neither must Return, since decideKey was not set.
    input->decide = "Square";
    InputDriver::PressKey(engine::KeyCode::Return);
    InputDriver::PressButton("Circle");
    Step();
    EXPECT_FALSE(input->GetDecideButtonDown());
    // Return and Circle are still held at this point; the new press of Square alone makes the
    // difference.
    InputDriver::PressButton("Square");
    Step();
    EXPECT_TRUE(input->GetDecideButtonDown());
}

// --- small button components ----------------------------------------------------------------------------

TEST_F(ButtonEventsTest, OnePressedButtonOutOfAGroup) {
    auto* group = Make("Tabs")->AddComponent<ButtonAutoInteractable>();
    for (const char* name : {"A", "B", "C"}) group->buttons.emplace_back(Make(name)->AddComponent<engine::Button>());
    // The button passed in becomes the one that cannot be pressed, as with the tab that is already
    // open, and the others are released.
    group->AutoInteractable(group->buttons[1].get());
    EXPECT_TRUE(group->buttons[0]->interactable());
    EXPECT_FALSE(group->buttons[1]->interactable());
    EXPECT_TRUE(group->buttons[2]->interactable());
    auto* stranger = Make("Stranger")->AddComponent<engine::Button>();
    // A button from outside matches no member, so B, locked by the call before, is released as
    // well and the group ends with none locked.
    group->AutoInteractable(stranger);
    for (auto& b : group->buttons) EXPECT_TRUE(b->interactable());
}

TEST_F(ButtonEventsTest, ChildImagesTakeTheButtonsEnabledOrDisabledColour) {
    GameObject* go = Make("Button");
    auto* button = go->AddComponent<engine::Button>();
    button->colors.normalColor = {1, 1, 1, 1};
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // The icon sits two levels down, under a frame without an image, so the search has to go
    // deeper than the direct children.
    auto* icon = Make("Icon", Make("Frame", go))->AddComponent<engine::Image>();
    icon->color = {0, 1, 0, 1};
    go->AddComponent<ButtonInteractableColorTintChildImage>();
    // Nothing has changed since the component woke, so the icon's own green has to survive this
    // frame.
    Step();
    EXPECT_EQ(icon->color, (engine::Color{0, 1, 0, 1})) << "no change, no tint";
    button->set_interactable(false);
    Step();
    EXPECT_EQ(icon->color, button->colors.disabledColor);
    button->set_interactable(true);
    Step();
    // Enabling again gives the button's normal colour, here white, and not the green the icon had
    // before the first change.
    EXPECT_EQ(icon->color, button->colors.normalColor);
    // With the transition off, the change to disabled no longer reaches the icon, which keeps the
    // colour from the step before.
    button->transition = engine::Selectable::Transition::None;
    button->set_interactable(false);
    Step();
    EXPECT_EQ(icon->color, button->colors.normalColor);
}

TEST_F(ButtonEventsTest, TheImageTakesItsNativeSizeAtEveryEvent) {
    GameObject* go = Make("Button");
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = Picture(33);
    auto* native = go->AddComponent<AutoSetNativeSizeButtonEvent>();
    native->OnPointerDown(pointer);
    EXPECT_FLOAT_EQ(go->transform()->sizeDelta.x, 33);
    // A new width before the second event, so the size has to be taken again at that event and
    // cannot be left over from the first.
    image->sprite = Picture(21);
    native->OnDeselect(base);
    EXPECT_FLOAT_EQ(go->transform()->sizeDelta.x, 21);
}

}  // namespace
