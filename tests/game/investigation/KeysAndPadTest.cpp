// A player with only keys or a pad: every investigation widget that waits
// for the player takes the selection when it opens, Return or the pad's
// confirm does what a tap on the selected control does, and the selection
// goes back to where it was when the widget closes.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "InvestigationFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/TutorialGuide.h"

namespace {

using engine::GameObject;
namespace paths = adv_paths;

// Opens investigation widgets by script commands and drives them with keys or a pad, checking
// where the selection is before, during and after. SetUp gives the selection to a button that
// belongs to no widget, so a widget that closes has something to give it back to. The table from
// Cases describes each widget by functions, which the main test runs once for each way of
// confirming. Fixture state is rebuilt between cases by calling TearDown and SetUp inside a test,
// so nothing found in the scene may be kept from one case to the next.
class KeysAndPad : public investigation_test::InvestigationTest {
protected:
    // SetUp makes a new one each time, so tests that rebuild the scene must read this member again
    // rather than keep a copy.
    GameObject* screenButton = nullptr;

    void SetUp() override {
        InvestigationTest::SetUp();
        // What held the selection before a widget opened (the story's own tap control).
        screenButton = engine::GameObject::Create("ScreenButton");
        // The Button is what makes the object something that can hold the selection and be
        // confirmed.
        screenButton->AddComponent<engine::Button>();
        driver.Step(1);
        Events()->SetSelectedGameObject(screenButton);
    }
    static engine::EventSystem* Events() { return engine::EventSystem::current.get(); }
    static GameObject* Selected() { return Events()->currentSelectedGameObject(); }
    // Null gets a readable name, so a lost selection shows as "(none)" in a failure message
    // instead of crashing the comparison.
    static std::string NameOf(GameObject* go) { return go ? go->name : "(none)"; }
    // Two frames are stepped after the last line, not after each one, so the lines take effect
    // together as in a script. The frames give the widget time to build its controls and take the
    // selection.
    void Run(const std::initializer_list<const char*> lines) {
        for (const char* line : lines) ex->ParseCommand(line);
        driver.Step(2);
    }
    // The page number is part of the path: items are page 1 of the list window, equipment page 0
    // and crafting page 1 of the equip window. A missing or empty page gives null, which the
    // caller's assertion reports.
    static GameObject* FirstIcon(const char* window, int page) {
        GameObject* icons =
            Find(std::string(window) + "/" + paths::kListPrefix + std::to_string(page) + "/" + paths::kListIcons);
        return icons && !icons->transform()->children().empty() ? icons->transform()->children()[0]->gameObject()
                                                                : nullptr;
    }
    ADVItemListManager* Tab(ADVItemListWindow* w, ADVItemListManager::Type t) { return w->GetItemListManager(t); }

