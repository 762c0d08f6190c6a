// Keys and pad stay inside the modal layer drawn on top: it takes the
// selection on opening, the arrows never leave it, Return and the pad's
// submit and cancel reach nothing below it, and it gives the selection back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestUtil.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/WidgetTree.h"
#include "engine/ui/WidgetTreeJson.h"

using namespace uitest;

namespace {

// Logs in the order of events: clicks as "Ok", cancels as "Ok.cancel", and in the second list the
// name of each logged control that received OnSelect. They outlive a test, so SetUp clears them.
std::vector<std::string> g_pressed, g_selected;

// Sits on the same object as the button, so it hears the cancel and select events sent to that
// object. Logging OnSelect catches a control that is selected for a moment and left again within
// one key press, which a look at the current selection afterwards would miss.
class Cancels : public MonoBehaviour, public ICancelHandler, public ISelectHandler {
public:
    void OnCancel(BaseEventData&) override { g_pressed.push_back(gameObject()->name + ".cancel"); }
    void OnSelect(BaseEventData&) override { g_selected.push_back(gameObject()->name); }
};

// Makes a button report to both logs and returns it, so calls can be nested. The listener captures
// its own copy of the name, because it runs long after this function has returned.
Button* Logged(Button* b) {
    b->gameObject()->AddComponent<Cancels>();
    std::string name = b->gameObject()->name;
    b->onClick.AddListener([name] { g_pressed.push_back(name); });
    return b;
}

// A full-screen shade with a window of controls, on its own canvas.
struct Popup {
    // Kept apart from the layer because tests close a pop-up by deactivating the layer, but remove
    // it by destroying the whole canvas.
    GameObject* canvas;
    GameObject* layer;
    // In the order of the controls passed to MakePopup, so buttons[0] is the first one listed.
    std::vector<Button*> buttons;
};

// Builds the pop-up while its layer is inactive and activates it last, so opening happens in a
// single step with the controls already in place. With open false it stays closed, and the test
// opens it by calling SetActive on the layer.
Popup MakePopup(const std::string& name, int sortingOrder, std::vector<std::pair<std::string, Vector2>> controls,
                bool open = true) {
    Popup p;
    p.canvas = MakeCanvas(name + "Canvas", sortingOrder);
    Image* shade = MakeImage(name, p.canvas, {0, 0}, {1920, 1080}, Color(0, 0, 0, 0.5f));
    p.layer = shade->gameObject();
    // Must come before ModalLayer is added: on an active object the layer would open while it
    // still had no controls.
    p.layer->SetActive(false);
    p.layer->AddComponent<ModalLayer>();
    for (auto& [control, pos] : controls) p.buttons.push_back(Logged(MakeButton(control, p.layer, pos)));
    p.layer->SetActive(open);
    return p;
}

GameObject* Selected() { return EventSystem::current->currentSelectedGameObject(); }
// Falls back to "none" when nothing is selected, so a failed comparison prints a readable name
// instead of dereferencing null.
std::string SelectedName() { return Selected() ? Selected()->name : "none"; }

class ModalLayerTest : public ::testing::Test {
protected:
    // Leaves "Left" selected on a screen without a pop-up. That is the selection the closing tests
    // expect to get back, and the control that would react if a key slipped through a layer.
    void SetUp() override {
        g_pressed.clear();
        g_selected.clear();
        MakeEventSystem();
        GameObject* screen = MakeCanvas("Screen");
        // The screen's controls surround the window of the pop-ups, so every arrow could reach one.
        for (auto& [name, pos] : std::vector<std::pair<std::string, Vector2>>{
                 {"Left", {-700, 0}}, {"Right", {700, 0}}, {"Above", {0, 400}}, {"Below", {0, -400}}})
            under.push_back(Logged(MakeButton(name, screen, pos)));
        Frame();
        under[0]->Select();
        Frame();
    }
    // Filled by SetUp in the order Left, Right, Above, Below; tests rely on under[0] being Left
    // and under[1] being Right.
    std::vector<Button*> under;
};

// Covers all four directions and ends with Right twice, so that the last press pushes on from a
// control that may already be the rightmost in the layer, towards the screen's Right button.
const KeyCode kArrows[] = {KeyCode::RightArrow, KeyCode::DownArrow,  KeyCode::LeftArrow,
                           KeyCode::UpArrow,    KeyCode::RightArrow, KeyCode::RightArrow};

}  // namespace

