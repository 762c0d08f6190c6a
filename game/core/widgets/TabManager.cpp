#include "game/core/widgets/TabManager.h"

#include <algorithm>

#include "game/core/widgets/MyScroll.h"

namespace {

void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace

void TabManager::ChangeTabWithSelectOnly(int no, bool isSelectOnly) {
    if (no == prevNo) return;
    tabNo = prevNo = no;
    for (int i = 0; i < TabCount(); ++i) {
        Show(tabList[i].ON.get(), i == tabNo);
        Show(tabList[i].OFF.get(), i != tabNo);
    }
    for (size_t i = 0; i < bgList.size(); ++i) Show(bgList[i].get(), static_cast<int>(i) == tabNo);
    if (!isSelectOnly && onTabSelected) onTabSelected(tabNo);
}

void TabManager::AddNumChangeTab(int add) {
    const int count = TabCount();
    if (count == 0) return;
    int n = tabNo + add;
    if (n < 0) n = count - 1;
    if (n >= count) n = 0;
    ChangeTab(n);
    if (myScroll) BringIntoView(n, add >= 1);
}

void TabManager::BringIntoView(int n, bool forward) {
    MyScroll* s = myScroll.get();
    const int visible = static_cast<int>(s->diff);
    // The last visible tab is n when stepping forward.
    const int lastFirst = std::max(0, static_cast<int>(static_cast<float>(n) + 1 - s->diff));
    if (forward) {
        s->SetNum(s->diff > static_cast<float>(n) ? 0 : lastFirst);
        return;
    }
    // Backward: move only when n left the window s..s+diff-1 (a wrap to the
    // last tab leaves it on the right).
    if (n < s->num)
        s->SetNum(n);
    else if (n > s->num + visible - 1)
        s->SetNum(lastFirst);
}