    // The controls are described by functions rather than pointers, because they don't exist until
    // open has run and are new in each case.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<GameObject*()> first;  // the control that takes the selection
        std::function<std::string()> seen;  // what a tap on it does, as a player can tell
        std::string expected;
        // Windows that stay open after a pick, such as the item list, have false here, and the
        // check of the returned selection is left out for them.
        bool closes;  // the widget goes on the confirm: the selection comes back
    };
    // The functions reach the game through this, so they still work after the scene is rebuilt.
    // The rope line is captured as a pointer to a string literal, which outlives this call.
    std::vector<Case> Cases() {
        const char* rope = "[iteminfo add type=item id=rope name=Rope desc=d icon=icon_key image=icon_key have=1]";
        return {
            {"GuideOnly", [=, this] { Run({"[guide x=860 y=-440 width=160 height=160 waitonly]"}); },
             [] { return Find(std::string(paths::kGuide) + "/TutorialGuide/" + paths::kGuideUnmask); },
             [this] { return std::string(ex->IsRunning ? "waiting" : "answered"); }, "answered", true},
            {"GuideWithRectangle", [=, this] { Run({"[guide x=0 y=0 width=200 height=200]"}); },
             [] { return Find(std::string(paths::kGuide) + "/TutorialGuide/" + paths::kGuideUnmask); },
             [this] { return std::string(ex->IsRunning ? "waiting" : "answered"); }, "answered", true},
            {"ItemPopup",
             [=, this] {
            // The hook is defined without have=1, so it enters the tabs through "item get", the
            // command that opens the pop-up.
            Run({"[iteminfo add type=item id=hook name=Hook desc=d icon=icon_key image=icon_key]",
                 "[item get id=hook]"});
             },
             [] { return Find(std::string(paths::kPopup) + "/PopupItemGet"); },
             [this] {
            // Checks two things in one string: the item is in the list exactly once, and the story
            // no longer waits. A pop-up that added it twice would read "2 closed".
            auto* items = Tab(ex->advItemListWindow.get(), ADVItemListManager::Type::Item);
            return std::to_string(items->Icons().size()) + (ex->IsRunning ? " waiting" : " closed");
            },
            "1 closed",
            true},
            {"TouchArea",
             [=, this] {
            Run({"[toucharea add x=100 y=0 width=200 height=200 name=box target=box]", "[selectwait]"});
             },
             [] { return Touch("ADVTouchArea_box"); }, [this] { return ex->LabelJump(); }, "*box", true},
            {"PickupPicture",
             [=, this] {
            // The ordinary area comes first in the script, so this fails if the selection simply
            // goes to the area made first. The expected "*letter" is the picture's target, not the
            // one of its close button.
            Run({"[toucharea add x=600 y=0 width=200 height=200 name=box target=box]",
                 "[pickupimage add x=0 y=0 filename=letter target=letter target_close=desk]", "[selectwait]"});
             },
             [] { return Touch("ADVTouchArea_ADVPickupImageImage"); }, [this] { return ex->LabelJump(); }, "*letter",
             true},
            {"ItemList",
             [=, this] {
            // A confirm on an icon only picks it, so the sign to look for is the frame around it
            // and the window stays open.
            Run({rope, "[itemlist type=item on]"});
             },
             [] { return FirstIcon(paths::kItemListWindow, 1); },
             [] {
            // The icon is looked up again and used without a null check; the test has already
            // asserted that it exists before this runs.
            GameObject* icon = FirstIcon(paths::kItemListWindow, 1);
            return std::string(icon->GetComponent<ADVItemListIcon>()->imageSelectRect->activeSelf() ? "framed"
                                                                                                    : "plain");
            },
            "framed", false},
            {"Equip",
             [=, this] {
            // The page keeps the picked id itself, so nothing needs to be equipped to see that the
            // confirm arrived.
            Run({rope, "[equipcraft type=equip on]"});
             },
             [] { return FirstIcon(paths::kEquipWindow, 0); },
             [this] { return Tab(ex->advItemEquipWindow.get(), ADVItemListManager::Type::Equip)->selectEquipItemId; },
             "rope", false},
            {"Craft",
             [=, this] {
            // The first pick after opening lands in the left craft slot, so that is where the id
            // must appear.
            Run({rope, "[equipcraft type=craft lock on]"});
             },
             [] { return FirstIcon(paths::kEquipWindow, 1); },
             [this] { return Tab(ex->advItemEquipWindow.get(), ADVItemListManager::Type::Craft)->selectItemIdLeft; },
             "rope", false},
            {"ChoiceList",
             [=, this] {
            // Two choices are needed to show that the first one is selected: a confirm on the
            // second would jump to "*leave".
            Run({"[choice add id=a text=Ask target=ask]", "[choice add id=b text=Leave target=leave]", "[selectwait]"});
             },
             [] {
            GameObject* list = Find(std::string(paths::kSelect) + "/" + paths::kChoiceList);
            return list ? list->transform()->children()[0]->gameObject() : nullptr;
            },
            [this] { return ex->LabelJump(); }, "*ask", true},
            {"ChoiceWithCharacter",
             [=, this] {
            // With asktarget set the window has a button for showing an item as well, yet the
            // first choice is the control expected to take the selection.
            Run({"[choice add id=a text=Ask target=ask]", "[pickupchara on name=nobody asktarget=show]"});
             },
             [] {
            // The same kind of list as above, but one level deeper, inside the window with the
            // character.
            GameObject* list = Find(std::string(paths::kSelect) + "/ADVChoiceWithChara/" + paths::kChoiceList);
            return list ? list->transform()->children()[0]->gameObject() : nullptr;
            },
            [this] { return ex->LabelJump(); }, "*ask", true},
            };
    }
};