TEST_F(ModalLayerTest, OpeningTakesTheSelectionAndTheArrowsNeverLeaveTheLayer) {
    Popup pop = MakePopup("Pop", 10, {{"Ok", {-120, 0}}, {"Close", {120, 0}}});
    Frame();
    EXPECT_EQ(SelectedName(), "Ok");
    // Opening has already logged a selection; clearing here leaves just those caused by the arrows
    // for the check after the loop.
    g_selected.clear();
    std::vector<std::string> visited;
    for (KeyCode key : kArrows) {
        PressKey(key);
        visited.push_back(SelectedName());
        EXPECT_TRUE(pop.layer->GetComponent<ModalLayer>()->Contains(Selected())) << SelectedName();
    }
    // Goes through the log as well as the names seen after each key, so a selection that went
    // below and was pulled back within one press still fails.
    for (const std::string& s : g_selected) EXPECT_TRUE(s == "Ok" || s == "Close") << s << " was selected below";
    // Inside, the arrows still move between the layer's own controls.
    EXPECT_NE(std::find(visited.begin(), visited.end(), "Close"), visited.end());
    PressKey(KeyCode::Return);
    PressButton("Circle");
    PressKey(KeyCode::Escape);
    PressButton("Cross");
    // Compares prefixes because a cancel is logged as "Ok.cancel" or "Close.cancel".
    for (const std::string& p : g_pressed)
        EXPECT_TRUE(p.starts_with("Ok") || p.starts_with("Close")) << p << " acted below the pop-up";
    // Two keys and two pad buttons make four entries: each press must act inside the layer exactly
    // once, not merely be kept from the screen.
    EXPECT_EQ(g_pressed.size(), 4u);
}

TEST_F(ModalLayerTest, ClosingGivesTheSelectionBack) {
    Popup pop = MakePopup("Pop", 10, {{"Ok", {0, 0}}});
    Frame();
    ASSERT_EQ(SelectedName(), "Ok");
    pop.layer->SetActive(false);
    // No frame runs between the deactivation and this check, so the selection has to be back by
    // the time SetActive returns.
    EXPECT_EQ(SelectedName(), "Left");
    PressKey(KeyCode::Return);
    EXPECT_EQ(g_pressed, std::vector<std::string>{"Left"});
}

TEST_F(ModalLayerTest, TheLayerDrawnOnTopHoldsTheKeysWhicheverOpenedLast) {
    struct Case {
        // The second pop-up opens later in both rows. With 10 and 20 it is also the one on top;
        // with 20 and 10 the first stays on top, so opening order and drawing order disagree and
        // the drawing order must win.
        int firstOrder, secondOrder;
        const char* holder;
    } cases[] = {{10, 20, "Second"}, {20, 10, "First"}};
    for (const Case& c : cases) {
        Popup first = MakePopup("FirstPop", c.firstOrder, {{"First", {0, 0}}});
        Frame();
        // Placed 200 above the first control, so the Up and Down arrows would have somewhere to go
        // if the two layers were not kept apart.
        Popup second = MakePopup("SecondPop", c.secondOrder, {{"Second", {0, 200}}});
        Frame();
        for (KeyCode key : kArrows) {
            PressKey(key);
            EXPECT_EQ(SelectedName(), c.holder) << c.firstOrder << " under " << c.secondOrder;
        }
        // The top one closed, the one below holds them; both closed, the screen does.
        (std::string(c.holder) == "First" ? first : second).layer->SetActive(false);
        Frame();
        EXPECT_EQ(SelectedName(), std::string(c.holder) == "First" ? "Second" : "First");
        // One of the two was closed above, so one of these calls repeats that; the other closes
        // the last open layer.
        first.layer->SetActive(false);
        second.layer->SetActive(false);
        Frame();
        EXPECT_EQ(SelectedName(), "Left") << c.firstOrder << " under " << c.secondOrder;
        Destroy(first.canvas);
        Destroy(second.canvas);
        // Destroy is carried out by a frame, so one has to run before the next case builds pop-ups
        // with the same names.
        Frame();
    }
}

TEST_F(ModalLayerTest, ASelectionPutBelowTheLayerTakesNoKeyAndComesBackInside) {
    Popup pop = MakePopup("Pop", 10, {{"Ok", {0, 0}}});
    Frame();
    // Code below the pop-up selects its own control (a focus keeper, a list that refreshed).
    EventSystem::current->SetSelectedGameObject(under[1]->gameObject());
    // Pressed without a frame in between, so the key meets the misplaced selection itself. The
    // checks ask that Right is not pressed and that Ok ends up selected; whether this Return also
    // presses Ok is left open.
    PressKey(KeyCode::Return);
    EXPECT_EQ(SelectedName(), "Ok");
    for (const std::string& p : g_pressed) EXPECT_NE(p, "Right");
}

