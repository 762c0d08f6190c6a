#pragma once
// The box gacha "Gacha": the gachas of a character tab in a carousel, the
// owned / total prize counts, a draw of one prize or of every prize left,
// the prize list and the help. Drawn prizes arrive as presents that are
// received at once, then the presentation scene "GachaGet" lies over the
// drawn-prize panel. A side story started from a prize comes back to the
// same tab and gacha.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/widgets/MyScroll.h"
#include "game/core/widgets/TabManager.h"

namespace economy {

class GachaDrawItemListManager;

class GachaManager : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> oneDrawButton, allDrawButton;
    engine::Ref<engine::Text> oneDrawButtonText, allDrawButtonText;
    engine::Ref<engine::Button> prizeListButton;
    engine::Ref<engine::Text> scoreLeftText, scoreRightText;
    engine::Ref<MyScroll> gachaThumnailMyScroll;
    engine::Ref<engine::ScrollRect> gachaScrollRect;
    engine::Ref<engine::GameObject> gachaContent;
    engine::Ref<engine::GameObject> ItemListPOPUP, DrawItemListPOPUP;
    engine::Ref<TabManager> tabManager;
    engine::Ref<engine::ScrollRect> tabScrollRect;
    engine::Ref<engine::Text> commingSoonText;
    engine::Ref<engine::Text> progressText;  // shown while drawn presents are received
    bool isZeroAll = true;

    int prevMyScrollNum = 0;
    std::vector<VELQMainSystem::GachaData> gachaDataList;

    static inline bool isSavedReturnInfo = false;
    static inline int savedReturnInfoTabNo = -1;
    static inline std::string savedReturnInfoGachaId;

    static constexpr const char* kTutorialKey = "velq_tutorial_pop_gacha";

    static void SetReturnInfoGachaId(int tabNo, std::string gachaId);
    static void SetReturnInfoFlag() { isSavedReturnInfo = true; }
    // Tab 0 holds every gacha with a character list; tab t those for
    // character t or for "all".
    static bool BelongsToTab(const VELQMainSystem::GachaData& g, int tab);

    void SetGachaList(int charaNo);
    void SetScoreText(int no);
    void SetDrawButton(int no);
    void GachaOneDraw() { StartCoroutine(GachaDrawCoroutine(false)); }
    void GachaAllDraw() { StartCoroutine(GachaDrawCoroutine(true)); }
    void ShowItemList();
    void GachaInfo();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The gachas of a tab from the last "user/gacha/get", in server order.
    static std::vector<VELQMainSystem::GachaData> GachasOf(int tab);
    // The carousel entries follow gachaDataList, kept objects reused.
    void FillCarousel();
    bool Has(int no) const { return no >= 0 && no < static_cast<int>(gachaDataList.size()); }
    engine::Routine DelaySelect(int no);
    engine::Routine PlaceTabs();
    engine::Routine GachaDrawCoroutine(bool all);
    // Receives the drawn presents one by one; the count received.
    engine::RoutineOf<size_t> ReceivePresents();
    engine::Routine ShowItemListCoroutine();
    void ShowProgress(size_t done, size_t total);
};

}  // namespace economy
