#pragma once
// The point-trade shop "Trade" (items per character, by tab) and the
// psychological-techniques shop "Tech" (the items of shop type 1060): hearts
// buy an item, most of which unlock a side story that the result pop-up can
// start at once; a sold-out item's button leads to the story album.
#include <functional>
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
#include "game/flow/ChangeSceneAsync.h"

class GachaItemScript;

namespace economy {

class TradeManager : public engine::MonoBehaviour {
public:
    enum Type : int { Trade = 0, PsychologicalTechniques = 1 };

    static constexpr int kTechShopType = 1060;
    static constexpr const char* kExtraCharacter = "chara_05";
    static constexpr const char* kExtraPresentItem = "trade_004";

    Type type = Trade;
    engine::Ref<ChangeSceneAsync> changeSceneAsync;
    engine::Ref<engine::Button> tradeButton, checkButton;
    engine::Ref<engine::Text> needPointText, currentText, limitText;
    engine::Ref<MyScroll> thumnailMyScroll;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> content;
    engine::Ref<TabManager> tabManager;
    engine::Ref<engine::ScrollRect> tabScrollRect;
    int tabNo = 0;
    // Opens the present box of the same screen (the extra item's reward).
    std::function<void()> showMail;
    int prevMyScrollNum = 0;
    std::vector<VELQMainSystem::ShopItemData> itemDataList;
    engine::Ref<engine::GameObject> POPUPObject;
    engine::Ref<GachaItemScript> gachaItemScript;
    engine::Ref<engine::Text> commingSoonText;
    engine::Ref<engine::GameObject> popUPTitleText;

    // The trade shop's extra item on the "chara_05" tab, always sold out.
    static VELQMainSystem::ShopItemData ExtraItem();
    static bool SoldOut(const VELQMainSystem::ShopItemData& item);

    void TradeItem() { StartCoroutine(TradeRoutine()); }
    void GoScenarioAlbum();
    void InitTradeItemList();
    void SetScoreText(int no);
    void ButtonUpdate(int forceNo);
    engine::Routine DelaySetScroll(int no);
    engine::Routine SideStoryScenarioStart(std::string sideStoryID);

protected:
    void Start() override;
    void Update() override;

private:
    bool Has(int no) const { return no >= 0 && no < static_cast<int>(itemDataList.size()); }
    int Current() const { return thumnailMyScroll ? thumnailMyScroll->GetNum() : prevMyScrollNum; }
    // The tab's character: characters[tab + 1] ("" without one).
    std::string TabCharacter() const;
    bool Takes(const VELQMainSystem::ShopItemData& item) const;
    int FirstSelection() const;
    void FillThumbnails();
    void ShowResult(const VELQMainSystem::ShopItemData& item);
    engine::Routine TradeRoutine();
};

}  // namespace economy
