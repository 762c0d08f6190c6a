#pragma once
// The tab strip: one selected tab out of a list, each drawn in an on or an
// off look, with optional per-tab backgrounds and a linked screen that is
// told which tab was chosen.
//
// Set up inside a BuildScope (the strip selects `tabNo` in Awake):
//   auto* tabs = strip->AddComponent<TabManager>();
//   tabs->tabList = {{.root = t0, .ON = on0, .OFF = off0, .Icon = badge0}, ...};
//   tabs->tabNo = 0;                                   // the opening tab
//   tabs->onTabSelected = [gallery](int no) { gallery->SetStillLine(no); };
// Screens read `tabNo`, restore a remembered tab with ChangeTab and switch
// the `Icon` badges themselves (the strip never touches them). A screen
// whose list is per character passes CharacterNumber(no, isZeroAll) on.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class MyScroll;

class TabManager : public engine::MonoBehaviour {
public:
    struct Tab {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::GameObject> ON;  // shown while selected
        engine::Ref<engine::GameObject> OFF;  // shown while not
        engine::Ref<engine::GameObject> Icon;  // a badge the screens switch
    };

    std::vector<Tab> tabList;
    int tabNo = 0;
    int prevNo = -1;
    std::vector<engine::Ref<engine::GameObject>> bgList;  // one per tab, or empty
    // The linked screen (gallery rows, gacha list, event list); not called
    // for select-only changes.
    std::function<void(int tabNo)> onTabSelected;
    engine::Ref<MyScroll> myScroll;  // optional: a selector showing the tabs

    void ChangeTab(int no) { ChangeTabWithSelectOnly(no, false); }
    // Selecting the tab selected last does nothing, even when a screen wrote
    // another number into `tabNo` meanwhile.
    void ChangeTabWithSelectOnly(int no, bool isSelectOnly);
    // Steps the selection with wrap-around and brings the tab into view.
    void AddNumChangeTab(int add);

    int TabCount() const { return static_cast<int>(tabList.size()); }
    // The character a per-character list asks for: with `isZeroAll` tab 0
    // stands for all characters (0), otherwise tab k is character k + 1.
    static int CharacterNumber(int tabNo, bool isZeroAll) { return isZeroAll ? tabNo : tabNo + 1; }

protected:
    void Awake() override { ChangeTab(tabNo); }

private:
    void BringIntoView(int n, bool forward);
};
