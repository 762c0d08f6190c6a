// The tab strip and the paged scroll selector.
#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestSupport.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetTree.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/TabManager.h"

namespace ui = engine::ui;

namespace {

// Builds tab strips and scroll selectors in code and checks how an index moves through them. A
// TabManager turns a step or a chosen tab into ON, OFF and background states, reports it through
// onTabSelected, and moves the window of a MyScroll if one is attached. The selector keeps its
// index in num, with arrows, item buttons and the normalised scroll position following it. Both
// helpers fill the fields inside a build scope, because the components take their opening state
// from those fields.
class TabsAndScrollTest : public FrameworkTest {
protected:
    // A strip of `count` tabs, each with an ON and an OFF child, opening on `first`.
    TabManager* MakeStrip(int count, int first, std::vector<int>* told = nullptr) {
        // The scope lasts until the return, which holds back the component's start-up: tabList,
        // tabNo and onTabSelected are written after AddComponent, yet the opening selection uses
        // them.
        engine::BuildScope scope;
        engine::GameObject* strip = Make("Strip");
        auto* tabs = strip->AddComponent<TabManager>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* root = Make("Tab" + std::to_string(i), strip);
            // The order is root, ON, OFF, Icon. The background pushed next must share the tab's
            // index, since selection lights both by the same number.
            tabs->tabList.push_back({root, Make("ON", root), Make("OFF", root), Make("Icon", root)});
            tabs->bgList.push_back(Make("Bg" + std::to_string(i), strip));
        }
        tabs->tabNo = first;
        // The callback holds a bare pointer, so the caller's vector must outlive every tab change
        // made on the strip.
        if (told) tabs->onTabSelected = [told](int no) { told->push_back(no); };
        return tabs;
    }
    // A horizontal selector over `items` items of 100 px, `diff` of them visible.
    MyScroll* MakeSelector(int items, float diff, bool vertical = false) {
        engine::BuildScope scope;
        ui::Node content{
            .name = "Content",
            .place = {
                ui::Anchor::TopLeft, {0, 0}, {vertical ? 100.0f : 100.0f * items, vertical ? 100.0f * items : 100.0f}}};
        // The items all sit at the same place: scrolling depends on the content's size, not on
        // where they lie. Five items with diff 1 give 500 px of content in a 100 px view, a range
        // of 400 px, so one index is 0.25 of the normalised position.
        for (int i = 0; i < items; ++i)
            content.children.push_back({.name = "Item" + std::to_string(i),
                                        .place = {ui::Anchor::TopLeft, {0, 0}, {100, 100}},
                                        .image = ui::ImageSpec{},
                                        .parts = {ui::ButtonPart{}}});
        ui::Node view{.name = "View",
                      .place = {ui::Anchor::Center, {0, 0}, {vertical ? 100 : 100 * diff, vertical ? 100 * diff : 100}},
                      .image = ui::ImageSpec{},
                      .parts = {ui::ScrollPart{.horizontal = !vertical, .vertical = vertical}},
                      .children = {content}};
        engine::GameObject* obj = ui::Build(view, static_cast<engine::RectTransform*>(nullptr));
        // Content may then stand outside its range, which the drag cases at -0.2 and 1.3 need.
        obj->GetComponent<engine::ScrollRect>()->movementType = engine::ScrollRect::MovementType::Unrestricted;
        auto* s = obj->AddComponent<MyScroll>();
        s->Content = ui::Binder(obj).Object("Content");
        s->diff = diff;
        // Pushed in item order, because the selector matches a button to num by its place in this
        // list.
        for (int i = 0; i < items; ++i)
            s->buttons.push_back(ui::Binder(obj).Get<engine::Button>("Content/Item" + std::to_string(i)));
        // Each arrow gets a button on its own object, so that hiding one leaves the other three as
        // they are.
        for (auto* arrow : {&s->leftButton, &s->rightButton, &s->topButton, &s->bottomButton}) {
            engine::GameObject* a = Make("Arrow", obj);
            *arrow = a->AddComponent<engine::Button>();
        }
        return s;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->activeSelf(); }
};

}  // namespace

TEST_F(TabsAndScrollTest, CreationSelectsTheOpeningTabAndTellsTheScreen) {
    std::vector<int> told;
    TabManager* tabs = MakeStrip(3, 1, &told);
    EXPECT_EQ(told, std::vector<int>{1});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(tabs->tabList[i].ON), i == 1) << i;
        EXPECT_EQ(Shown(tabs->tabList[i].OFF), i != 1) << i;
        EXPECT_EQ(Shown(tabs->bgList[i]), i == 1) << i;
        EXPECT_TRUE(Shown(tabs->tabList[i].Icon)) << "badges are the screen's";
    }
}

