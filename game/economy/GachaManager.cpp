/*
 * Runs the gacha screen: it lists the gachas of a character tab in a carousel, shows counts and
 * prices for the selected one, and carries out draws. Awake chooses the opening tab and entry from
 * saved return info or a banner jump, Start clears that jump and hooks up the tabs, and Update
 * refreshes texts and buttons when the carousel moves. A draw posts the play, reloads the list,
 * receives the presents one by one, then loads the presentation scene and opens the drawn prizes.
 * Input is off during those server calls, and their exits turn it back on.
 */
#include "game/economy/GachaManager.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/DialogHelper.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/EconomyText.h"
#include "game/economy/GachaItemLists.h"
#include "game/economy/GachaPaths.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/ShopWidgets.h"
#include "game/flow/ServerCall.h"

namespace economy {

namespace {

using VMS = VELQMainSystem;
using engine::Log;

constexpr engine::Vector2 kEntrySize{560, 380};

[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("GachaManager", GachaManager::isSavedReturnInfo,
                                                                  GachaManager::savedReturnInfoTabNo,
                                                                  GachaManager::savedReturnInfoGachaId);

// A tab number is an index into the character list. Missing data or an index out of range gives an
// empty id, which BelongsToTab treats as matching no character.
std::string Characters(int i) {
    const auto& get = VMS::characterGet;
    return get && i >= 0 && i < static_cast<int>(get->characters.size()) ? get->characters[i].characterID
                                                                         : std::string();
}

// Absent counts are taken as 0. With 50 items of which 12 are owned, 38 are left.
int Left(const VMS::GachaData& g) { return g.itemCount.value_or(0) - g.haveItemCount.value_or(0); }

// Drawing all costs the single price times what is left: at 300 points and 38 left, one draw is
// 300 and all are 11400.
int Cost(const VMS::GachaData& g, bool all) { return g.usePaidPoint.value_or(0) * (all ? Left(g) : 1); }

void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->set_interactable(on);
}

}  // namespace

// Stores the place only. Awake ignores it unless isSavedReturnInfo is set as well, so merely
// opening a prize list does not change where the screen opens next time.
void GachaManager::SetReturnInfoGachaId(int tabNo, std::string gachaId) {
    savedReturnInfoTabNo = tabNo;
    savedReturnInfoGachaId = std::move(gachaId);
}

// A gacha without character ids appears on no tab, not even tab 0, which takes all the others.
// Further tabs need the id "all" or their own character's id; the check for an empty character id
// keeps an unknown tab from matching a blank entry.
bool GachaManager::BelongsToTab(const VMS::GachaData& g, int tab) {
    if (g.characterIDs.empty()) return false;
    if (tab == 0) return true;
    const std::string chara = Characters(tab);
    return std::any_of(g.characterIDs.begin(), g.characterIDs.end(),
                       [&](const std::string& id) { return id == "all" || (!chara.empty() && id == chara); });
}

std::vector<VMS::GachaData> GachaManager::GachasOf(int tab) {
    std::vector<VMS::GachaData> list;
    if (VMS::gachaGet)
        for (const auto& g : VMS::gachaGet->gachas)
            if (BelongsToTab(g, tab)) list.push_back(g);
    return list;
}

void GachaManager::Awake() {
    int tab = 0;
    if (isSavedReturnInfo) {
        isSavedReturnInfo = false;
        tab = savedReturnInfoTabNo;
        // Cleared so that the banner search below cannot override the restored tab. The saved
        // gacha id travels on as bannerJumpID, which SetGachaList uses to find the entry.
        VMS::bannerJumpCharaID.reset();
        VMS::bannerJumpID = savedReturnInfoGachaId;
        savedReturnInfoGachaId.clear();
        savedReturnInfoTabNo = -1;
    }
    if (VMS::bannerJumpCharaID && !VMS::bannerJumpCharaID->empty() && VMS::characterGet) {
        const auto& characters = VMS::characterGet->characters;
        for (int i = 0; i < static_cast<int>(characters.size()); ++i)
            if (characters[i].characterID == *VMS::bannerJumpCharaID) tab = i;
    }
    const int tabs = tabManager ? tabManager->TabCount() : 1;
    // The inner max keeps the upper bound at 0 or more when there are no tabs, as std::clamp
    // requires low not to exceed high. A saved tab of -1 becomes 0.
    tab = std::clamp(tab, 0, std::max(0, tabs - 1));
    if (tabManager) tabManager->tabNo = tab;
    SetGachaList(tab);
}

void GachaManager::Start() {
    // These must outlive Awake, whose SetGachaList reads bannerJumpID. Once they are gone,
    // changing tabs opens the first entry.
    VMS::bannerJumpCharaID.reset();
    VMS::bannerJumpID.reset();
    if (tabManager) {
        engine::Ref<GachaManager> self = this;
        tabManager->onTabSelected = [self](int no) {
            if (self) self->SetGachaList(TabManager::CharacterNumber(no, self->isZeroAll));
        };
    }
    StartCoroutine(PlaceTabs());
    DialogHelper::ShowTutorialDialog(kTutorialKey, SystemTextManager::systemTextJson.etc.TutorialGacha, MyDialog::SS);
}

void GachaManager::Update() {
    // Polled each frame, so the remembered index keeps the texts and buttons from being rebuilt
    // while the carousel rests.
    if (!gachaThumnailMyScroll || gachaThumnailMyScroll->GetNum() == prevMyScrollNum) return;
    prevMyScrollNum = gachaThumnailMyScroll->GetNum();
    Log::Info("prevMyScrollNum : " + std::to_string(prevMyScrollNum));
    SetScoreText(prevMyScrollNum);
    SetDrawButton(prevMyScrollNum);
}

engine::Routine GachaManager::PlaceTabs() {
    co_await engine::WaitForSeconds{0.1f};
    if (!tabManager) co_return;
    tabManager->ChangeTabWithSelectOnly(tabManager->tabNo, true);
    if (tabScrollRect) {
        ScrollTabsTo(tabScrollRect->gameObject(), tabManager->tabNo, tabManager->TabCount());
        if (auto* scroll = tabScrollRect->GetComponent<MyScroll>()) {
            engine::PointerEventData none;
            scroll->OnDrag(none);
        }
    }
}

// Replaces the list and everything drawn from it. The entry to select is the jump target if it is
// on this tab, otherwise the first; the texts are set at once, while the carousel itself moves a
// frame later in DelaySelect.
void GachaManager::SetGachaList(int charaNo) {
    gachaDataList = GachasOf(charaNo);
    FillCarousel();
    int no = 0;
    if (VMS::bannerJumpID)
        for (int i = 0; i < static_cast<int>(gachaDataList.size()); ++i)
            if (gachaDataList[i].gachaID == *VMS::bannerJumpID) no = i;
    SetScoreText(no);
    SetDrawButton(no);
    if (commingSoonText) {
        commingSoonText->gameObject()->SetActive(gachaDataList.empty());
        if (gachaDataList.empty())
            commingSoonText->text = SystemTextManager::GetSystemTextAutoLanguageSelect(
                SystemTextManager::systemTextJson.etc.underConstruction);
    }
    LayOut(gachaContent.get());
    if (gachaScrollRect) gachaScrollRect->set_horizontalNormalizedPosition(0);
    // The maximum is the last index, not the count: 4 gachas give 3, and an empty list gives -1.
    if (gachaThumnailMyScroll) gachaThumnailMyScroll->SetMax(static_cast<int>(gachaDataList.size()) - 1);
    StartCoroutine(DelaySelect(no));
}

void GachaManager::FillCarousel() {
    std::vector<Thumb> thumbs;
    for (const auto& g : gachaDataList) thumbs.push_back({PictureName(g.imagePath), g.name});
    FillThumbnails(gachaContent.get(), gacha_paths::kThumbName, kEntrySize, thumbs);
}

engine::Routine GachaManager::DelaySelect(int no) {
    co_await engine::NextFrame{};
    // The index is checked again because the list may have been replaced during the frame's wait.
    if (gachaThumnailMyScroll && Has(no)) gachaThumnailMyScroll->SetNum(no);
    // Recording the index here keeps Update from repeating the refresh that SetGachaList has
    // already done.
    prevMyScrollNum = no;
}

void GachaManager::SetScoreText(int no) {
    const bool has = Has(no);
    SetText(scoreLeftText, has ? std::to_string(gachaDataList[no].haveItemCount.value_or(0)) : "0");
    SetText(scoreRightText, has ? std::to_string(gachaDataList[no].itemCount.value_or(0)) : "0");
}

// The prize list opens for any listed gacha, but drawing needs owned and total counts that differ.
// A gacha at 50 of 50 shows price 0 with both buttons off, and so does one where both counts are
// absent.
void GachaManager::SetDrawButton(int no) {
    SetInteractable(prizeListButton, !gachaDataList.empty());
    // No id, nothing to post: the buttons stay off rather than send an empty draw.
    const bool drawable = Has(no) && !gachaDataList[no].gachaID.empty() &&
                          gachaDataList[no].haveItemCount != gachaDataList[no].itemCount;
    SetText(oneDrawButtonText, drawable ? std::to_string(Cost(gachaDataList[no], false)) : "0");
    SetText(allDrawButtonText, drawable ? std::to_string(Cost(gachaDataList[no], true)) : "0");
    SetInteractable(oneDrawButton, drawable);
    SetInteractable(allDrawButton, drawable);
}

void GachaManager::ShowProgress(size_t done, size_t total) {
    if (!progressText) return;
    // A single present shows no progress line, as there is nothing to count through.
    progressText->gameObject()->SetActive(total > 1);
    progressText->text = SystemTextManager::TextReplace(
        SystemTextManager::TextReplace(ShopCaption("Receiving"), "[num]", {std::to_string(done)}), "[max]",
        {std::to_string(total)});
}

// Presents are received strictly in order, and the first failed call ends the loop. The result
// counts those received before it: if the fourth of ten fails, it is 3.
engine::RoutineOf<size_t> GachaManager::ReceivePresents() {
    // Held by value, so the loop does not lean on a reference to the static across its waits.
    const auto play = VMS::gachaPlay;
    const size_t total = play ? play->present.size() : 0;
    size_t received = 0;
    for (; received < total; ++received) {
        ShowProgress(received, total);
        const auto& id = play->present[received].presentID;
        // Asked rather than sent again for ever: the player may stop here and
        // keep what has arrived; the rest stays in the present box.
        engine::Routine use = flow::Call("user/present/use", MyWebRequest::YESNO,
                                         flow::Form("presentID", id ? std::to_string(*id) : std::string()));
        if (!co_await std::move(use)) break;
    }
    ShowProgress(received, total);
    if (progressText) progressText->gameObject()->SetActive(false);
    co_yield received;
}

engine::Routine GachaManager::GachaDrawCoroutine(bool all) {
    // The cost, the id and the place to come back to are all the selected entry's.
    const int no = gachaThumnailMyScroll ? gachaThumnailMyScroll->GetNum() : prevMyScrollNum;
    if (!Has(no) || gachaDataList[no].gachaID.empty()) co_return;
    // A copy, because gachaDataList is reassigned further down and may change during the waits.
    const VMS::GachaData g = gachaDataList[no];
    const auto& status = VMS::userStatus;
    // An unknown coin balance does not stop the draw here. Input is still on at this point, so
    // these early returns have nothing to restore.
    if (status && status->coin && *status->coin < Cost(g, all)) co_return;

    // From here on, each way out has to turn input on again, or the screen stays locked.
    MyWebRequest::SetInputActive(false);
    const int tab = tabManager ? tabManager->tabNo : 0;
    Log::Info("tab:" + std::to_string(tab) + " gachaId:" + g.gachaID);
    // Saved before the draw, so a side story started from the drawn prizes can return to this tab
    // and gacha.
    SetReturnInfoGachaId(tab, g.gachaID);
    engine::Routine play = flow::Call("user/gacha/play", MyWebRequest::YESNO,
                                      flow::Form("gachaID", g.gachaID, "all", all ? "true" : "false"));
    if (!co_await std::move(play)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    engine::Routine get = flow::Call("user/gacha/get", MyWebRequest::YESNO);
    if (!co_await std::move(get)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    engine::RoutineOf<size_t> receive = ReceivePresents();
    const size_t received = co_await std::move(receive);
    const size_t drawn = VMS::gachaPlay ? VMS::gachaPlay->present.size() : 0;

    gachaDataList = GachasOf(TabManager::CharacterNumber(tab, isZeroAll));
    FillCarousel();
    if (gachaThumnailMyScroll) gachaThumnailMyScroll->SetMax(static_cast<int>(gachaDataList.size()) - 1);
    // Called directly because Update reacts only to a changed index, and a draw leaves the same
    // entry selected with new counts.
    SetScoreText(no);
    SetDrawButton(no);
    // Prizes were drawn but none was received, so there is nothing to present; the counts and
    // buttons above are already refreshed.
    if (drawn > 0 && received == 0) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Holds a number only when receiving stopped early: 3 of 10 stores 3, while 10 of 10 stores
    // nothing.
    drawnReceived = received < drawn ? std::optional<size_t>(received) : std::nullopt;
    co_await engine::NextFrame{};
    // Additive, so the gacha screen stays loaded beneath the presentation, which covers the panel
    // opened below.
    engine::AsyncOp load =
        engine::SceneManager::LoadSceneAsync(gacha_paths::kGetScene, engine::LoadSceneMode::Additive);
    co_await load;
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(gacha_paths::kGetScene));
    MyWebRequest::SetInputActive(true);
    if (!DrawItemListPOPUP) co_return;
    auto* panel = DrawItemListPOPUP->GetComponent<GachaDrawItemListManager>();
    if (panel) panel->received = drawnReceived;
    // Activating a panel that is already active would not run OnEnable, so an open one is refilled
    // by hand; a closed one fills itself when shown.
    if (DrawItemListPOPUP->activeSelf() && panel)
        panel->SetDrawItemList();
    else
        DrawItemListPOPUP->SetActive(true);
}

// Input goes off before the coroutine starts, and the coroutine turns it back on along each of its
// exits.
void GachaManager::ShowItemList() {
    MyWebRequest::SetInputActive(false);
    StartCoroutine(ShowItemListCoroutine());
}

engine::Routine GachaManager::ShowItemListCoroutine() {
    const int no = gachaThumnailMyScroll ? gachaThumnailMyScroll->GetNum() : prevMyScrollNum;
    if (!Has(no) || gachaDataList[no].gachaID.empty()) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // The id is copied because the list may be replaced while the server call is awaited.
    const std::string id = gachaDataList[no].gachaID;
    const int tab = tabManager ? tabManager->tabNo : 0;
    Log::Info("tab:" + std::to_string(tab) + " gachaId:" + id);
    SetReturnInfoGachaId(tab, id);
    engine::Routine detail = flow::Call("user/gacha/detail", MyWebRequest::YESNO, flow::Form("gachaID", id));
    if (!co_await std::move(detail)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // The panel is opened after the details have arrived, since its rows are read from them as it
    // fills.
    co_await engine::NextFrame{};
    if (ItemListPOPUP) {
        auto* panel = ItemListPOPUP->GetComponent<GachaItemListManager>();
        if (ItemListPOPUP->activeSelf() && panel)
            panel->SetItemList();
        else
            ItemListPOPUP->SetActive(true);
    }
    MyWebRequest::SetInputActive(true);
}

void GachaManager::GachaInfo() {
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) return;
    const auto& entry = SystemTextManager::systemTextJson.faq.aboutGacha;
    StartCoroutine(dialog->ShowDialogCLOSE(SystemTextManager::GetSystemTextAutoLanguageSelect(entry),
                                           SystemTextManager::GetSystemTitleAutoLanguageSelect(entry), MyDialog::M));
}

}  // namespace economy
