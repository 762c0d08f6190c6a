/*
 * Shows one tip of a list at a time. The stepping and random methods pick an index and pass it to
 * ShowOnly, which switches the objects and records the index in prevNo for the next pick.
 */
#include "game/core/widgets/Tips.h"

#include <random>

void TipsScript::Awake() {
    if (TipsList.empty()) return;
    if (TipsList[0]) TipsList[0]->SetActive(true);
    prevNo = 0;
}

void TipsScript::ShowOnly(int index) {
    for (size_t i = 0; i < TipsList.size(); ++i)
        if (TipsList[i]) TipsList[i]->SetActive(static_cast<int>(i) == index);
    prevNo = index;
}

void TipsScript::RandomShow() {
    const int n = static_cast<int>(TipsList.size());
    // With one tip there is no other to find: it stays.
    if (n < 2) return;
    static std::mt19937 rng{std::random_device{}()};
    int index = prevNo;
    while (index == prevNo) index = std::uniform_int_distribution<int>(0, n - 1)(rng);
    ShowOnly(index);
}

void TipsScript::ChangeTipsAdd() {
    const int n = static_cast<int>(TipsList.size());
    if (n == 0) return;
    // With three tips, index 2 wraps to 0; a prevNo of -1 also leads to 0.
    ShowOnly(prevNo + 1 < n ? prevNo + 1 : 0);
}

void TipsScript::ChangeTipsDec() {
    const int n = static_cast<int>(TipsList.size());
    if (n == 0) return;
    ShowOnly(prevNo - 1 < 0 ? n - 1 : prevNo - 1);
}