TEST_F(TabsAndScrollTest, ReselectingTheLastTabDoesNothingEvenAfterTabNoWasWritten) {
    std::vector<int> told;
    TabManager* tabs = MakeStrip(3, 0, &told);
    // The first entry in told comes from creation and the second from this call. The repeated call
    // below is compared with the tab last selected, not with tabNo: it returns early even though
    // tabNo says 1, and so leaves that 1 in place.
    tabs->ChangeTab(2);
    tabs->tabNo = 1;
    tabs->ChangeTab(2);
    EXPECT_EQ(told, (std::vector<int>{0, 2}));
    EXPECT_EQ(tabs->tabNo, 1) << "not refreshed";
    // Moves the ON and OFF states without calling onTabSelected, so told keeps its two entries.
    tabs->ChangeTabWithSelectOnly(0, true);
    EXPECT_EQ(told.size(), 2u) << "select-only leaves the screen alone";
    EXPECT_TRUE(Shown(tabs->tabList[0].ON));
}

TEST_F(TabsAndScrollTest, SteppingWrapsAtBothEnds) {
    TabManager* tabs = MakeStrip(5, 0);
    // From 0 a step back gives 4, the last of five tabs, and a step forward from there gives 0
    // again.
    tabs->AddNumChangeTab(-1);
    EXPECT_EQ(tabs->tabNo, 4);
    tabs->AddNumChangeTab(1);
    EXPECT_EQ(tabs->tabNo, 0);
}

TEST_F(TabsAndScrollTest, CharacterNumberFollowsTheAllTab) {
    // With the all-tab present, tab 0 is number 0. Without it the numbers run one ahead of the tab
    // index, so tab 3 gives 4.
    EXPECT_EQ(TabManager::CharacterNumber(0, true), 0);
    EXPECT_EQ(TabManager::CharacterNumber(0, false), 1);
    EXPECT_EQ(TabManager::CharacterNumber(3, false), 4);
}

TEST_F(TabsAndScrollTest, SteppingKeepsTheTabInTheSelectorsView) {
    TabManager* tabs = MakeStrip(6, 0);
    // Three of six tabs fit, so num is the left edge of a window covering num to num + 2, and its
    // highest useful value is 3.
    tabs->myScroll = MakeSelector(6, 3);
    tabs->AddNumChangeTab(1);
    EXPECT_EQ(tabs->myScroll->num, 0) << "tab 1 with diff 3";
    // Four more steps reach tab 5. The window moves just far enough to keep it as the right-hand
    // tab: 5 - 2 = 3.
    for (int i = 0; i < 4; ++i) tabs->AddNumChangeTab(1);
    EXPECT_EQ(tabs->tabNo, 5);
    EXPECT_EQ(tabs->myScroll->num, 3) << "tab 5 is the last visible";
    // Backward inside the window keeps it; past its left edge follows.
    tabs->AddNumChangeTab(-1);
    EXPECT_EQ(tabs->myScroll->num, 3);
    // Tabs 4 and 3 still lie in the window 3 to 5. Tab 2 falls off its left side, so num drops to
    // 2 and the tab becomes the left edge.
    tabs->AddNumChangeTab(-1);
    tabs->AddNumChangeTab(-1);
    EXPECT_EQ(tabs->tabNo, 2);
    EXPECT_EQ(tabs->myScroll->num, 2);
    // Tabs 1 and 0 pull the window left, then the wrap to tab 5 takes it back to 3 in one step.
    tabs->AddNumChangeTab(-1);
    tabs->AddNumChangeTab(-1);
    tabs->AddNumChangeTab(-1);
    EXPECT_EQ(tabs->tabNo, 5) << "wrapped";
    EXPECT_EQ(tabs->myScroll->num, 3);
}

TEST_F(TabsAndScrollTest, CreationTakesMaxFromTheItems) {
    MyScroll* s = MakeSelector(7, 2);
    // Seven items less the two visible leave 5 as the last index. SetMax then replaces that value
    // without regard to the item count.
    EXPECT_FLOAT_EQ(s->GetMax(), 5);
    s->SetMax(6);
    EXPECT_FLOAT_EQ(s->GetMax(), 6);
}

