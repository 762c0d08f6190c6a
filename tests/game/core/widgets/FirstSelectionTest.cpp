// Where a key or pad player starts: a screen's first control, a pop-up that
// takes the selection and gives it back, and the keeper that mends a lost
// selection on the shared input object.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "game/core/widgets/FirstSelection.h"
#include "tests/game/core/widgets/FrameworkTestSupport.h"

namespace {

using engine::GameObject;

class FirstSelectionTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The base comes first: it creates the event system that the next line puts the keeper on.
        FrameworkTest::SetUp();
        events->gameObject()->AddComponent<SelectionKeeper>();
        screen = Make("Screen");
        for (const char* name : {"First", "Second"}) buttons.push_back(Button(name, screen));
        popUp = Make("PopUp");
        // The pop-up is closed before FirstSelection is put on it, so it takes no selection until
        // a test opens it.
        popUp->SetActive(false);
        close = Button("Close", popUp);
        FirstSelection::On(popUp, {close->GetComponent<engine::Selectable>()});
    }

    static GameObject* Button(const char* name, GameObject* parent) {
        GameObject* go = Make(name, parent);
        go->AddComponent<engine::Button>();
        return go;
    }
    engine::Selectable* Control(GameObject* go) const { return go->GetComponent<engine::Selectable>(); }

    GameObject* screen = nullptr;
    GameObject* popUp = nullptr;
    GameObject* close = nullptr;
    std::vector<GameObject*> buttons;
};

TEST_F(FirstSelectionTest, AScreenStartsOnItsFirstControl) {
    FirstSelection::On(screen, {Control(buttons[1])});
    EXPECT_EQ(Selected(), buttons[1]);
}

TEST_F(FirstSelectionTest, OfSeveralControlsInOnePlaceTheShownOneIsFirst) {
    buttons[0]->SetActive(false);
    FirstSelection::On(screen, {Control(buttons[0]), Control(buttons[1])});
    EXPECT_EQ(Selected(), buttons[1]);
}

// The list object stands in for controls that don't exist yet, so the first Step selects nothing.
// Once rows are there, the next frame searches below the list: Label has no control, so the button
// of Row is taken, ahead of the one with the same name in Row2.
TEST_F(FirstSelectionTest, AListWhoseRowsComeLaterStartsOnItsFirstRowOnceItIsThere) {
    GameObject* list = Make("List", screen);
    FirstSelection::On(screen, {list});
    Step();
    EXPECT_EQ(Selected(), nullptr);
    GameObject* row = Make("Row", list);
    Make("Label", row);
    GameObject* rowButton = Button("Open", row);
    Button("Open", Make("Row2", list));
    Step();
    EXPECT_EQ(Selected(), rowButton);
}

// Opening selects Close within SetActive. Closing gives back Second, which was selected at the
// time of opening, and not First, the screen's own first control. The three frames afterwards show
// that nothing moves the selection later.
TEST_F(FirstSelectionTest, APopUpTakesTheSelectionAndGivesBackWhatWasSelectedBefore) {
    FirstSelection::On(screen, {Control(buttons[0])});
    events->SetSelectedGameObject(buttons[1]);  // the player moved on
    Step();
    popUp->SetActive(true);
    EXPECT_EQ(Selected(), close);
    Step(3);
    popUp->SetActive(false);
    EXPECT_EQ(Selected(), buttons[1]);
    Step(3);
    EXPECT_EQ(Selected(), buttons[1]);
}

// Closing gives the selection back only while it is still in the pop-up. First was selected at the
// opening, but the player has since gone to Second, and that stays.
TEST_F(FirstSelectionTest, APopUpClosedAfterThePlayerLeftItKeepsTheirSelection) {
    FirstSelection::On(screen, {Control(buttons[0])});
    popUp->SetActive(true);
    events->SetSelectedGameObject(buttons[1]);
    popUp->SetActive(false);
    EXPECT_EQ(Selected(), buttons[1]);
}

// A lost selection comes back to the last control when it is still there,
// else to the first control of the newest open holder.
TEST_F(FirstSelectionTest, TheKeeperMendsALostSelection) {
    // expected is an index into buttons: 1 is the control that was selected, 0 the first control
    // of the screen. The case that destroys buttons[1] comes last, because the reset of a further
    // round would use both buttons again.
    struct Case {
        const char* name;
        std::function<void()> lose;
        int expected;
    } cases[] =
        {
            {"input blocked and given back",
             [&] {
        events->gameObject()->SetActive(false);
        Step();
        events->gameObject()->SetActive(true);
             },
             1},
            {"the selected control hidden", [&] { buttons[1]->SetActive(false); }, 0},
            {"the selected control no longer interactable",
             [&] { buttons[1]->GetComponent<engine::Button>()->set_interactable(false); }, 0},
            {"the selected control destroyed", [&] { engine::Destroy(buttons[1]); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* b : buttons)
            if (b) {
                b->SetActive(true);
                b->GetComponent<engine::Button>()->set_interactable(true);
            }
        FirstSelection::On(screen, {Control(buttons[0])});
        events->SetSelectedGameObject(buttons[1]);
        // One frame passes with Second selected, so the keeper can note it before it is lost.
        Step();
        c.lose();
        Step();
        EXPECT_EQ(Selected(), buttons[static_cast<size_t>(c.expected)]);
    }
}

TEST_F(FirstSelectionTest, AFirstControlNotYetUsableIsSelectedOnceItIs) {
    auto* first = buttons[0]->GetComponent<engine::Button>();
    first->set_interactable(false);
    FirstSelection::On(screen, {first});
    Step();
    EXPECT_EQ(Selected(), nullptr);
    first->set_interactable(true);
    Step();
    EXPECT_EQ(Selected(), buttons[0]);
}

// A selection counts as lost when its object is hidden, destroyed or no longer interactable, not
// because it has no control: the panel stays selected for three frames.
TEST_F(FirstSelectionTest, AShownObjectWithoutAControlMayHoldTheSelection) {
    FirstSelection::On(screen, {Control(buttons[0])});
    GameObject* panel = Make("Panel", screen);
    events->SetSelectedGameObject(panel);
    Step(3);
    EXPECT_EQ(Selected(), panel);
}

}  // namespace
