// The item windows (tab routing, craft slots, equip and take-off, the
// present button) and the choice displays (placement, presenting, restore
// and close of a window with a character).
#include <gtest/gtest.h>

#include <functional>

#include "InvestigationFixture.h"
#include "game/investigation/ADVChoice.h"
#include "game/investigation/ADVItemList.h"

namespace {

using investigation_test::InvestigationTest;
using Tab = investigation::ItemTab;

// Drives the item windows by script commands and direct button calls on ex, then reads the result
// back from the windows' pages, from ex and, in the tab test, from drawn pixels. A test mostly
// fills the tabs with iteminfo commands, opens a window, picks an icon on a page and presses one
// of the window's buttons. The picks live in the page, while the equipped item and the reported
// values live in ex. The choice tests reuse these helpers, since presenting an item to a character
// goes through the same list window.
class Items : public InvestigationTest {
protected:
    ADVItemListWindow* List() { return ex->advItemListWindow.get(); }
    ADVItemListWindow* Equip() { return ex->advItemEquipWindow.get(); }
    ADVItemListManager* Page(ADVItemListWindow* w, Tab t) { return w->GetItemListManager(t); }
    // A missing page counts as -1, so a wrong tab fails the comparison instead of crashing and
    // can't be mistaken for an empty page, which counts 0.
    static int Count(ADVItemListManager* l) { return l ? static_cast<int>(l->Icons().size()) : -1; }
    void Run(const std::string& line) { ex->ParseCommand(line); }
    // The name is derived from the id, so "key" becomes "Nkey". With have=1 the item is in the
    // tabs at once, without an "item get" command.
    void Item(const std::string& id) {
        Run("[iteminfo add type=item id=" + id + " name=N" + id + " desc=D icon=icon_key have=1]");
    }
    // Expected captions are looked up through the same language choice as the game's texts, so the
    // comparison doesn't depend on one language's wording.
    static std::string Adv(const SystemTextManager::SystemLanguage& e) {
        return SystemTextManager::GetSystemTextAutoLanguageSelect(e);
    }
    const SystemTextManager::SystemTextItem_ADV& T() { return SystemTextManager::systemTextJson.adv; }
};

TEST_F(Items, EachKindGoesToItsTabs) {
    Run("[iteminfo add type=memo id=m name=M desc=D]");
    Run("[iteminfo add type=chara id=c name=C desc=D image=desk image_unknown=letter]");
    Item("a");
    Item("a");  // no duplicate check
    // One iteminfo line of type item feeds three pages: Item in the list window, Equip and Craft
    // in the other. Two lines with the same id therefore give 2 on each of the three.
    EXPECT_EQ(Count(Page(List(), Tab::Memo)), 1);
    EXPECT_EQ(Count(Page(List(), Tab::Item)), 2);
    EXPECT_EQ(Count(Page(List(), Tab::Character)), 1);
    EXPECT_EQ(Count(Page(Equip(), Tab::Equip)), 2);
    EXPECT_EQ(Count(Page(Equip(), Tab::Craft)), 2);
    // Asking a window for a tab it doesn't have gives null, not an empty page.
    EXPECT_EQ(Page(Equip(), Tab::Memo), nullptr);
    // A card shows its own picture, never the unknown one.
    EXPECT_EQ(Page(List(), Tab::Character)->GetIconData("c")->Image(), "desk");
    EXPECT_EQ(Page(List(), Tab::Item)->GetIconData("a")->Image(), "icon_key");
    Run("[iteminfo del id=a]");  // one icon per tab per call
    // Two icons had the id "a", so one delete leaves 1 rather than 0.
    EXPECT_EQ(Count(Page(List(), Tab::Item)), 1);
    EXPECT_EQ(Count(Page(Equip(), Tab::Craft)), 1);
}

// A pick goes to the active slot unless a slot already holds that id. After a fill of the left
// slot the right becomes active. After a fill of the right one the left becomes active if it is
// empty, otherwise the right stays active and later picks keep replacing it.
TEST_F(Items, CraftSlotsFollowTheSlotRule) {
    for (const char* id : {"A", "B", "C", "D"}) Item(id);
    ADVItemListManager* craft = Page(Equip(), Tab::Craft);
    craft->InitCraftSlot();
    // One click and the state expected right after it. The steps build on each other, so a row
    // can't be moved or dropped without reworking those below.
    struct Step {
        const char* pick;  // an id, or "1"/"2" for a slot button
        const char* left;
        const char* right;
        int active;
    };
    // A fills the left, B the right, and C replaces B because the right stayed active. The second
    // A and the second C change nothing, as both are already placed. Clicking slot 1 makes the
    // left active, so D replaces A there and the right becomes active again.
    const Step steps[] = {
        {"A", "A", "", 2},  {"B", "A", "B", 2}, {"C", "A", "C", 2}, {"A", "A", "C", 2},
        {"C", "A", "C", 2}, {"1", "A", "C", 1}, {"D", "D", "C", 2},
    };
    for (const Step& s : steps) {
        if (std::string(s.pick) == "1" || std::string(s.pick) == "2")
            craft->OnClickCraftSlot(std::stoi(s.pick));
        else
            craft->OnClickItem(craft->GetIconData(s.pick));
        // The pick is streamed into each message, because a failure inside the loop would
        // otherwise not tell which step broke.
        EXPECT_EQ(craft->selectItemIdLeft, s.left) << s.pick;
        EXPECT_EQ(craft->selectItemIdRight, s.right) << s.pick;
        EXPECT_EQ(craft->selectSlotId, s.active) << s.pick;
    }
    EXPECT_TRUE(craft->buttonCraft->interactable());
    // Left empty, right active: the pick fills the right and the left becomes active.
    craft->InitCraftSlot();
    craft->OnClickCraftSlot(2);
    craft->OnClickItem(craft->GetIconData("B"));
    EXPECT_EQ(craft->selectItemIdRight, "B");
    EXPECT_EQ(craft->selectSlotId, 1);
    // One filled slot isn't enough: the craft button needs both, as in the table's end state of D
    // and C.
    EXPECT_FALSE(craft->buttonCraft->interactable());
}

// No craft command is run here, so the pair A and B has no recipe and the click ends in the
// failure path.
TEST_F(Items, CraftWithoutRecipeClearsSlotsAfterTheFailureEffect) {
    Item("A");
    Item("B");
    ADVItemListManager* craft = Page(Equip(), Tab::Craft);
    craft->InitCraftSlot();
    craft->OnClickItem(craft->GetIconData("A"));
    craft->OnClickItem(craft->GetIconData("B"));
    craft->OnClickCraft();
    EXPECT_EQ(craft->selectItemIdLeft, "A");  // not before the effect ends
    // The effect runs on the driver's time, so the slots can't clear until frames are stepped. The
    // 1.5 seconds must stay longer than the effect.
    driver.StepSeconds(1.5);
    EXPECT_EQ(craft->selectItemIdLeft, "");
    EXPECT_EQ(craft->selectItemIdRight, "");
    EXPECT_FALSE(craft->buttonCraft->interactable());
}

// DoCraft answers with the result's id, or with an empty string when nothing was made. The recipe
// may be registered before its result item is, and such a recipe must not cost the player
// anything.
TEST_F(Items, CraftNeedsADefinedResultBeforeUsingTheIngredients) {
    Item("A");
    Item("B");
    Run("[craft add item1=A item2=B result=ghost]");
    EXPECT_EQ(ex->DoCraft("B", "A"), "");
    // Both ingredients are still there after the refused craft; a check made after removing them
    // would leave 0.
    EXPECT_EQ(Count(Page(List(), Tab::Item)), 2);
    // Without have=1 the item is defined but not in the list, which is all that the craft asks
    // for.
    Run("[iteminfo add type=item id=ghost name=G desc=D]");
    EXPECT_EQ(ex->DoCraft("B", "A"), "ghost");  // either order
    // The 0 covers both ingredients and also shows that DoCraft itself puts no icon for the result
    // in the list.
    EXPECT_EQ(Count(Page(List(), Tab::Item)), 0);
}

// One button does both jobs: it equips the picked item, or takes it off when the pick is what is
// already equipped. Its caption tells which of the two the next click does.
TEST_F(Items, EquipThenTakeOff) {
    Item("key");
    ADVItemListManager* equip = Page(Equip(), Tab::Equip);
    ex->OnClickItemEquip();
    equip->OnClickItem(equip->GetIconData("key"));
    EXPECT_EQ(equip->textButtonEquip->text, Adv(T().equipButtonEquip));
    equip->OnClickEquip();
    EXPECT_EQ(ex->GetEquipItemId(), "key");
    EXPECT_FALSE(Equip()->gameObject()->activeSelf());  // every change closes the window
    // The window was closed by the equip above, so it has to be opened again before the selection
    // and caption can be checked.
    ex->OnClickItemEquip();
    EXPECT_EQ(equip->selectEquipItemId, "key");  // the equipment is selected on opening
    EXPECT_EQ(equip->textButtonEquip->text, Adv(T().equipButtonRemove));
    equip->OnClickEquip();
    EXPECT_EQ(ex->GetEquipItemId(), "");
    // Deleting the equipped item takes it off.
    ex->OnClickItemEquip();
    equip->OnClickItem(equip->GetIconData("key"));
    equip->OnClickEquip();
    Run("[iteminfo del id=key]");
    EXPECT_EQ(ex->GetEquipItemId(), "");
}

TEST_F(Items, PresentButtonFollowsThePickAndTheCloseButtonPresentsNothing) {
    Item("key");
    Run("[iteminfo add type=memo id=m name=M desc=D]");
    // True means that the command opened something the story must wait for. The word "attack"
    // brings the present button, and the close button is then hidden, so the player has to present
    // something.
    ASSERT_TRUE(ex->ParseCommand("[itemlist type=item on attack]"));
    ADVItemListWindow* w = List();
    EXPECT_FALSE(w->buttonAttack->interactable());
    EXPECT_FALSE(w->buttonClose->gameObject()->activeSelf());
    Page(w, Tab::Item)->OnClickItem(Page(w, Tab::Item)->GetIconData("key"));
    EXPECT_TRUE(w->buttonAttack->interactable());
    // The pick survives the tab change. The button goes off because the shown page has no pick,
    // and comes on again once the Item tab is back.
    w->SelectTab(Tab::Memo, false);  // the pick is not on this tab
    EXPECT_FALSE(w->buttonAttack->interactable());
    w->SelectTab(Tab::Item, true);
    EXPECT_TRUE(w->buttonAttack->interactable());
    for (const auto& tab : w->listTabInfo) EXPECT_FALSE(tab.tabButton->interactable());  // locked
    w->OnClickAttack();
    // Presenting ends the wait and leaves the item's id in the dictionary, where the script can
    // read it.
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_EQ(ex->GetDicValue("_attackItemId"), "key");
    // Tapped, not presented, then closed: nothing is reported.
    ASSERT_TRUE(ex->ParseCommand("[itemlist type=item on]"));
    // The starting value tells a report of an empty id apart from no report at all.
    std::string reported = "unset";
    ex->ShowItemListWindow(
        true, false, [&](const std::string& id) { reported = id; }, true);
    Page(w, Tab::Item)->OnClickItem(Page(w, Tab::Item)->GetIconData("key"));
    w->OnClickClose();
    EXPECT_EQ(reported, "");
}

// Each window drawn after a tap on each of its tabs: the shown tab in its
// selected picture, every other tab in the plain one.
TEST_F(Items, TheShownTabLooksSelectedAndFollowsATabChange) {
    const engine::Color plain{0.25f, 0.28f, 0.38f, 1}, selected{0.95f, 0.75f, 0.3f, 1};
    // Two flat pictures stand for the two states of a tab, so a single pixel is enough to tell
    // which one was drawn.
    auto atlas = investigation_test::StandInAtlas();
    atlas->Add(investigation_test::Picture("tab_m_1tab", 250, 72, plain));
    atlas->Add(investigation_test::Picture("tab_m_1tab_m_select", 250, 72, selected));
    SpriteAtlasManager::spriteAtlas = atlas;
    Item("key");
    // The tab count is given per window because the tabs are found by their index in the name.
    struct Case {
        const char* window;
        std::function<void()> open;
        int tabs;
    };
    const Case cases[] = {{adv_paths::kEquipWindow, [&] { ex->OnClickItemEquip(); }, 2},
                          {adv_paths::kItemListWindow, [&] { ex->OnClickItemList(); }, 3}};
    for (const Case& c : cases) {
        c.open();
        driver.Step(2);
        auto tab = [&](int i) { return Find(std::string(c.window) + "/" + adv_paths::kTabPrefix + std::to_string(i)); };
        // With three tabs the order is 1, 2, 0 and with two it is 1, 0, so the first tab is tapped
        // only after another one was shown.
        for (int shown = 1; shown <= c.tabs; ++shown) {
            const int index = shown % c.tabs;  // the later tabs, then back to the first
            Tap(tab(index));
            driver.Step(1);
            driver.RenderFrame();
            for (int i = 0; i < c.tabs; ++i) {
                // Left of the caption, inside the picture's frame.
                const engine::Vector2 at = engine::HeadlessDriver::CentreOf(tab(i)) + engine::Vector2{-100, 0};
                // The pictures are 250 wide, so at that size a point 100 left of the centre lies
                // 25 inside the left edge.
                const engine::Color got = driver.renderer().PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
                const engine::Color& want = i == index ? selected : plain;
                // The tolerance must stay below the smallest gap between the two colours. That is
                // blue, with 0.38 against 0.30, so 0.05 still separates them on all three
                // channels.
                EXPECT_NEAR(got.r, want.r, 0.05f) << c.window << " tab " << i << " with tab " << index << " shown";
                EXPECT_NEAR(got.g, want.g, 0.05f) << c.window << " tab " << i << " with tab " << index << " shown";
                EXPECT_NEAR(got.b, want.b, 0.05f) << c.window << " tab " << i << " with tab " << index << " shown";
            }
        }
        // Both windows are hidden so that the one just tested can't cover the next or take its
        // taps.
        ex->advItemEquipWindow->Hide();
        ex->advItemListWindow->Hide();
    }
}

class Choices : public Items {};

// Rows are 120 apart around zero: row i of n sits at 60 * (n - 1) - 120 * i, which gives 120, 0
// and -120 for three.
TEST_F(Choices, ColumnIsCentredFirstOnTop) {
    const std::vector<std::vector<float>> expected = {{0}, {60, -60}, {120, 0, -120}};
    for (const auto& ys : expected) {
        std::vector<ADVManagerEx::ChoiceData> list;
        // Only the first entry is marked as already chosen, so the icon check below sees both
        // states as soon as there are two rows.
        for (size_t i = 0; i < ys.size(); ++i)
            list.emplace_back("c" + std::to_string(i), "T" + std::to_string(i), "t", i == 0,
                              ADVManagerEx::ChoiceData::Type::Choice);
        ADVChoiceManager* m = ADVChoiceManager::Create(ex->parentSelect.get(), list, nullptr);
        ASSERT_NE(m, nullptr);
        size_t i = 0;
        for (auto* c : m->transform()->children()) {
            auto* b = c->gameObject()->GetComponent<ADVChoiceButton>();
            // This has to stop the test before ys is indexed, in case there are more buttons than
            // choices.
            ASSERT_LT(i, ys.size());
            EXPECT_FLOAT_EQ(c->anchoredPosition.y, ys[i]);
            EXPECT_EQ(b->textChoice->text, "T" + std::to_string(i));
            EXPECT_EQ(b->imageChoicedIcon->activeSelf(), i == 0);
            ++i;
        }
        // Catches a column with too few buttons, which the loop alone would pass.
        EXPECT_EQ(i, ys.size());
        engine::Destroy(m->gameObject());
    }
}

// Follows one question window through its whole life: asked, answered with an item, shown again by
// restore, and closed by off.
TEST_F(Choices, PresentRestoreAndClose) {
    Item("key");
    Run("[choice add id=q1 text=Ask target=answer]");
    ASSERT_TRUE(ex->ParseCommand("[pickupchara on name=ハル dress=私服 face=笑顔 type=正面 asktarget=shown]"));
    auto* window = ex->parentSelect->transform()->Find("ADVChoiceWithChara")->gameObject();
    window->GetComponent<ADVChoiceWithChara>()->OnClickShowItem();
    ADVItemListWindow* w = List();
    ASSERT_TRUE(w->gameObject()->activeSelf());
    // The list reports an empty id here, and the question takes that as no answer.
    w->OnClickClose();  // closed without a pick: still waiting
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(ex->IsRunning);
    window->GetComponent<ADVChoiceWithChara>()->OnClickShowItem();
    w->SelectTab(Tab::Item, false);
    Page(w, Tab::Item)->OnClickItem(Page(w, Tab::Item)->GetIconData("key"));
    w->OnClickAttack();
    EXPECT_FALSE(ex->IsRunning);
    // The label comes from asktarget with a star put in front: "shown" becomes "*shown".
    EXPECT_EQ(ex->LabelJump(), "*shown");
    EXPECT_EQ(ex->GetDicValue("_attackItemId"), "key");
    // The window has to outlive the answer, because restore shows this same object again.
    EXPECT_FALSE(window->activeSelf());  // hidden, not gone
    // Restored: shown again with the list reopened, and the host waits.
    EXPECT_TRUE(ex->ParseCommand("[pickupchara restore]"));
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(w->gameObject()->activeSelf());
    // Restore forgets the item presented before, so an old answer can't be read as the new one.
    EXPECT_EQ(ex->GetDicValue("_attackItemId"), "");
    // Closed without a choice: no jump, choices cleared.
    EXPECT_FALSE(ex->ParseCommand("[pickupchara off]"));
    // No frame has been stepped since the command, so the window is only marked for destruction
    // and the pointer can still be read.
    EXPECT_TRUE(window->IsDestroyRequested());
    EXPECT_EQ(ex->LabelJump(), "");
    EXPECT_TRUE(ex->listChoiceData.empty());
    // With the window closed for good there is nothing to show again, so the command doesn't ask
    // the story to wait.
    EXPECT_FALSE(ex->ParseCommand("[pickupchara restore]"));
}

// The other way to answer the question: a choice jumps to its own target and stores "1" under its
// id. Unlike presenting an item, it clears the choices too.
TEST_F(Choices, ChoosingRecordsTheChoiceAndJumps) {
    Run("[choice add id=q1 text=Ask target=answer]");
    ASSERT_TRUE(ex->ParseCommand("[pickupchara on name=ハル asktarget=]"));
    auto* window = ex->parentSelect->transform()->Find("ADVChoiceWithChara")->gameObject();
    // An empty asktarget leaves no label to jump to for a presented item, so the button that opens
    // the list is hidden.
    EXPECT_FALSE(window->GetComponent<ADVChoiceWithChara>()->buttonShowItem->activeSelf());
    auto* list = window->GetComponent<ADVChoiceWithChara>()->Choices();
    list->transform()->children().front()->gameObject()->GetComponent<ADVChoiceButton>()->OnClick();
    EXPECT_FALSE(ex->IsRunning);
    EXPECT_EQ(ex->LabelJump(), "*answer");
    EXPECT_EQ(ex->GetDicValue("q1"), "1");
    EXPECT_TRUE(ex->listChoiceData.empty());
}

}  // namespace
