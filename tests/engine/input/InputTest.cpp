/*
 * Queues keys, pad buttons, sticks, mouse, touches and text, steps the engine by a frame and reads
 * what the Input class reports. Queued input becomes readable at the next frame, so each check
 * follows a step, and the number of steps is part of what is tested. A press and its release
 * queued together are spread over two frames, so that game code polling once a frame sees both.
 * The last test feeds raw SDL events instead, to check how they map to the same names, keys and
 * coordinates.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "testing/driver/TestDriver.h"

using namespace engine;

namespace {
// Advances one frame, the moment at which queued input takes effect.
void Frame() { velq::testing::TestDriver().Step(); }
}  // namespace

TEST(Input, KeyDownAndUpLastExactlyOneFrameEvenWhenQueuedTogether) {
    // Queues a press and a release at once. The release waits for the second frame; if both
    // applied in the first, the key would not be seen as held.
    InputDriver::TapKey(KeyCode::Return);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // The release has a frame of its own, and by the third frame that is gone as well.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::anyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST(Input, HeldKeyReportsDownOnlyOnceAndCountsHeldTime) {
    InputDriver::PressKey(KeyCode::Space);
    InputDriver::PressKey(KeyCode::Space);  // a repeat press changes nothing
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Held time starts at zero in the frame of the press and counts from there.
    EXPECT_FLOAT_EQ(Input::GetKeyHeldTime(KeyCode::Space), 0.0f);
    // 90 frames at 60 a second are 1.5 seconds.
    velq::testing::TestDriver().Step(90);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_NEAR(Input::GetKeyHeldTime(KeyCode::Space), 1.5f, 1e-3f);
    InputDriver::ReleaseKey(KeyCode::Space);
    Frame();
    // Releasing the key sets the held time back to zero.
    EXPECT_FLOAT_EQ(Input::GetKeyHeldTime(KeyCode::Space), 0.0f);
}

TEST(Input, NamedPadButtonsAndUnknownNames) {
    // Goes through the names that Input itself lists, so a button added there is tested as well.
    // Two frames per name are enough: one for the press, one for the release.
    for (const auto& name : Input::ButtonNames()) {
        InputDriver::TapButton(name);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(name)) << name;
        EXPECT_TRUE(Input::GetButton(name)) << name;
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(name)) << name;
        EXPECT_FALSE(Input::GetButton(name)) << name;
    }
    // A name outside that list is ignored: it reads as not pressed and does not count as any key
    // either.
    InputDriver::PressButton("Jump");
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST(Input, AxesFromStickWithDeadZoneAndFromArrowKeys) {
    // A small deflection falls in the dead zone and reads as exactly 0, so a stick that rests
    // slightly off centre does not act as a pressed button.
    InputDriver::SetAxis("Horizontal", 0.1f);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Horizontal"));
    InputDriver::SetAxis("Horizontal", -0.6f);
    Frame();
    // Past the dead zone the value comes through unscaled: -0.6 stays -0.6.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.6f);
    // An axis can also be read as a button, whose down state lasts one frame like that of a key,
    // in either direction of the stick.
    EXPECT_TRUE(Input::GetButtonDown("Horizontal"));
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("Horizontal"));
    EXPECT_TRUE(Input::GetButton("Horizontal"));
    // Centres the stick again so the horizontal axis is not left held.
    InputDriver::SetAxis("Horizontal", 0);

    InputDriver::PressKey(KeyCode::UpArrow);
    Frame();
    // The raw value jumps to 1 in the frame of the press, while the eased one below has moved by
    // one step of 3 / 60 = 0.05.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Vertical"));
    // Eased value climbs at 3 units a second.
    EXPECT_NEAR(Input::GetAxis("Vertical"), 3.0f / 60.0f, 1e-4f);
    velq::testing::TestDriver().Step(30);
    // 31 frames at 0.05 would make 1.55, so the eased value stops at 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    InputDriver::ReleaseKey(KeyCode::UpArrow);
    Frame();
    // The raw value drops at once on release, without easing.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Vertical"));
}

TEST(Input, ScrollWheelLastsOneFrame) {
    InputDriver::Scroll(2);
    Frame();
    // The axis gives a tenth of the scroll amount, so 2 reads as 0.2, while the delta below keeps
    // the amount as it was sent.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(Input, TouchPhasesOneChangePerFrame) {
    // Four queued events make three frames: the two moves merge into one, but a move does not
    // merge with the press or the release, so no phase is skipped.
    InputDriver::TouchDown({10, 20}, 3);
    InputDriver::TouchMove({15, 20}, 3);
    InputDriver::TouchMove({30, 25}, 3);  // collapses with the previous move
    InputDriver::TouchUp({30, 25}, 3);
    struct Step {
        TouchPhase phase;
        Vector2 pos;
    };
    // The position {15, 20} does not appear, as the later move replaces it before a frame shows
    // it.
    const Step expected[] = {
        {TouchPhase::Began, {10, 20}}, {TouchPhase::Moved, {30, 25}}, {TouchPhase::Ended, {30, 25}}};
    for (const auto& e : expected) {
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.pos);
    }
    // An ended touch is still counted in the frame that reports its end, and is gone in the next.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads a blank touch
}

TEST(Input, StationaryTouchAndStrayReleaseIgnored) {
    // A release for a finger that is not down must not create a touch.
    InputDriver::TouchUp({1, 1}, 7);  // never went down
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    InputDriver::TouchDown({5, 5});
    Frame();
    // The first frame reports the start of the touch; the second has no event for it, which makes
    // it stationary.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(Input, MouseClickKeepsPressAndReleasePositions) {
    InputDriver::MouseDown({100, 200});
    InputDriver::MouseUp({140, 210});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    // The release at another place is already queued, but the position stays at that of the press
    // for this frame. Code that asks what was clicked thus gets the right point.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(140, 210));
}

TEST(Input, TypedTextIsReadForOneFrame) {
    InputDriver::Type("ab");
    InputDriver::Type("日本");
    Frame();
    // Pieces typed before the same frame are joined in order.
    EXPECT_EQ(Input::inputString(), "ab日本");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

#include <SDL2/SDL.h>

TEST(Input, SdlControllerButtonsKeysAndTouchesMapToNames) {
    // Pairs an SDL button with the name that game code asks for.
    struct Case {
        Uint8 button;
        const char* name;
    } cases[] = {{SDL_CONTROLLER_BUTTON_A, "Cross"},
                 {SDL_CONTROLLER_BUTTON_B, "Circle"},
                 {SDL_CONTROLLER_BUTTON_X, "Square"},
                 {SDL_CONTROLLER_BUTTON_Y, "Triangle"},
                 {SDL_CONTROLLER_BUTTON_BACK, "Select"},
                 {SDL_CONTROLLER_BUTTON_START, "Start"},
                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Left Shoulder"},
                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Right Shoulder"},
                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Dleft"},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Ddown"}};
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.button;
        // The two numbers are the window's width and height, which matter for events that carry a
        // position.
        Input::HandleSdlEvent(e, 1920, 1080);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.name)) << c.name;
        e.type = SDL_CONTROLLERBUTTONUP;
        Input::HandleSdlEvent(e, 1920, 1080);
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(c.name)) << c.name;
    }
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_f;
    Input::HandleSdlEvent(k, 1920, 1080);
    k.key.keysym.sym = SDLK_F12;
    // Presses of different keys can share a frame; just the press and release of one key are kept
    // apart. SDL codes letters by their character but function keys by a marked scancode, so both
    // kinds are tried.
    Input::HandleSdlEvent(k, 1920, 1080);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F12));

    // Stick y grows downwards in SDL and upwards here.
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // The largest value SDL gives, a stick pulled fully down, so the axis must read -1.
    a.caxis.value = 32767;
    Input::HandleSdlEvent(a, 1920, 1080);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1.0f);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 4;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.0f;
    Input::HandleSdlEvent(f, 1920, 1080);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL gives touches as fractions of the window from its top left. 0.25 * 1920 is 480, and the
    // top edge becomes 1079, the highest row when rows count from 0 at the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(480, 1079));
}
