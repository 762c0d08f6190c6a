/*
 * Runs a shop screen where points buy items: it filters the server's item list by tab or by shop
 * type, shows the matches as a row of thumbnails and keeps price, balance and buttons in step with
 * the selected entry. Start picks the tab and builds the list through InitTradeItemList; after
 * that Update polls the tab widget and the scroller and refreshes when either has moved.
 * itemDataList holds copies of the matching entries in scroller order, so a scroller number is
 * checked with Has and then used as an index. A purchase runs as a coroutine that blocks input
 * during the server calls and ends in the result pop-up.
 */
#include "game/economy/TradeManager.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "game/album/StoryAlbum.h"
#include "game/core/ADVManagerStatics.h"
#include "game/core/Config.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/screens/LabelFile.h"
#include "game/economy/EconomyText.h"
#include "game/economy/GachaItem.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/ShopSideStory.h"
#include "game/economy/ShopWidgets.h"
#include "game/economy/TradePaths.h"
#include "game/flow/ServerCall.h"

namespace economy {

namespace {

using VMS = VELQMainSystem;
using engine::Log;

constexpr engine::Vector2 kThumbSize{420, 380};
constexpr int kAlbumTradeTab = 3, kAlbumTechTab = 4;

// The n-th of the ";"-separated picture names ("" when there are fewer).
std::string PicturePart(const std::string& imagePath, size_t n) {
    std::stringstream in(imagePath);
    std::string part;
    // With "a.png;b.png", n = 0 gives the name for a.png and n = 1 the one for b.png; n = 2 runs
    // out of parts and reaches the empty result.
    for (size_t i = 0; std::getline(in, part, ';'); ++i)
        if (i == n) return PictureName(part);
    return {};
}

// The shop's own texts: the system texts' labels group "Trade".
std::string Label(const std::string& key) { return screens::LabelFrom("Trade", key); }

// A count of hearts as the language writes it ("30個" in Japanese).
std::string Pieces(std::optional<int> n) {
    return SystemTextManager::TextReplace(Label("Count"), "[num]", {std::to_string(n.value_or(0))});
}

// Visibility and clickability are set together, so a button that is shown again does not keep a
// stale interactable state. A null ref is skipped.
void Show(const engine::Ref<engine::Button>& b, bool shown, bool interactable) {
    if (!b) return;
    b->gameObject()->SetActive(shown);
    b->set_interactable(interactable);
}

}  // namespace

VMS::ShopItemData TradeManager::ExtraItem() {
    VMS::ShopItemData item;
    item.shopItemID = "";
    item.shopType = 0;
    item.imagePath = "trade001_main.png;story.png";
    item.enable = 1;
    item.paidPrice = 0;
    item.pointPrice = 0;
    // Limit 1 with count 1 satisfies SoldOut, which makes ButtonUpdate offer the check button
    // instead of the trade button.
    item.purchaseLimit = 1;
    item.purchasedCount = 1;
    item.characterIDs = {kExtraCharacter};
    // GoScenarioAlbum tests this flag to decide whether the present box comes before the album.
    item.isExtraItem = true;
    return item;
}

// Both numbers must be present, so an item without a limit or without a count does not sell out.
// With a limit of 3, a count of 2 is still for sale and a count of 3 is sold out.
bool TradeManager::SoldOut(const VMS::ShopItemData& item) {
    return item.purchaseLimit && item.purchasedCount && *item.purchasedCount >= *item.purchaseLimit;
}

std::string TradeManager::TabCharacter() const {
    const auto& get = VMS::characterGet;
    // With 7 characters, tabs 0 to 5 resolve to characters[1] to characters[6]; tab 6 is past the
    // end and gives an empty string.
    const int i = tabNo + 1;
    return get && i < static_cast<int>(get->characters.size()) ? get->characters[i].characterID : std::string();
}

// Splits one server list between the two shops: the techniques shop takes kTechShopType, the trade
// shop the other types that name the tab's character. An item without characters appears in
// neither, and a tab without a character takes nothing from the server's list.
bool TradeManager::Takes(const VMS::ShopItemData& item) const {
    if (item.characterIDs.empty()) return false;
    if (type == PsychologicalTechniques) return item.shopType == kTechShopType;
    if (item.shopType == kTechShopType) return false;
    const std::string chara = TabCharacter();
    return !chara.empty() &&
           std::find(item.characterIDs.begin(), item.characterIDs.end(), chara) != item.characterIDs.end();
}

void TradeManager::Start() {
    int tab = 0;
    const auto& jump = VMS::bannerJumpCharaID;
    if (jump && !jump->empty() && VMS::characterGet) {
        const auto& characters = VMS::characterGet->characters;
        for (int k = 0; k < static_cast<int>(characters.size()); ++k)
            if (characters[k].characterID == *jump) {
                tab = std::max(0, k - 1);  // the tabs start at the second character
                break;
            }
    }
    if (tabManager) {
        // With 3 tabs, a jump to characters[5] first gives tab 4 and is then cut to 2. The inner
        // max keeps the result at 0 when there are no tabs.
        tab = std::min(tab, std::max(0, tabManager->TabCount() - 1));
        tabManager->ChangeTabWithSelectOnly(tab, true);
    }
    // Must be set before the list is built, because Takes filters by the character of this tab.
    tabNo = tab;
    if (type == PsychologicalTechniques && popUPTitleText) popUPTitleText->SetActive(false);
    InitTradeItemList();
    // The jump ids are cleared only after InitTradeItemList, where FirstSelection still reads
    // bannerJumpID. Left set, they would steer the next visit to a shop as well.
    VMS::bannerJumpCharaID.reset();
    VMS::bannerJumpID.reset();
    if (tabScrollRect && tabManager) ScrollTabsTo(tabScrollRect->gameObject(), tab, tabManager->TabCount());
}

// A changed tab rebuilds the whole list, while a changed scroll position only refreshes price and
// buttons. A negative tab number from the widget is ignored, so the present list stays.
void TradeManager::Update() {
    if (tabManager && tabManager->tabNo != tabNo && tabManager->tabNo >= 0) {
        tabNo = tabManager->tabNo;
        InitTradeItemList();
    }
    if (Current() == prevMyScrollNum) return;
    prevMyScrollNum = Current();
    Log::Info("prevMyScrollNum : " + std::to_string(prevMyScrollNum));
    SetScoreText(prevMyScrollNum);
    ButtonUpdate(-1);
}

// The jump value may hold several ids separated by commas. List order decides, not the order of
// the ids: "b,a" against the entries a, b selects index 0. Without a match the list opens at its
// start.
int TradeManager::FirstSelection() const {
    if (!VMS::bannerJumpID) return 0;
    std::vector<std::string> ids;
    std::stringstream in(*VMS::bannerJumpID);
    for (std::string id; std::getline(in, id, ',');) ids.push_back(id);
    for (int i = 0; i < static_cast<int>(itemDataList.size()); ++i)
        if (std::find(ids.begin(), ids.end(), itemDataList[i].shopItemID) != ids.end()) return i;
    return 0;
}

// Input is off while the list, the widgets and the selection are out of step. The last line turns
// it on again, so an early return added in between would leave the screen dead.
void TradeManager::InitTradeItemList() {
    MyWebRequest::SetInputActive(false);
    itemDataList.clear();
    const bool extraTab = type == Trade && TabCharacter() == kExtraCharacter;
    // Goes in ahead of the server's items, so it sits at index 0 of its tab.
    if (extraTab) itemDataList.push_back(ExtraItem());
    if (VMS::shopItemGet)
        for (const auto& item : VMS::shopItemGet->shopitems)
            if (Takes(item)) itemDataList.push_back(item);
    FillThumbnails();
    const int selection = FirstSelection();
    SetScoreText(selection);
    if (commingSoonText) {
        commingSoonText->gameObject()->SetActive(itemDataList.empty() && !extraTab);
        commingSoonText->text = "配信開始までお待ちください";
    }
    LayOut(content.get());
    if (scrollRect) scrollRect->set_horizontalNormalizedPosition(0);
    // The scroller takes its highest index, not a count: 4 entries give 3 and an empty list gives
    // -1.
    if (thumnailMyScroll) thumnailMyScroll->SetMax(static_cast<int>(itemDataList.size()) - 1);
    // The scroller itself moves only on the next frame. Until then Current() may still give the
    // old position, which is why the price and the buttons get the selection passed in.
    StartCoroutine(DelaySetScroll(selection));
    ButtonUpdate(selection);
    MyWebRequest::SetInputActive(true);
}

void TradeManager::FillThumbnails() {
    std::vector<Thumb> thumbs;
    // The first picture name is the thumbnail; ShowResult uses the second for the result card.
    for (const auto& item : itemDataList) thumbs.push_back({PicturePart(item.imagePath, 0), item.shopItemName});
    economy::FillThumbnails(content.get(), trade_paths::kThumbName, kThumbSize, thumbs);
}

// Has is asked after the wait, as another rebuild may have shortened the list meanwhile. Storing
// the number in prevMyScrollNum keeps Update from taking this jump for a scroll by the player.
engine::Routine TradeManager::DelaySetScroll(int no) {
    co_await engine::NextFrame{};
    if (thumnailMyScroll && Has(no)) thumnailMyScroll->SetNum(no);
    prevMyScrollNum = no;
}

// An index outside the list shows both counts as 0 and clears the limit text. An absent price or
// balance also reads as 0, through Pieces.
void TradeManager::SetScoreText(int no) {
    if (itemDataList.empty() || !Has(no)) {
        SetText(needPointText, Pieces(0));
        SetText(currentText, Pieces(0));
        SetText(limitText, "");
        return;
    }
    SetText(needPointText, Pieces(itemDataList[no].pointPrice));
    SetText(currentText, Pieces(VMS::userStatus ? VMS::userStatus->point : std::nullopt));
}

// Uses forceNo as the index, or the scroller's own position when it is -1. One of the two buttons
// is shown and the other hidden: check for a sold-out entry, trade otherwise, greyed out when
// nothing is selected.
void TradeManager::ButtonUpdate(int forceNo) {
    const int i = forceNo == -1 ? Current() : forceNo;
    if (itemDataList.empty() || !Has(i)) {
        Show(checkButton, false, false);
        Show(tradeButton, true, false);
        return;
    }
    const auto& item = itemDataList[i];
    const bool soldOut = SoldOut(item);
    Show(checkButton, soldOut, true);
    Show(tradeButton, !soldOut, true);
    // The comparison counts only when balance and price are both known, so a missing value does
    // not block the button. A price of 30 with 20 held disables it; with 30 held it stays on.
    const bool known = VMS::userStatus && VMS::userStatus->point && item.pointPrice;
    const bool short_ = known && VMS::userStatus->point.value_or(0) < item.pointPrice.value_or(0);
    // Too few hearts, or an entry without an id that no purchase could name.
    if (tradeButton && (short_ || item.shopItemID.empty())) tradeButton->set_interactable(false);
}

engine::Routine TradeManager::TradeRoutine() {
    const int no = Current();
    if (!Has(no) || itemDataList[no].shopItemID.empty()) co_return;
    // Copied because the coroutine waits several times and the list may be rebuilt in between; the
    // copy is also what the entry is compared with afterwards.
    const std::string id = itemDataList[no].shopItemID;
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) co_return;
    const std::string ask = SystemTextManager::TextReplace(Label(type == Trade ? "AskTrade" : "AskGet"), "[name]",
                                                           {itemDataList[no].shopItemName});
    engine::Routine asked = dialog->ShowDialogYESNO(ask, Label("ConfirmTitle"), MyDialog::M, 36, 0.6f, 36, 1);
    co_await std::move(asked);
    // Fetched again, since the dialog may have gone while the question was open.
    dialog = MyDialog::Instance();
    if (!dialog || !dialog->GetReturnYESNO()) co_return;

