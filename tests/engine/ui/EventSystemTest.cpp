/*
 * Sends simulated touch, mouse, keyboard and pad input through a real event system and checks
 * which UI object receives what. Input is queued with InputDriver and takes effect when Frame
 * runs, while helpers such as Tap and PressButton bundle both. Tests build objects under a shared
 * canvas, run a frame so that layout is current, then use TopHit for pure hit tests or send input
 * and read the outcome. Recorder components write into one global log, which makes the order of
 * events across objects visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestUtil.h"

using namespace uitest;

namespace {

// Shared by all recorders, so an entry from a parent and one from its child keep their true order.
std::vector<std::string> g_log;

// Handles every event the tests look at and logs it as "id.event". Since it accepts everything, an
// event that bubbles up from a child stops at the nearest Recorder.
class Recorder : public MonoBehaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public ISelectHandler,
                 public IDeselectHandler,
                 public ISubmitHandler,
                 public ICancelHandler,
                 public IMoveHandler {
public:
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void OnPointerDown(PointerEventData&) override { g_log.push_back(id + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(id + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(id + ".click"); }
    void OnPointerEnter(PointerEventData&) override { g_log.push_back(id + ".enter"); }
    void OnPointerExit(PointerEventData&) override { g_log.push_back(id + ".exit"); }
    void OnSelect(BaseEventData&) override { g_log.push_back(id + ".select"); }
    void OnDeselect(BaseEventData&) override { g_log.push_back(id + ".deselect"); }
    void OnSubmit(BaseEventData&) override { g_log.push_back(id + ".submit"); }
    void OnCancel(BaseEventData&) override { g_log.push_back(id + ".cancel"); }
    void OnMove(AxisEventData& e) override {
        // The direction is logged as its enum number, so expected strings must be built with the
        // same cast.
        g_log.push_back(id + ".move" + std::to_string(static_cast<int>(e.moveDir)));
    }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is global and outlives each fixture, so entries of the previous test must go
        // first.
        g_log.clear();
        es = MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        Frame();
    }
    EventSystem* es = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(EventSystemTest, HitTestFollowsAnchorsPivotScaleAndRotation) {
    // Anchored to the top-right corner, pivot at its own top-right.
    Image* corner = MakeImage("corner", canvas, {-10, -10}, {100, 50});
    // On the 1920 x 1080 screen the pivot lands at (1910, 1070), so the image covers x 1810 to
    // 1910 and y 1020 to 1070. The point (1915, 1075) falls in the 10 unit margin and (1805, 1045)
    // just left of the image.
    corner->transform()->anchorMin = corner->transform()->anchorMax = {1, 1};
    corner->transform()->pivot = {1, 1};
    // Scaled twice about its centre.
    Image* scaled = MakeImage("scaled", canvas, {-500, 0}, {40, 40});
    // The centre is at x 960 - 500 = 460 and the half width 20 doubles to 40, so 35 away hits and
    // 45 away misses.
    scaled->transform()->localScale = {2, 2, 1};
    // A 200 x 20 bar turned a quarter: 20 wide, 200 tall on screen.
    Image* turned = MakeImage("turned", canvas, {500, 0}, {200, 20});
    // Without the turn the bar would reach 100 to each side, and the point 50 to the right would
    // hit. Turned, it reaches only 10 sideways but 100 upwards, so 90 up hits.
    turned->transform()->localRotationZ = 90;
    Frame();
    struct Case {
        Vector2 point;
        // Null means that nothing may be hit at that point.
        const char* expected;
    } cases[] = {
        {{1910 - 50, 1070 - 25}, "corner"},
        {{1905, 1065}, "corner"},
        {{1915, 1075}, nullptr},
        {{1805, 1045}, nullptr},
        {{460 - 35, 540}, "scaled"},
        {{460 - 45, 540}, nullptr},
        {{1460, 540 + 90}, "turned"},
        {{1460 + 50, 540}, nullptr},
    };
    for (const auto& c : cases) {
        GameObject* hit = TopHit(c.point);
        if (c.expected)
            EXPECT_EQ(hit ? hit->name : "none", c.expected) << c.point.x << "," << c.point.y;
        else
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
    }
}

// Positions are offsets from the centre. "over" reaches 50 each way, "under" 100 and "back" 500,
// so each point picks out one layer. Within a canvas the later sibling wins; between canvases the
// sorting order decides, whatever the creation order.
TEST_F(EventSystemTest, TopmostTargetWinsBySortingOrderThenHierarchy) {
    MakeImage("under", canvas, {0, 0}, {200, 200});
    MakeImage("over", canvas, {0, 0}, {100, 100});
    GameObject* top = MakeCanvas("Top", 5);
    GameObject* back = MakeCanvas("Back", -5);
    MakeImage("back", back, {0, 0}, {1000, 1000});
    Frame();
    EXPECT_EQ(TopHit(At({90, 90}))->name, "under");
    EXPECT_EQ(TopHit(At({0, 0}))->name, "over");
    EXPECT_EQ(TopHit(At({300, 0}))->name, "back");
    Image* popup = MakeImage("popup", top, {0, 0}, {50, 50});
    // A new image needs a frame before it can be hit. The switches below are read at once, with no
    // frame in between.
    Frame();
    EXPECT_EQ(TopHit(At({0, 0}))->name, "popup");
    popup->raycastTarget = false;
    EXPECT_EQ(TopHit(At({0, 0}))->name, "over");
    popup->raycastTarget = true;
    popup->enabled();
    popup->set_enabled(false);
    EXPECT_EQ(TopHit(At({0, 0}))->name, "over");
    popup->set_enabled(true);
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(TopHit(At({0, 0}))->name, "over");
    popup->gameObject()->SetActive(true);
    // Fully transparent still takes hits.
    popup->color.a = 0;
    EXPECT_EQ(TopHit(At({0, 0}))->name, "popup");
}

// The view spans y -100 to 100 and its row 50 to 150, so y 120 lies on the row but outside the
// mask. The clip reaches only 25 from its centre while its child reaches 150, so y 40 is cut off
// until the clip is disabled. The clip has no image, so it takes no hits itself.
TEST_F(EventSystemTest, MaskClipsHitsOfItsChildren) {
    GameObject* view = MakeRect("view", canvas, {0, 0}, {200, 200});
    view->AddComponent<Image>();
    view->AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("row", view, {0, 100}, {100, 100});  // half outside
    GameObject* clip = MakeRect("clip", canvas, {400, 0}, {50, 50});
    clip->AddComponent<RectMask2D>();
    MakeImage("inner", clip, {0, 0}, {300, 300});
    Frame();
    EXPECT_EQ(TopHit(At({0, 40}))->name, "view") << "the hidden mask graphic still takes hits";
    EXPECT_EQ(TopHit(At({0, 80}))->name, "row");
    EXPECT_EQ(TopHit(At({0, 120})), nullptr) << "outside the mask";
    EXPECT_EQ(TopHit(At({400, 20}))->name, "inner");
    EXPECT_EQ(TopHit(At({400, 40})), nullptr);
    clip->GetComponent<RectMask2D>()->set_enabled(false);
    EXPECT_EQ(TopHit(At({400, 40}))->name, "inner");
}

TEST_F(EventSystemTest, CanvasGroupBlocksRaycastsAndInteraction) {
    GameObject* panel = MakeRect("panel", canvas, {0, 0}, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    // Made after the panel, so it would lie on top; moving it to first place puts it behind.
    MakeImage("back", canvas, {0, 0}, {800, 800})->transform()->SetAsFirstSibling();
    Button* b = MakeButton("b", panel, {0, 0});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Frame();
    group->blocksRaycasts = false;
    // With raycasts unblocked, the button inside the group is passed over and the image behind is
    // found.
    EXPECT_EQ(TopHit(At({0, 0}))->name, "back");
    group->blocksRaycasts = true;
    // This is the other switch: hits are blocked as before, but the button counts as not
    // interactable, so the tap gives no click.
    group->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);
    // A nested group that ignores its parents lets the button work again.
    b->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(b->IsInteractable());
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// Enter and exit go to the child and then its parent, while down, up and click stop at the child,
// the first handler. The exits follow because a lifted finger no longer points at anything. No
// select is logged, so being able to handle selection does not make an object selectable by a tap.
TEST_F(EventSystemTest, TouchClickHandlerOrderAndSelection) {
    GameObject* parent = MakeRect("parent", canvas, {0, 0}, {300, 300});
    parent->AddComponent<Recorder>("p");
    GameObject* child = MakeImage("child", parent, {0, 0}, {100, 100})->gameObject();
    child->AddComponent<Recorder>("c");
    Frame();
    Tap(At({0, 0}));
    std::vector<std::string> expected = {"c.enter", "p.enter", "c.down", "c.up", "c.click", "c.exit", "p.exit"};
    EXPECT_EQ(g_log, expected);
}

// The image has no handlers, so each event climbs to the parent. Unlike a touch, the mouse logs
// down before enter, and there is no exit since the pointer stays where it is after release.
TEST_F(EventSystemTest, MouseClickAndBubblingToNearestHandler) {
    GameObject* parent = MakeRect("parent", canvas, {0, 0}, {300, 300});
    parent->AddComponent<Recorder>("p");
    MakeImage("leaf", parent, {0, 0}, {100, 100});  // no handlers of its own
    Frame();
    InputDriver::MouseDown(At({0, 0}));
    InputDriver::MouseUp(At({0, 0}));
    Frame(2);
    std::vector<std::string> expected = {"p.down", "p.enter", "p.up", "p.click"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
    Button* a = MakeButton("a", canvas, {-200, 0});
    Button* b = MakeButton("b", canvas, {200, 0});
    int ca = 0, cb = 0;
    a->onClick.AddListener([&] { ++ca; });
    b->onClick.AddListener([&] { ++cb; });
    Frame();
    // The press starts on a, crosses the gap and ends on b. Neither is clicked: a lost the pointer
    // and b was never pressed.
    InputDriver::TouchDown(At({-200, 0}));
    InputDriver::TouchMove(At({0, 0}));
    InputDriver::TouchUp(At({200, 0}));
    Frame(3);
    EXPECT_EQ(ca, 0);
    EXPECT_EQ(cb, 0);
    // A normal tap afterwards shows that the abandoned press left nothing behind.
    Tap(At({-200, 0}));
    EXPECT_EQ(ca, 1);
}

TEST_F(EventSystemTest, NoInputReachesWidgetsWhileEventSystemObjectInactive) {
    Button* b = MakeButton("b", canvas, {0, 0});
    // Placed above b, which gives the up arrow and "Dup" somewhere to go if they got through.
    Button* other = MakeButton("other", canvas, {0, 200});
    int clicks = 0, otherClicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    other->onClick.AddListener([&] { ++otherClicks; });
    GameObject* rec = MakeImage("rec", canvas, {400, 0}, {100, 100})->gameObject();
    rec->AddComponent<Recorder>("r");
    Frame();
    // With b selected, Return or Circle would click it if input were not blocked. Selecting may
    // also log, so the log is cleared afterwards.
    es->SetSelectedGameObject(b->gameObject());
    g_log.clear();

    es->gameObject()->SetActive(false);
    Tap(At({0, 0}));
    InputDriver::MouseDown(At({400, 0}));
    InputDriver::MouseUp(At({400, 0}));
    InputDriver::TapKey(KeyCode::Return);
    InputDriver::TapButton("Circle");
    InputDriver::TapKey(KeyCode::UpArrow);
    InputDriver::TapButton("Dup");
    // Enough frames to use up the queued input while the system is inactive, so that none of it is
    // delivered after it is switched on again.
    Frame(4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr) << "deactivating lets go of the selection";

    // The component switched off blocks the same way.
    es->gameObject()->SetActive(true);
    es->set_enabled(false);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 0);

    es->set_enabled(true);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    PressButton("Circle");
    EXPECT_EQ(clicks, 2) << "the tap selected the button; Circle submits it";
}

// Deactivating ends a press early: the object gets up and exit but no click, so it is not left
// looking pressed. The finger lifts while the system is off, and switching it on again must add
// neither a second up nor a late click.
TEST_F(EventSystemTest, DeactivatingMidPressGivesUpWithoutClick) {
    GameObject* rec = MakeImage("rec", canvas, {0, 0}, {100, 100})->gameObject();
    rec->AddComponent<Recorder>("r");
    Frame();
    InputDriver::TouchDown(At({0, 0}));
    Frame();
    es->gameObject()->SetActive(false);
    InputDriver::TouchUp(At({0, 0}));
    Frame(2);
    es->gameObject()->SetActive(true);
    Frame(2);
    std::vector<std::string> expected = {"r.enter", "r.down", "r.up", "r.exit"};
    EXPECT_EQ(g_log, expected);
}

// Plain rects without an image will do, as selection needs no hit test. Selecting the same object
// twice is logged once, the old object is deselected before the new one is selected, and null only
// deselects. No frame is run after the calls, so the events fire inside SetSelectedGameObject.
TEST_F(EventSystemTest, SelectionFiresSelectAndDeselect) {
    GameObject* a = MakeRect("a", canvas, {0, 0}, {10, 10});
    a->AddComponent<Recorder>("a");
    GameObject* b = MakeRect("b", canvas, {0, 0}, {10, 10});
    b->AddComponent<Recorder>("b");
    es->SetSelectedGameObject(a);
    es->SetSelectedGameObject(a);
    es->SetSelectedGameObject(b);
    es->SetSelectedGameObject(nullptr);
    std::vector<std::string> expected = {"a.select", "a.deselect", "b.select", "b.deselect"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(EventSystem::current.get(), es);
}

TEST_F(EventSystemTest, SubmitAndCancelGoToTheSelectedObject) {
    GameObject* a = MakeRect("a", canvas, {0, 0}, {10, 10});
    a->AddComponent<Recorder>("a");
    es->SetSelectedGameObject(a);
    // Drops the "a.select" entry, leaving only submit and cancel to compare.
    g_log.clear();
    InputDriver::TapButton("Circle");
    Frame();
    PressKey(KeyCode::Return);
    PressButton("Cross");
    PressKey(KeyCode::Escape);
    std::vector<std::string> expected = {"a.submit", "a.submit", "a.cancel", "a.cancel"};
    EXPECT_EQ(g_log, expected);
}

// Frames last 1/60 s. The first move is immediate and the second comes when the 0.5 s delay has
// passed, around frame 31. The next follows 6 frames later, near 37, and the one after near 43, so
// the check at frame 39 has room on both sides.
TEST_F(EventSystemTest, HeldDirectionRepeatsAfterDelay) {
    GameObject* a = MakeRect("a", canvas, {0, 0}, {10, 10});
    a->AddComponent<Recorder>("a");
    es->SetSelectedGameObject(a);
    g_log.clear();
    InputDriver::PressButton("Dright");
    Frame(30);  // 0.5 s: the first move only
    EXPECT_EQ(g_log.size(), 1u);
    Frame(2);  // just past the delay
    EXPECT_EQ(g_log.size(), 2u);
    Frame(7);  // then every 0.1 s
    EXPECT_EQ(g_log.size(), 3u);
    EXPECT_EQ(g_log.front(), "a.move" + std::to_string(static_cast<int>(MoveDirection::Right)));
}

TEST_F(EventSystemTest, ExplicitAndAutomaticNavigation) {
    // A 3 x 2 grid of buttons.
    Button* grid[2][3];
    // Columns lie at x -200, 0 and 200, rows at y 0 and -100, so grid[0][1] has neighbours left,
    // right and below but none above.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            grid[row][col] = MakeButton("b" + std::to_string(row) + std::to_string(col), canvas,
                                        {(col - 1) * 200.0f, row * -100.0f});
    Frame();
    EXPECT_EQ(grid[0][1]->FindSelectableOnRight(), grid[0][2]);
    EXPECT_EQ(grid[0][1]->FindSelectableOnLeft(), grid[0][0]);
    EXPECT_EQ(grid[0][1]->FindSelectableOnDown(), grid[1][1]);
    EXPECT_EQ(grid[0][1]->FindSelectableOnUp(), nullptr);
    // Neighbours are searched for on each call, so the change counts at once, without a frame.
    grid[1][1]->set_interactable(false);
    EXPECT_NE(grid[0][1]->FindSelectableOnDown(), grid[1][1]) << "non-interactable buttons are skipped";
    grid[1][1]->set_interactable(true);

    // Explicit links wrap the top row around.
    grid[0][2]->navigation.mode = Navigation::Mode::Explicit;
    // Explicit mode uses only the links that are set. This is the single one here, so right is the
    // only way out of this button.
    grid[0][2]->navigation.selectOnRight = grid[0][0];
    es->SetSelectedGameObject(grid[0][1]->gameObject());
    // Each step starts from where the last one ended, beginning at grid[0][1]. The second uses the
    // explicit link to jump back to the left end; the others find their neighbour by position.
    struct Step {
        const char* button;
        Button* expected;
    } steps[] = {{"Dright", grid[0][2]},
                 {"Dright", grid[0][0]},
                 {"Ddown", grid[1][0]},
                 {"Dright", grid[1][1]},
                 {"Dup", grid[0][1]}};
    for (const auto& s : steps) {
        PressButton(s.button);
        EXPECT_EQ(es->currentSelectedGameObject(), s.expected->gameObject()) << s.button;
    }
    // The stick and the arrow keys drive the same navigation.
    InputDriver::PressKey(KeyCode::LeftArrow);
    // The key is held for one frame so that the press is seen, then released well before the
    // repeat delay, which gives a single move.
    Frame();
    InputDriver::ReleaseKey(KeyCode::LeftArrow);
    Frame();
    EXPECT_EQ(es->currentSelectedGameObject(), grid[0][0]->gameObject());
    // Moving the selection must also update the button's own state, not just the event system's
    // record.
    EXPECT_EQ(grid[0][0]->currentSelectionState(), Selectable::SelectionState::Selected);
}

// The tint is read from rendererColor, starting at white. Each change is checked a frame later
// with an exact colour, so the tint must have fully arrived by then.
TEST_F(EventSystemTest, ButtonColourTintFollowsState) {
    Button* b = MakeButton("b", canvas, {0, 0});
    b->colors.pressedColor = Color(1, 0, 0, 1);
    b->colors.disabledColor = Color(0, 0, 1, 0.5f);
    Frame();
    Graphic* g = b->targetGraphic.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rendererColor(), Color::white());
    InputDriver::TouchDown(At({0, 0}));
    Frame();
    EXPECT_EQ(g->rendererColor(), Color(1, 0, 0, 1));
    InputDriver::TouchUp(At({0, 0}));
    Frame();
    // Done after the finger is up, so the disabled colour is not mixed up with the pressed one.
    b->set_interactable(false);
    Frame();
    EXPECT_EQ(g->rendererColor(), Color(0, 0, 1, 0.5f));
}

TEST_F(EventSystemTest, ToggleGroupKeepsOneOn) {
    auto* group = MakeRect("group", canvas, {0, 0}, {10, 10})->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t = MakeImage("t" + std::to_string(i), canvas, {i * 150.0f - 150, 0}, {100, 100})
                      ->gameObject()
                      ->AddComponent<Toggle>();
        // Switched off silently before joining the group, so all three start off and it is the
        // group that has to turn one on.
        t->SetIsOnWithoutNotify(false);
        t->set_group(group);
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "on" : "off")); });
        toggles.push_back(t);
    }
    Frame(2);
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that may not be empty turns its first toggle on";
    changes.clear();
    // The toggles are centred at x -150, 0 and 150, so the middle of the screen is toggle 1.
    Tap(At({0, 0}));
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The old toggle reports off before the new one reports on, so a listener does not see two on
    // at once.
    EXPECT_EQ(changes, (std::vector<std::string>{"0off", "1on"}));
    Tap(At({0, 0}));
    EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    // The same tap that was refused just above now leaves the group with none on.
    Tap(At({0, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(EventSystemTest, AClickThatSwitchesInputOffEndsCleanly) {
    // Screens block input from inside a click handler before a server call.
    Button* b = MakeButton("b", canvas, {0, 0});
    int clicks = 0;
    // The handler switches off the event system that is still delivering this click, so the rest
    // of the tap has to finish without it.
    b->onClick.AddListener([&] {
        ++clicks;
        es->gameObject()->SetActive(false);
    });
    Frame();
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 1);  // blocked
    es->gameObject()->SetActive(true);
    Frame();
    Tap(At({0, 0}));
    EXPECT_EQ(clicks, 2);
    // The mouse path too.
    es->gameObject()->SetActive(true);
    Frame();
    InputDriver::MouseDown(At({0, 0}));
    // Here press and release are in separate frames, so the click comes from a press remembered
    // from an earlier frame.
    Frame();
    InputDriver::MouseUp(At({0, 0}));
    Frame();
    Frame();
    EXPECT_EQ(clicks, 3);
}