// Runs the ten cases once with Return and once with the pad's Circle, each in a freshly built
// scene.
TEST_F(KeysAndPad, EachWidgetTakesTheSelectionAndAConfirmDoesWhatATapDoes) {
    struct Press {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        {"Return", [this] { driver.PressKey(engine::KeyCode::Return); }},
        {"Circle", [this] { driver.PressButton("Circle"); }},
    };
    for (const Press& p : presses) {
        // Building the table once per key is enough, since its functions look everything up when
        // they are called.
        const std::vector<Case> cases = Cases();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + c.name);
            // The framework has already run SetUp once for this test, so the scene is torn down
            // before it is set up again. The last scene is left for the framework's own TearDown.
            TearDown();
            SetUp();
            c.open();
            GameObject* first = c.first();
            // Has to come before the name is read and before seen runs, as both use the control
            // without checking it.
            ASSERT_NE(first, nullptr);
            // The names are compared first for a readable message. The pointers are compared after
            // that, because two controls may share a name.
            EXPECT_EQ(NameOf(Selected()), first->name);
            EXPECT_EQ(Selected(), first);
            p.press();
            // The widget needs frames to close and hand back the selection, so both are checked
            // after these.
            driver.Step(2);
            EXPECT_EQ(c.seen(), c.expected);
            if (c.closes) {
                EXPECT_EQ(NameOf(Selected()), screenButton->name);
            }
        }
    }
}

// The place list: the place-move control answers a confirm by opening the
// list on its first place; a confirm there moves, and the selection goes
// back to the control once the list closes.
TEST_F(KeysAndPad, ThePlaceListOpensOnItsFirstPlaceAndMoves) {
    // Names and labels are paired by position, so Hall leads to "hall" and Yard to "yard". The
    // current place is the second one, which shows that the list opens on its first entry and not
    // on where the player is.
    Run({"[moveselect set namelist=\"Hall,Yard\" labellist=\"hall,yard\" current=yard]", "[moveselect on]",
         "[selectwait]"});
    GameObject* control = Find(paths::kMoveSelect);
    // The control is selected by hand, as the test is about what a confirm on it does.
    Events()->SetSelectedGameObject(control);
    driver.PressKey(engine::KeyCode::Return);
    // Opening takes time on the driver's clock, so the places are looked for only after 0.6
    // seconds.
    driver.StepSeconds(0.6);
    // The button's name ends in the label, not in the name shown to the player.
    GameObject* hall = Find(std::string(paths::kPlaceContent) + "/ADVPlaceButton_hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(NameOf(Selected()), hall->name);
    driver.PressButton("Circle");
    // The list needs the same time to close before the selection is back on the control.
    driver.StepSeconds(0.6);
    EXPECT_EQ(ex->LabelJump(), "*hall");
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_EQ(NameOf(Selected()), control->name);
}

// The pickup window's areas come a frame after the wait opened on the other
// areas: its picture still takes the selection, before areas made earlier.
TEST_F(KeysAndPad, ThePickupPictureComesBeforeEarlierAreas) {
    // The wait has to be running with the box selected before the picture is added; otherwise this
    // would be the same as the PickupPicture case.
    ex->ParseCommand("[toucharea add x=600 y=0 width=200 height=200 name=box target=box]");
    ex->ParseCommand("[selectwait]");
    driver.Step(1);
    // Confirms the starting point: without it the later check couldn't show that the selection
    // moved.
    EXPECT_EQ(NameOf(Selected()), "ADVTouchArea_box");
    ex->ParseCommand("[pickupimage add x=0 y=0 filename=letter target=letter target_close=desk]");
    // The first frame alone could come too early, as the window's areas follow a frame after the
    // command.
    driver.Step(2);
    EXPECT_EQ(NameOf(Selected()), "ADVTouchArea_ADVPickupImageImage");
    // Closing the window with keys: its close button is reached and answers as a tap.
    Events()->SetSelectedGameObject(Touch("ADVTouchArea_ADVPickupImageClose"));
    driver.PressKey(engine::KeyCode::Return);
    // The close button jumps to target_close, while a confirm on the picture would have given
    // "*letter".
    EXPECT_EQ(ex->LabelJump(), "*desk");
    // Answering ends the wait for all areas, so the box made before the window is gone as well.
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);
}

// The pop-ups over the investigation hold the keys: the arrows from any of
// their controls never select one of the screen's below them, Return acts
// only inside, and the control the player left gets the selection back.
class PopupKeys : public KeysAndPad {
protected:
    // Kept in the order Left, Right, Above, Below; the first holds the selection before a pop-up
    // opens.
    std::vector<GameObject*> below;
    // Names of the screen's buttons that were clicked. It must stay empty, as a click here means
    // that a key went through the pop-up.
    std::vector<std::string> pressed;