    // From here on there is no early exit: a failed call falls through to the last line, which
    // gives the input back.
    MyWebRequest::SetInputActive(false);
    engine::WWWForm form;
    form.AddField("shopItemID", id);
    form.AddField("purchaseType", "point");
    form.AddField("amount", 1);
    form.AddField("lang", Config::GetLanguageCode());
    engine::Routine buy = flow::Call("shopitem/buy", MyWebRequest::YESNO, form);
    if (co_await std::move(buy)) {
        engine::Routine list = flow::Call("shopitem/get", MyWebRequest::OK_RETRY);
        // The list may have moved meanwhile only if input was let through; the entry is looked up again.
        if (co_await std::move(list) && Has(no) && itemDataList[no].shopItemID == id) {
            auto& item = itemDataList[no];
            // itemDataList is a copy from before the purchase, so its count is raised by hand.
            // With a limit of 1, a count of 0 becomes 1 and ButtonUpdate then swaps in the check
            // button.
            if (item.purchasedCount) item.purchasedCount = *item.purchasedCount + 1;
            ShowResult(item);
            SetScoreText(Current());
            ButtonUpdate(-1);
        }
    }
    MyWebRequest::SetInputActive(true);
}

// The first detail with a side story decides what the story button starts; without one the button
// is hidden.
void TradeManager::ShowResult(const VMS::ShopItemData& item) {
    std::string story;
    for (const auto& detail : item.items)
        if (!detail.sideStoryID.empty()) {
            story = detail.sideStoryID;
            break;
        }
    if (gachaItemScript) {
        if (auto& b = gachaItemScript->button) {
            // The card is reused for each purchase. Without clearing, a second result would also
            // start the story of the first.
            b->onClick.RemoveAllListeners();
            b->gameObject()->SetActive(!story.empty());
            engine::Ref<TradeManager> self = this;
            if (!story.empty())
                b->onClick.AddListener([self, story] {
                    if (self) self->StartCoroutine(self->SideStoryScenarioStart(story));
                });
        }
        gachaItemScript->SetItemImage(PicturePart(item.imagePath, 1));
        gachaItemScript->SetTitleText(item.shopItemName);
        gachaItemScript->SetSubText(item.shopItemDescription);
    }
    if (POPUPObject) POPUPObject->SetActive(true);
}