TEST_F(TabsAndScrollTest, StepsStopAtTheEndsWithoutLoopAndWrapWithIt) {
    struct Case {
        bool loop;
        int decFrom0, addFromMax;
    };
    for (const Case c : {Case{false, 0, 4}, Case{true, 4, 0}}) {
        MyScroll* s = MakeSelector(5, 1);
        s->SetMax(4);
        s->Loop = c.loop;
        s->SetNum(0);
        s->DecNum();
        EXPECT_EQ(s->num, c.decFrom0) << c.loop;
        s->SetNum(4);
        s->AddNum();
        EXPECT_EQ(s->num, c.addFromMax) << c.loop;
        // prevnum holds the index from before the step, so it is 4 whether AddNum stayed at the
        // end or wrapped to 0.
        EXPECT_EQ(s->prevnum, 4);
    }
}

TEST_F(TabsAndScrollTest, OnlyTheSelectedItemsButtonIsPressable) {
    MyScroll* s = MakeSelector(5, 1);
    s->SetMax(4);
    // Called before SetNum, which then leaves one button interactable out of the five.
    s->ButtonInit();
    s->SetNum(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->buttons[i]->interactable(), i == 2) << i;
}

TEST_F(TabsAndScrollTest, ArrowsFollowTheEndsUnlessLooping) {
    MyScroll* s = MakeSelector(7, 1);
    s->SetMax(6);
    // At the upper end the right and bottom arrows go together, whatever the scroll direction, and
    // at 0 the left one goes.
    s->SetNum(6);
    EXPECT_FALSE(s->rightButton->gameObject()->activeSelf());
    EXPECT_FALSE(s->bottomButton->gameObject()->activeSelf());
    EXPECT_TRUE(s->leftButton->gameObject()->activeSelf());
    EXPECT_TRUE(s->topButton->gameObject()->activeSelf());
    s->SetNum(0);
    EXPECT_FALSE(s->leftButton->gameObject()->activeSelf());
    EXPECT_TRUE(s->rightButton->gameObject()->activeSelf());
    s->Loop = true;
    // Writing Loop changes no arrow by itself; this call applies it, and the left arrow comes back
    // although num is still 0.
    s->ButtonUpdate();
    EXPECT_TRUE(s->leftButton->gameObject()->activeSelf());
}

TEST_F(TabsAndScrollTest, ScrollingPutsTheSelectionAtItsNormalisedPlace) {
    MyScroll* h = MakeSelector(5, 1);
    h->SetMax(4);
    h->SetNum(1);
    // Index 1 of a highest index 4 is 1 / 4. The vertical position counts from the bottom, so
    // there the same index is 1 - 1 / 4 = 0.75.
    EXPECT_NEAR(h->scrollRect()->horizontalNormalizedPosition(), 0.25f, 1e-4);
    MyScroll* v = MakeSelector(5, 1, true);
    v->SetMax(4);
    v->SetNum(1);
    EXPECT_NEAR(v->scrollRect()->verticalNormalizedPosition(), 0.75f, 1e-4) << "index 0 at the top";
}

TEST_F(TabsAndScrollTest, DraggingRoundsHalvesToTheEvenIndex) {
    struct Case {
        float position;
        bool loop;
        int selected;
    };
    // The position times 4 is rounded, halves going to the even number: 0.625 gives 2.5 and so 2,
    // 0.875 gives 3.5 and so 4. Outside the range, -0.2 rounds to -1, which becomes 4 with Loop
    // and 0 without; 1.3 rounds to 5, which becomes 0 with Loop and 4 without.
    for (const Case c : {Case{0.625f, false, 2}, Case{0.875f, false, 4}, Case{-0.2f, true, 4}, Case{-0.2f, false, 0},
                         Case{1.3f, true, 0}, Case{1.3f, false, 4}}) {
        MyScroll* s = MakeSelector(5, 1);
        s->SetMax(4);
        s->Loop = c.loop;
        s->scrollRect()->set_horizontalNormalizedPosition(c.position);
        // The event stays empty because the index is taken from the scroll rect's position, not
        // from the pointer.
        engine::PointerEventData e;
        s->OnDrag(e);
        EXPECT_EQ(s->num, c.selected) << c.position << " loop " << c.loop;
        // Ending the drag moves the content onto the chosen index: a drag left at 0.625 selects 2
        // and comes to rest at 0.5.
        s->OnEndDrag(e);
        EXPECT_NEAR(s->scrollRect()->horizontalNormalizedPosition(), c.selected / 4.0f, 1e-4) << "snapped";
    }
}