    // Adds one button on each side of the screen, so that an arrow in any direction has something
    // outside the pop-up to land on.
    void SetUp() override {
        KeysAndPad::SetUp();
        // SetUp runs several times on one fixture object, so pointers into the previous scene and
        // old clicks must be dropped first.
        below.clear();
        pressed.clear();
        // The screen's controls surround the pop-ups' windows, drawn under them.
        for (auto [name, x, y] : {std::tuple{"Left", -880.0f, 0.0f},
                                  {"Right", 880.0f, 0.0f},
                                  {"Above", 0.0f, 500.0f},
                                  {"Below", 0.0f, -500.0f}}) {
            GameObject* go = engine::ui::Build({.name = name,
                                                .place = {engine::ui::Anchor::Center, {x, y}, {120, 60}},
                                                .image = engine::ui::ImageSpec{},
                                                .parts = {engine::ui::ButtonPart{}}},
                                               canvas->transform());
            // Index 0 puts the button before its siblings, and so under what is drawn later on the
            // same canvas.
            go->transform()->SetSiblingIndex(0);
            // A named copy: clang captures no structured binding.
            const std::string label = name;
            go->GetComponent<engine::Button>()->onClick.AddListener([this, label] { pressed.push_back(label); });
            below.push_back(go);
        }
        driver.Step(1);
        // Replaces the story's button as the holder of the selection, so in these tests "Left" is
        // what must get it back.
        Events()->SetSelectedGameObject(below[0]);
    }
    // Every control reached by the arrows from the first, each left by every arrow.
    static bool Inside(GameObject* go, GameObject* root) { return go && go->transform()->IsChildOf(root->transform()); }
    // Searches outward from the selected control: each control found inside root is queued once
    // and left by all four arrows. A move that ends outside is noted as "from -> to" and not
    // followed. An empty result means that no arrow tried got out.
    std::vector<std::string> ArrowsLeaving(GameObject* root) {
        std::vector<std::string> out;
        std::vector<GameObject*> reached = {Selected()};
        // The list grows while it is walked, so it is indexed rather than iterated. The limit of
        // 16 controls keeps the search to at most 64 key presses.
        for (size_t i = 0; i < reached.size() && i < 16; ++i)
            for (engine::KeyCode key : {engine::KeyCode::UpArrow, engine::KeyCode::DownArrow,
                                        engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow}) {
                // Each arrow starts from the same control, so the selection is put back before
                // every press.
                Events()->SetSelectedGameObject(reached[i]);
                driver.PressKey(key);
                GameObject* now = Selected();
                // A control that is root itself must count as inside: the item pop-up's only named
                // control is its own root object.
                if (!Inside(now, root))
                    out.push_back(NameOf(reached[i]) + " -> " + NameOf(now));
                else if (std::find(reached.begin(), reached.end(), now) == reached.end())
                    reached.push_back(now);
            }
        // Leaves the selection where the search began, so the caller's next key press doesn't
        // depend on where the last arrow ended.
        Events()->SetSelectedGameObject(reached[0]);
        return out;
    }
};