// Nothing changes until the server has accepted the start, so a failed post leaves the player in
// the shop. The id is taken by value because a coroutine can outlive the caller's string.
engine::Routine TradeManager::SideStoryScenarioStart(std::string sideStoryID) {
    engine::Routine start = PostSideStoryStart(std::move(sideStoryID));
    if (!co_await std::move(start)) co_return;
    VMS::isSideStoryPlay = true;
    ScenarioAlbunManager::retTab1No = type == Trade ? kAlbumTradeTab : kAlbumTechTab;
    ScenarioAlbunManager::retTab2No = tabNo;
    ADVManagerStatics::returnScene = "ScenarioAlbum";
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

// For the extra item the first present that leads with kExtraPresentItem decides: an absent or
// non-zero status opens the present box and returns. Status 0, or no such present, goes on to the
// album like any other item.
void TradeManager::GoScenarioAlbum() {
    const int no = Current();
    if (Has(no) && itemDataList[no].isExtraItem && VMS::presentGet) {
        for (const auto& present : VMS::presentGet->presents) {
            if (present.items.empty() || present.items[0].itemMID != kExtraPresentItem) continue;
            if (!present.status || *present.status != 0) {
                if (showMail)
                    showMail();
                else
                    Log::Warning("trade: no present box on this screen");
                return;
            }
            break;
        }
    }
    ScenarioAlbunManager::retTab1No = type == Trade ? kAlbumTradeTab : kAlbumTechTab;
    ScenarioAlbunManager::retTab2No = tabNo;
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("ScenarioAlbum");
}

}  // namespace economy
