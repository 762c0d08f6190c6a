#pragma once
// Keyboard, named pad buttons, axes, touches and the primary mouse button.
//
// Sources (SDL events or the test driver) only queue changes; the changes are
// applied once per frame in a BeginFrame hook, at most one press or release
// per key per frame, so GetKeyDown / GetKeyUp are true in exactly one frame
// even when a press and its release arrive together.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    KeypadEnter,
    Mouse0,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels, y up from the bottom edge
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Keys.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Seconds (unscaled) the key has been held; 0 when up.
    static float GetKeyHeldTime(KeyCode key);

    // Named pad buttons ("Circle", "Cross", "Square", "Triangle", "Select",
    // "Start", "Left Shoulder", "Right Shoulder", "Dleft", "Dup", "Dright",
    // "Ddown"). The axes "Horizontal" and "Vertical" also act as buttons that
    // are held while the axis is off centre. Unknown names read false.
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static float GetButtonHeldTime(const std::string& name);

    // "Horizontal", "Vertical" (stick, and the arrow keys) and
    // "Mouse ScrollWheel" (0.1 per wheel notch, this frame only). Raw values
    // are -1..1 after the dead zone; GetAxis eases key input in and out.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    // Touches of this frame; an ended touch is reported in one frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported;

    // Mouse button 0 (others read false).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    // Wheel notches this frame (y up).
    static Vector2 mouseScrollDelta();

    // A key, pad button or mouse button went down this frame.
    static bool anyKeyDown();
    static bool anyKey();
    // Text typed this frame (UTF-8).
    static std::string inputString();

    // Feeding. Injected changes take effect at the next frame's start.
    static void InjectKey(KeyCode key, bool down);
    static void InjectButton(const std::string& name, bool down);
    static void InjectAxis(const std::string& name, float value);
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectMouseButton(int button, bool down);
    static void InjectMousePosition(Vector2 position);
    static void InjectScroll(Vector2 notches);
    static void InjectText(const std::string& utf8);
    // Translates one SDL event (keyboard, text, mouse, touch, game controller).
    // screenHeight flips SDL's y-down coordinates.
    static void HandleSdlEvent(const SDL_Event& event, int screenWidth, int screenHeight);

    // Applies the queued changes: the BeginFrame hook calls it. Public for
    // drivers that run frames by hand.
    static void ApplyFrame();
    // Registers the BeginFrame hook (idempotent; every feed and query does it).
    static void Install();
    // Forgets every state and queued change.
    static void Reset();

    static const std::vector<std::string>& ButtonNames();
};

// Test driver: presses, releases, taps and drags in canvas points.
class InputDriver {
public:
    static void PressKey(KeyCode k) { Input::InjectKey(k, true); }
    static void ReleaseKey(KeyCode k) { Input::InjectKey(k, false); }
    // Down in one frame, up in the next.
    static void TapKey(KeyCode k) {
        Input::InjectKey(k, true);
        Input::InjectKey(k, false);
    }
    static void PressButton(const std::string& b) { Input::InjectButton(b, true); }
    static void ReleaseButton(const std::string& b) { Input::InjectButton(b, false); }
    static void TapButton(const std::string& b) {
        Input::InjectButton(b, true);
        Input::InjectButton(b, false);
    }
    static void SetAxis(const std::string& a, float v) { Input::InjectAxis(a, v); }
    static void TouchDown(Vector2 p, int finger = 0) { Input::InjectTouch(finger, TouchPhase::Began, p); }
    static void TouchMove(Vector2 p, int finger = 0) { Input::InjectTouch(finger, TouchPhase::Moved, p); }
    static void TouchUp(Vector2 p, int finger = 0) { Input::InjectTouch(finger, TouchPhase::Ended, p); }
    static void MouseMove(Vector2 p) { Input::InjectMousePosition(p); }
    static void MouseDown(Vector2 p) {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, true);
    }
    static void MouseUp(Vector2 p) {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, false);
    }
    static void Scroll(float notchesY) { Input::InjectScroll({0, notchesY}); }
    static void Type(const std::string& utf8) { Input::InjectText(utf8); }
};

}  // namespace engine