TEST_F(PopupKeys, EachPopupKeepsTheArrowsAndReturnInsideAndGivesTheSelectionBack) {
    const char* rope = "[iteminfo add type=item id=rope name=Rope desc=d icon=icon_key image=icon_key have=1]";
    const auto confirm = [this] { driver.PressKey(engine::KeyCode::Return); };
    // The button is looked up when the returned function runs. A pointer taken while the table is
    // built would belong to a scene that is torn down before the case starts.
    const auto closeWindow = [this](const char* window) {
        return [this, window] { Tap(Find(std::string(window) + "/" + paths::kWindowClose)); };
    };
    // For close, pop-ups answered by a confirm use Return, while the item windows need a tap on
    // their close button because a confirm there only picks an icon.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string layer;  // the pop-up's root
        std::function<void()> close;
    } cases[] = {
        {"ItemPopup",
         {"[iteminfo add type=item id=hook name=Hook desc=d icon=icon_key image=icon_key]", "[item get id=hook]"},
         std::string(paths::kPopup) + "/PopupItemGet",
         confirm},
        {"Guide", {"[guide x=0 y=0 width=200 height=200]"}, std::string(paths::kGuide) + "/TutorialGuide", confirm},
        {"ItemList", {rope, "[itemlist type=item on]"}, paths::kItemListWindow, closeWindow(paths::kItemListWindow)},
        {"Equip", {rope, "[equipcraft type=equip on]"}, paths::kEquipWindow, closeWindow(paths::kEquipWindow)},
        {"Craft", {rope, "[equipcraft type=craft on]"}, paths::kEquipWindow, closeWindow(paths::kEquipWindow)},
        {"ChoiceWithCharacter",
         {"[choice add id=a text=Ask target=ask]", "[pickupchara on name=nobody asktarget=show]"},
         std::string(paths::kSelect) + "/ADVChoiceWithChara",
         confirm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const std::string& line : c.lines) ex->ParseCommand(line);
        driver.Step(2);
        // Held weakly: closing may destroy the pop-up.
        const engine::Ref<GameObject> root = Find(c.layer);
        ASSERT_NE(root.get(), nullptr);
        // The top layer must belong to this pop-up, since that layer is what keeps the arrows and
        // Return away from the screen below.
        const engine::ModalLayer* layer = engine::ModalLayer::Top();
        EXPECT_TRUE(layer && layer->gameObject() == root.get()) << "no modal layer holds the pop-up";
        EXPECT_TRUE(Inside(Selected(), root.get())) << NameOf(Selected());
        EXPECT_EQ(ArrowsLeaving(root.get()), std::vector<std::string>{});
        // Moves once before confirming, so Return is tried after an arrow that points at the
        // screen's right button. Whatever it does inside the pop-up is fine; it must not reach a
        // button below.
        driver.PressKey(engine::KeyCode::RightArrow);
        driver.PressKey(engine::KeyCode::Return);
        driver.Step(2);
        EXPECT_EQ(pressed, std::vector<std::string>{}) << "Return acted below the pop-up";
        // A closed pop-up may be destroyed, waiting to be destroyed or merely hidden, and any of
        // the three counts as closed. The reference is tested first, as the other two calls need a
        // living object.
        const auto open = [&] { return root && root->activeInHierarchy() && !root->IsDestroyRequested(); };
        if (open()) {  // the confirm did not answer it
            // The arrow may have left the selection on another control, so it goes back to the
            // first one before a confirm is used to close. The layer pointer is used here only
            // while the pop-up is still open.
            Events()->SetSelectedGameObject(layer ? layer->FirstControl() : nullptr);
            c.close();
            driver.Step(2);
        }
        EXPECT_FALSE(open());
        // Checked by name against the button selected in SetUp, whichever way the pop-up was
        // closed.
        EXPECT_EQ(NameOf(Selected()), "Left");
    }
}

// The item list opened from the question to a character lies over it: the
// list holds the keys, and closing it gives them back to its button.
TEST_F(PopupKeys, TheItemListOverTheQuestionHoldsTheKeysAndGivesThemBackToItsButton) {
    // The item must be in the list before it opens, or there would be no icon for the selection to
    // go to.
    ex->ParseCommand("[iteminfo add type=item id=rope name=Rope desc=d icon=icon_key image=icon_key have=1]");
    ex->ParseCommand("[choice add id=a text=Ask target=ask]");
    ex->ParseCommand("[pickupchara on name=nobody asktarget=show]");
    driver.Step(2);
    GameObject* show = Find(std::string(paths::kSelect) + "/ADVChoiceWithChara/" + paths::kChoiceShowItem);
    ASSERT_NE(show, nullptr);
    // The question gives the selection to its first choice, so the button that opens the list is
    // selected by hand.
    Events()->SetSelectedGameObject(show);
    driver.PressKey(engine::KeyCode::Return);
    driver.Step(2);
    GameObject* list = Find(paths::kItemListWindow);
    ASSERT_TRUE(list->activeInHierarchy());
    ASSERT_NE(engine::ModalLayer::Top(), nullptr);
    // Two pop-ups are open now, and the later one must be on top; if the question still were, the
    // arrows would move in the window underneath.
    EXPECT_EQ(engine::ModalLayer::Top()->gameObject(), list);
    EXPECT_TRUE(Inside(Selected(), list)) << NameOf(Selected());
    EXPECT_EQ(ArrowsLeaving(list), std::vector<std::string>{});
    Tap(Find(std::string(paths::kItemListWindow) + "/" + paths::kWindowClose));
    driver.Step(2);
    // The selection goes back one step, to the button in the question, and neither to its first
    // choice nor to "Left" on the screen.
    EXPECT_EQ(NameOf(Selected()), show->name);
    // Covers the whole sequence: opening, every arrow tried inside the list and closing have
    // clicked nothing on the screen.
    EXPECT_EQ(pressed, std::vector<std::string>{});
}

}  // namespace
