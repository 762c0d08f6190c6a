/*
 * Turns input events into per-frame state that game code can poll. HandleSdlEvent translates SDL
 * events into the Inject calls, which write only to queues and pending fields of one shared State.
 * ApplyFrame, run by a BeginFrame hook that Install registers, moves those into the current
 * fields, and the getters read them from there. Keys, buttons, fingers and the mouse each take at
 * most one press or release per frame and leave the rest queued, so quick taps spread over several
 * frames instead of vanishing.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Stick values closer to the centre than this read as 0; the rest pass unscaled, so the smallest
// non-zero reading is about 0.19.
constexpr float kDeadZone = 0.19f;
// A held arrow key takes a third of a second from 0 to 1, about 20 frames at 60 per second.
constexpr float kKeyAxisSpeed = 3.0f;  // units per second in and out, as the editor's default

// One digital input: the frame state plus queued changes.
struct Digital {
    // down and up last for one Apply; held stays until the opposite change is applied.
    bool held = false, down = false, up = false;
    float downTime = 0;
    std::deque<bool> queue;

    // Compares with the last queued change, or with held when none waits, so repeats are dropped
    // and the queue alternates between press and release.
    void Queue(bool press) {
        bool last = queue.empty() ? held : queue.back();
        if (last != press) queue.push_back(press);
    }
    // Takes one change per call. With a press and a release queued, the first call sets down, the
    // second sets up, and a third clears both.
    void Apply() {
        down = up = false;
        if (queue.empty()) return;
        bool press = queue.front();
        queue.pop_front();
        if (press == held) return;
        held = press;
        (press ? down : up) = true;
        if (press) downTime = Time::unscaledTime;
    }
    // Counted from the frame that applied the press, not from when it was queued, so it is 0 in
    // the down frame.
    float HeldTime() const { return held ? Time::unscaledTime - downTime : 0.0f; }
    void Clear() { *this = Digital{}; }
};

struct TouchEvent {
    TouchPhase phase;
    Vector2 position;
};

// touch keeps the last reported state between frames; the next event's delta is measured from its
// position.
struct Finger {
    Touch touch;
    bool live = false;  // reported this frame
    std::deque<TouchEvent> queue;
};

// Moves and button changes share one queue so that a click keeps its order and place among the
// moves.
struct MouseEvent {
    Vector2 position;
    int change = -1;  // -1 only moves, 0 release, 1 press
};

struct State {
    bool installed = false;
    std::array<Digital, static_cast<size_t>(KeyCode::Count)> keys;
    std::map<std::string, Digital> buttons;
    // Unlike the queues, pendingStick is never emptied by a frame: a stick keeps its last injected
    // value until another arrives.
    std::map<std::string, float> stick, pendingStick;
    std::map<std::string, Digital> axisButtons;
    float keyAxisH = 0, keyAxisV = 0;
    std::map<int, Finger> fingers;
    std::vector<Touch> touches;
    Digital mouse;
    Vector2 mousePos, pendingMousePos;
    std::deque<MouseEvent> mouseQueue;
    Vector2 scroll, pendingScroll;
    std::string text, pendingText;
    bool anyDown = false;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
    static State s;
    return s;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"Circle", "Cross", "Square",        "Triangle",
                                                   "Select", "Start", "Left Shoulder", "Right Shoulder",
                                                   "Dleft",  "Dup",   "Dright",        "Ddown"};
    return names;
}

bool IsButtonName(const std::string& n) {
    const auto& v = Names();
    return std::find(v.begin(), v.end(), n) != v.end();
}

// An index past the array, such as KeyCode::Count, falls back to slot 0, which is KeyCode::None.
Digital& Key(KeyCode k) {
    auto i = static_cast<size_t>(k);
    if (i >= S().keys.size()) i = 0;
    return S().keys[i];
}

// Returns target itself once within one step, so the value neither overshoots nor jitters around
// it.
float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// Opposite keys held together cancel to 0.
float KeyTarget(KeyCode minus, KeyCode plus) {
    return (Key(plus).held ? 1.0f : 0.0f) - (Key(minus).held ? 1.0f : 0.0f);
}

// Moves the axis towards the held direction, or back to 0 on release. At v = 0.6 with the opposite
// key now held, v restarts from 0, so a dt of 0.1 gives -0.3 rather than 0.3.
float EaseKeyAxis(float v, float target, float dt) {
    if (target != 0) {
        if (v != 0 && (v > 0) != (target > 0)) v = 0;  // snap through the centre on reversal
        return MoveTowards(v, target, kKeyAxisSpeed * dt);
    }
    return MoveTowards(v, 0, kKeyAxisSpeed * dt);
}

// The clamp trims inputs beyond full deflection, and a name never injected reads 0.
float StickRaw(const std::string& name) {
    auto it = S().stick.find(name);
    if (it == S().stick.end()) return 0;
    float v = std::clamp(it->second, -1.0f, 1.0f);
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

// Arrow keys override the stick unless they cancel out or are up. Two wheel notches read as 0.2.
float RawAxis(const std::string& name) {
    if (name == "Horizontal") {
        float k = KeyTarget(KeyCode::LeftArrow, KeyCode::RightArrow);
        return k != 0 ? k : StickRaw(name);
    }
    if (name == "Vertical") {
        float k = KeyTarget(KeyCode::DownArrow, KeyCode::UpArrow);
        return k != 0 ? k : StickRaw(name);
    }
    if (name == "Mouse ScrollWheel") return S().scroll.y * 0.1f;
    return StickRaw(name);
}

// Rebuilds the frame's touch list, taking at most one queued event per finger. The map orders the
// list by finger id, so an index can refer to another finger once one leaves.
void ApplyTouches() {
    auto& s = S();
    s.touches.clear();
    for (auto it = s.fingers.begin(); it != s.fingers.end();) {
        Finger& f = it->second;
        // The end was reported last frame. The finger is forgotten now, or kept as not live when
        // more events wait, so that a new Began under the same id can start a fresh touch.
        if (f.live && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled)) {
            if (f.queue.empty()) {
                it = s.fingers.erase(it);
                continue;
            }
            f.live = false;
        }
        Vector2 before = f.touch.position;
        if (!f.queue.empty()) {
            TouchEvent e = f.queue.front();
            f.queue.pop_front();
            if (!f.live) {
                // A move or release of a finger that never went down is dropped.
                if (e.phase == TouchPhase::Began) {
                    f.touch = Touch{it->first, e.position, {0, 0}, TouchPhase::Began};
                    f.live = true;
                }
            } else {
                // A second Began for a finger already down counts as a move, so one touch reports
                // Began only once.
                f.touch.phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
                f.touch.position = e.position;
                f.touch.deltaPosition = e.position - before;
            }
        } else if (f.live) {
            // No event this frame means the finger rests. The delta must be zeroed here or the
            // last movement would repeat.
            f.touch.phase = TouchPhase::Stationary;
            f.touch.deltaPosition = {0, 0};
        }
        if (f.live) {
            s.touches.push_back(f.touch);
            if (f.touch.phase == TouchPhase::Began) s.anyDown = true;
        }
        ++it;
    }
}

// Runs through queued moves up to and including the first button change, then stops. The pointer
// thus stands where the button changed during the frame that reports it; later moves wait for the
// next frame.
void ApplyMouse() {
    auto& s = S();
    s.mouse.down = s.mouse.up = false;
    while (!s.mouseQueue.empty()) {
        MouseEvent e = s.mouseQueue.front();
        s.mouseQueue.pop_front();
        s.mousePos = e.position;
        if (e.change >= 0) {
            // Replaces the Digital's own queue, since mouseQueue already holds the waiting
            // changes. Apply still ignores a change that matches held.
            s.mouse.queue.assign(1, e.change == 1);
            s.mouse.Apply();
            break;
        }
    }
    if (s.mouse.down) s.anyDown = true;
}

// The range cases rely on letters, digits and function keys being consecutive both in SDL and in
// KeyCode: SDLK_c is SDLK_a + 2 and so gives A + 2, which is C. Unlisted keys become None, which
// InjectKey drops.
KeyCode FromSdlKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Names must match those in Names(), or InjectButton ignores them. Null means the button has no
// name here.
const char* FromSdlButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "Cross";
        case SDL_CONTROLLER_BUTTON_B: return "Circle";
        case SDL_CONTROLLER_BUTTON_X: return "Square";
        case SDL_CONTROLLER_BUTTON_Y: return "Triangle";
        case SDL_CONTROLLER_BUTTON_BACK: return "Select";
        case SDL_CONTROLLER_BUTTON_START: return "Start";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Left Shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Right Shoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Dleft";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Dup";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Dright";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Ddown";
        default: return nullptr;
    }
}

}  // namespace

bool Input::touchSupported = true;

void Input::Install() {
    if (S().installed) return;
    // Set before registering, and kept across Reset, so the hook is added only once.
    S().installed = true;
    FrameLoop::AddServiceHook(
        FramePhase::BeginFrame, [] { ApplyFrame(); }, -1000);
}

// The hook outlives the state, so the installed flag must survive; otherwise the next Install
// would register a second hook and apply two changes per frame.
void Input::Reset() {
    bool installed = S().installed;
    S() = State{};
    S().installed = installed;
}

// The order matters: keys and sticks are updated first because the axis easing and the axis
// buttons below read them.
void Input::ApplyFrame() {
    auto& s = S();
    s.anyDown = false;
    for (auto& k : s.keys) {
        k.Apply();
        if (k.down) s.anyDown = true;
    }
    for (auto& [name, b] : s.buttons) {
        b.Apply();
        if (b.down) s.anyDown = true;
    }
    // Copied, not moved, so that a stick held still keeps its value without new events.
    s.stick = s.pendingStick;
    float dt = Time::unscaledDeltaTime;
    // Uses unscaled time, so the easing does not depend on the time scale.
    s.keyAxisH = EaseKeyAxis(s.keyAxisH, KeyTarget(KeyCode::LeftArrow, KeyCode::RightArrow), dt);
    s.keyAxisV = EaseKeyAxis(s.keyAxisV, KeyTarget(KeyCode::DownArrow, KeyCode::UpArrow), dt);
    ApplyTouches();
    ApplyMouse();
    s.scroll = s.pendingScroll;
    s.pendingScroll = {0, 0};
    // A moved-from string has unspecified contents, hence the clear that follows.
    s.text = std::move(s.pendingText);
    s.pendingText.clear();
    // Axes as buttons: held while off centre.
    for (const char* axis : {"Horizontal", "Vertical"}) {
        Digital& d = s.axisButtons[axis];
        // At most one change is queued and it is applied at once, so these follow the axis without
        // lag. Going straight from left to right stays non-zero and gives no new press.
        d.Queue(RawAxis(axis) != 0);
        d.Apply();
    }
}

bool Input::GetKey(KeyCode key) { return Key(key).held; }
bool Input::GetKeyDown(KeyCode key) { return Key(key).down; }
bool Input::GetKeyUp(KeyCode key) { return Key(key).up; }
float Input::GetKeyHeldTime(KeyCode key) { return Key(key).HeldTime(); }

namespace {
// Axis entries come into being in ApplyFrame, so before the first frame these names are not found
// and read as up. Lookup uses find so that queries add no entries.
const Digital* FindButton(const std::string& name) {
    auto& s = S();
    if (auto it = s.axisButtons.find(name); it != s.axisButtons.end()) return &it->second;
    if (auto it = s.buttons.find(name); it != s.buttons.end()) return &it->second;
    return nullptr;
}
}  // namespace

bool Input::GetButton(const std::string& name) {
    const Digital* d = FindButton(name);
    return d && d->held;
}
bool Input::GetButtonDown(const std::string& name) {
    const Digital* d = FindButton(name);
    return d && d->down;
}
bool Input::GetButtonUp(const std::string& name) {
    const Digital* d = FindButton(name);
    return d && d->up;
}
float Input::GetButtonHeldTime(const std::string& name) {
    const Digital* d = FindButton(name);
    return d ? d->HeldTime() : 0.0f;
}

float Input::GetAxisRaw(const std::string& name) { return RawAxis(name); }

// For the two directional axes the stronger of eased keys and stick wins, and a tie goes to the
// keys: keys 0.5 with stick -0.8 gives -0.8. Other names have no easing.
float Input::GetAxis(const std::string& name) {
    float keys = 0;
    if (name == "Horizontal")
        keys = S().keyAxisH;
    else if (name == "Vertical")
        keys = S().keyAxisV;
    else
        return RawAxis(name);
    float stick = StickRaw(name);
    return std::fabs(keys) >= std::fabs(stick) ? keys : stick;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    // A bad index yields a default Touch, whose phase is Began, so callers should check touchCount
    // first.
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) { return button == 0 && S().mouse.held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().mouse.down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().mouse.up; }
Vector2 Input::mousePosition() { return S().mousePos; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::anyKeyDown() { return S().anyDown; }
// A touch counts as held in the frame that reports its end too, since it is still in the list.
bool Input::anyKey() {
    auto& s = S();
    for (auto& k : s.keys)
        if (k.held) return true;
    for (auto& [n, b] : s.buttons)
        if (b.held) return true;
    return s.mouse.held || !s.touches.empty();
}
std::string Input::inputString() { return S().text; }

void Input::InjectKey(KeyCode key, bool down) {
    Install();
    if (key == KeyCode::None || key == KeyCode::Count) return;
    // Sent through the mouse queue to keep its order with pointer moves.
    if (key == KeyCode::Mouse0) {
        InjectMouseButton(0, down);
        return;
    }
    Key(key).Queue(down);
}

void Input::InjectButton(const std::string& name, bool down) {
    Install();
    if (!IsButtonName(name)) return;
    S().buttons[name].Queue(down);
}

void Input::InjectAxis(const std::string& name, float value) {
    Install();
    // NaN would pass both the clamp and the dead zone test in StickRaw, so non-finite values
    // become 0 here.
    S().pendingStick[name] = std::isfinite(value) ? value : 0.0f;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Install();
    auto& q = S().fingers[fingerId].queue;
    // Stationary is worked out by ApplyTouches from the lack of events, so it is never queued.
    if (phase == TouchPhase::Stationary) return;
    // Moves between two frames collapse into one.
    if (phase == TouchPhase::Moved && !q.empty() && q.back().phase == TouchPhase::Moved) {
        q.back().position = position;
        return;
    }
    q.push_back({phase, position});
}

void Input::InjectMouseButton(int button, bool down) {
    Install();
    if (button != 0) return;
    // Records the latest injected position, so the pointer must be moved before the button is
    // injected.
    S().mouseQueue.push_back({S().pendingMousePos, down ? 1 : 0});
}

void Input::InjectMousePosition(Vector2 position) {
    Install();
    auto& s = S();
    s.pendingMousePos = position;
    // Only a move at the back of the queue is overwritten. One queued before a button change
    // stays, so the change keeps its place.
    if (!s.mouseQueue.empty() && s.mouseQueue.back().change < 0)
        s.mouseQueue.back().position = position;
    else
        s.mouseQueue.push_back({position, -1});
}

void Input::InjectScroll(Vector2 notches) {
    Install();
    // Events within a frame add up: 1 and 2 notches scroll by 3.
    S().pendingScroll = S().pendingScroll + notches;
}

void Input::InjectText(const std::string& utf8) {
    Install();
    S().pendingText += utf8;
}

void Input::HandleSdlEvent(const SDL_Event& e, int screenWidth, int screenHeight) {
    Install();
    // Mirrors pixel rows: at height 720, y = 0 becomes 719 and y = 719 becomes 0.
    auto flip = [&](float x, float y) { return Vector2{x, static_cast<float>(screenHeight) - 1.0f - y}; };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat events are skipped; they are not new presses.
            if (!e.key.repeat) InjectKey(FromSdlKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: InjectText(e.text.text); break;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. Those are dropped, as the finger events
            // already cover them.
            if (e.motion.which != SDL_TOUCH_MOUSEID) InjectMousePosition(flip(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                // Position first, because InjectMouseButton stamps the change with the last one
                // injected.
                InjectMousePosition(flip(e.button.x, e.button.y));
                InjectMouseButton(0, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL: InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)}); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // before the flip.
            Vector2 p = flip(e.tfinger.x * screenWidth, e.tfinger.y * screenHeight);
            TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                            : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                     : TouchPhase::Moved;
            InjectTouch(static_cast<int>(e.tfinger.fingerId), ph, p);
            break;
        }
        // SDL sends button and axis events only for controllers that have been opened.
        case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = FromSdlButton(e.cbutton.button))
                InjectButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so the low end lands slightly below -1; StickRaw
            // clamps it.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) InjectAxis("Horizontal", v);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) InjectAxis("Vertical", -v);  // SDL's y grows downwards
            break;
        }
        default: break;
    }
}

const std::vector<std::string>& Input::ButtonNames() { return Names(); }

}  // namespace engine