TEST_F(ModalLayerTest, ExplicitNavigationDoesNotLeadOutOfTheLayer) {
    Popup pop = MakePopup("Pop", 10, {{"Ok", {0, 0}}});
    Button* ok = pop.buttons[0];
    ok->navigation.mode = Navigation::Mode::Explicit;
    // An explicit target is named directly instead of being searched for by position, so it has to
    // be checked against the layer separately from the nearest control search.
    ok->navigation.selectOnRight = under[1];
    Frame();
    g_selected.clear();
    PressKey(KeyCode::RightArrow);
    EXPECT_EQ(SelectedName(), "Ok");
    // Ok logs its selections too, so selecting it afresh would also fail here. front() is
    // evaluated just when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(g_selected.empty()) << g_selected.front() << " was selected below the pop-up";
}

TEST_F(ModalLayerTest, TheArrowsTakeTheNearestControlInsideTheLayerOverANearerOneBelow) {
    // Lies about 134 units from Ok, down and to the right, while Close is 300 straight down: a
    // search over all controls would find Near first.
    Logged(MakeButton("Near", under[0]->transform()->parent()->gameObject(), {60, -120}));
    Popup pop = MakePopup("Pop", 10, {{"Ok", {0, 0}}, {"Close", {0, -300}}});
    Frame();
    PressKey(KeyCode::DownArrow);
    EXPECT_EQ(SelectedName(), "Close");
}

TEST_F(ModalLayerTest, TheReturnThatOpensALayerDoesNotAlsoPressItsFirstControl) {
    Popup pop = MakePopup("Pop", 10, {{"Ok", {0, 0}}}, false);
    // Runs after the logging listener that SetUp added, so "Left" is logged before the layer
    // opens. It captures pop by reference, which holds because the key presses happen while pop is
    // in scope.
    under[0]->onClick.AddListener([&] { pop.layer->SetActive(true); });
    PressKey(KeyCode::Return);
    EXPECT_TRUE(pop.layer->activeSelf());
    EXPECT_EQ(SelectedName(), "Ok");
    // Just "Left": the Return that opened the layer moved the selection to Ok but must not press
    // it. The second Return, a new press, does.
    EXPECT_EQ(g_pressed, std::vector<std::string>{"Left"});
    PressKey(KeyCode::Return);
    EXPECT_EQ(g_pressed, (std::vector<std::string>{"Left", "Ok"}));
}

TEST_F(ModalLayerTest, ControlsThatShowAfterTheLayerOpenedTakeTheSelection) {
    // A pop-up whose buttons come with a server reply: none at first, then one.
    Popup pop = MakePopup("Pop", 10, {});
    Frame();
    // With no control inside to take it, the key must be swallowed by the layer rather than reach
    // Left, which was selected before the layer opened.
    PressKey(KeyCode::Return);
    EXPECT_TRUE(g_pressed.empty()) << g_pressed.front();
    Logged(MakeButton("Late", pop.layer, {0, 0}));
    Frame(2);
    EXPECT_EQ(SelectedName(), "Late");
}

TEST_F(ModalLayerTest, WidgetTreesDeclareTheLayerAndItsFirstControl) {
    // The first control is given as a path of names below the modal node. Ok stands before Close
    // among the children, so finding Close selected shows that the path decides and not the order.
    ui::Node node{.name = "Pop",
                  .place = {ui::Anchor::Fill},
                  .image = ui::ImageSpec{.color = Color(0, 0, 0, 0.5f)},
                  .parts = {ui::ModalPart{.first = "Window/Close"}},
                  .children = {{.name = "Window",
                                .place = {ui::Anchor::Center, {0, 0}, {800, 400}},
                                .children = {{.name = "Ok",
                                              .place = {ui::Anchor::Left, {20, 0}, {200, 80}},
                                              .image = ui::ImageSpec{},
                                              .parts = {ui::ButtonPart{}}},
                                             {.name = "Close",
                                              .place = {ui::Anchor::Right, {-20, 0}, {200, 80}},
                                              .image = ui::ImageSpec{},
                                              .parts = {ui::ButtonPart{}}}}}}};
    GameObject* canvas = MakeCanvas("Top", 10);
    ui::Build(node, canvas->transform());
    Frame();
    EXPECT_EQ(SelectedName(), "Close");

    std::string error;
    // Names no first control, so the layer has to find Yes itself. Its canvas has order 20 against
    // 10, so it takes the selection from the tree above, which is still open.
    auto parsed = ui::ParseTree(R"({"name": "Pop2", "anchor": "Fill", "image": {},
        "parts": [{"modal": {}}],
        "children": [{"name": "Yes", "size": [200, 80], "image": {}, "parts": [{"button": {}}]}]})",
                                error);
    // Has to stop the test on failure, since the result is dereferenced next.
    ASSERT_TRUE(parsed) << error;
    ui::Build(*parsed, MakeCanvas("Higher", 20)->transform());
    Frame();
    EXPECT_EQ(SelectedName(), "Yes");
}
