// A player with only keys or a pad: every investigation widget that waits
// for the player takes the selection when it opens, Return or the pad's
// confirm does what a tap on the selected control does, and the selection
// goes back to where it was when the widget closes.
#include <functional>
#include <string>

#include "InvestigationFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "game/investigation/ADVItemList.h"
#include "game/investigation/TutorialGuide.h"

namespace {

using engine::GameObject;
namespace paths = adv_paths;

class KeysAndPad : public investigation_test::InvestigationTest {
protected:
    GameObject* screenButton = nullptr;

    void SetUp() override {
        InvestigationTest::SetUp();
        // What held the selection before a widget opened (the story's own tap control).
        screenButton = engine::GameObject::Create("ScreenButton");
        screenButton->AddComponent<engine::Button>();
        driver.Step(1);
        Events()->SetSelectedGameObject(screenButton);
    }
    static engine::EventSystem* Events() { return engine::EventSystem::current.get(); }
    static GameObject* Selected() { return Events()->currentSelectedGameObject(); }
    static std::string NameOf(GameObject* go) { return go ? go->name : "(none)"; }
    void Run(const std::initializer_list<const char*> lines) {
        for (const char* line : lines) ex->ParseCommand(line);
        driver.Step(2);
    }
    static GameObject* FirstIcon(const char* window, int page) {
        GameObject* icons =
            Find(std::string(window) + "/" + paths::kListPrefix + std::to_string(page) + "/" + paths::kListIcons);
        return icons && !icons->transform()->children().empty() ? icons->transform()->children()[0]->gameObject()
                                                                : nullptr;
    }
    ADVItemListManager* Tab(ADVItemListWindow* w, ADVItemListManager::Type t) { return w->GetItemListManager(t); }

    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<GameObject*()> first;  // the control that takes the selection
        std::function<std::string()> seen;  // what a tap on it does, as a player can tell
        std::string expected;
        bool closes;  // the widget goes on the confirm: the selection comes back
    };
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
            Run({"[iteminfo add type=item id=hook name=Hook desc=d icon=icon_key image=icon_key]",
                 "[item get id=hook]"});
             },
             [] { return Find(std::string(paths::kPopup) + "/PopupItemGet"); },
             [this] {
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
            Run({"[toucharea add x=600 y=0 width=200 height=200 name=box target=box]",
                 "[pickupimage add x=0 y=0 filename=letter target=letter target_close=desk]", "[selectwait]"});
             },
             [] { return Touch("ADVTouchArea_ADVPickupImageImage"); }, [this] { return ex->LabelJump(); }, "*letter",
             true},
            {"ItemList",
             [=, this] {
            Run({rope, "[itemlist type=item on]"});
             },
             [] { return FirstIcon(paths::kItemListWindow, 1); },
             [] {
            GameObject* icon = FirstIcon(paths::kItemListWindow, 1);
            return std::string(icon->GetComponent<ADVItemListIcon>()->imageSelectRect->activeSelf() ? "framed"
                                                                                                    : "plain");
            },
            "framed", false},
            {"Equip",
             [=, this] {
            Run({rope, "[equipcraft type=equip on]"});
             },
             [] { return FirstIcon(paths::kEquipWindow, 0); },
             [this] { return Tab(ex->advItemEquipWindow.get(), ADVItemListManager::Type::Equip)->selectEquipItemId; },
             "rope", false},
            {"Craft",
             [=, this] {
            Run({rope, "[equipcraft type=craft lock on]"});
             },
             [] { return FirstIcon(paths::kEquipWindow, 1); },
             [this] { return Tab(ex->advItemEquipWindow.get(), ADVItemListManager::Type::Craft)->selectItemIdLeft; },
             "rope", false},
            {"ChoiceList",
             [=, this] {
            Run({"[choice add id=a text=Ask target=ask]", "[choice add id=b text=Leave target=leave]", "[selectwait]"});
             },
             [] {
            GameObject* list = Find(std::string(paths::kSelect) + "/" + paths::kChoiceList);
            return list ? list->transform()->children()[0]->gameObject() : nullptr;
            },
            [this] { return ex->LabelJump(); }, "*ask", true},
            {"ChoiceWithCharacter",
             [=, this] {
            Run({"[choice add id=a text=Ask target=ask]", "[pickupchara on name=nobody asktarget=show]"});
             },
             [] {
            GameObject* list = Find(std::string(paths::kSelect) + "/ADVChoiceWithChara/" + paths::kChoiceList);
            return list ? list->transform()->children()[0]->gameObject() : nullptr;
            },
            [this] { return ex->LabelJump(); }, "*ask", true},
            };
    }
};

TEST_F(KeysAndPad, EachWidgetTakesTheSelectionAndAConfirmDoesWhatATapDoes) {
    struct Press {
        const char* name;
        std::function<void()> press;
    } presses[] = {
        {"Return", [this] { driver.PressKey(engine::KeyCode::Return); }},
        {"Circle", [this] { driver.PressButton("Circle"); }},
    };
    for (const Press& p : presses) {
        const std::vector<Case> cases = Cases();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + " " + c.name);
            TearDown();
            SetUp();
            c.open();
            GameObject* first = c.first();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(NameOf(Selected()), first->name);
            EXPECT_EQ(Selected(), first);
            p.press();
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
    Run({"[moveselect set namelist=\"Hall,Yard\" labellist=\"hall,yard\" current=yard]", "[moveselect on]",
         "[selectwait]"});
    GameObject* control = Find(paths::kMoveSelect);
    Events()->SetSelectedGameObject(control);
    driver.PressKey(engine::KeyCode::Return);
    driver.StepSeconds(0.6);
    GameObject* hall = Find(std::string(paths::kPlaceContent) + "/ADVPlaceButton_hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(NameOf(Selected()), hall->name);
    driver.PressButton("Circle");
    driver.StepSeconds(0.6);
    EXPECT_EQ(ex->LabelJump(), "*hall");
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_EQ(NameOf(Selected()), control->name);
}

// The pickup window's areas come a frame after the wait opened on the other
// areas: its picture still takes the selection, before areas made earlier.
TEST_F(KeysAndPad, ThePickupPictureComesBeforeEarlierAreas) {
    ex->ParseCommand("[toucharea add x=600 y=0 width=200 height=200 name=box target=box]");
    ex->ParseCommand("[selectwait]");
    driver.Step(1);
    EXPECT_EQ(NameOf(Selected()), "ADVTouchArea_box");
    ex->ParseCommand("[pickupimage add x=0 y=0 filename=letter target=letter target_close=desk]");
    driver.Step(2);
    EXPECT_EQ(NameOf(Selected()), "ADVTouchArea_ADVPickupImageImage");
    // Closing the window with keys: its close button is reached and answers as a tap.
    Events()->SetSelectedGameObject(Touch("ADVTouchArea_ADVPickupImageClose"));
    driver.PressKey(engine::KeyCode::Return);
    EXPECT_EQ(ex->LabelJump(), "*desk");
    EXPECT_EQ(LiveChildren(TouchLayer()), 0);
}

}  // namespace
