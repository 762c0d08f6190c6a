/*
 * Runs the event list screen: it picks the opening tab, fills the strip with a picture row for
 * each listed event and keeps the price, progress, time and buttons in step with the selected row.
 * SetEventList rebuilds all of this for one tab; afterwards Update polls the strip's selector and
 * refreshes the texts and buttons when its number moves. The shared state is eventList: a selector
 * number is an index into it, so it is refilled together with the rows.
 */
#include "game/events/EventList.h"

#include "engine/core/Log.h"
#include "game/core/DialogHelper.h"
#include "game/core/MyDialog.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/ItemPicture.h"
#include "game/events/EventListModel.h"

namespace events {
namespace {

// The tab of the banner's character: its index in the character list (one
// less without the all-characters tab), 0 when it is not there.
int BannerTab(bool isZeroAll) {
    const auto& id = VELQMainSystem::bannerJumpCharaID;
    if (!id || id->empty() || !VELQMainSystem::characterGet) return 0;
    const auto& characters = VELQMainSystem::characterGet->characters;
    for (size_t i = 0; i < characters.size(); ++i)
        if (characters[i].characterID == *id) return isZeroAll ? static_cast<int>(i) : static_cast<int>(i) - 1;
    return 0;
}

// Gives a copy, empty while no event reply is stored, so the caller needs no null check.
std::vector<VELQMainSystem::VELQEvent> AllEvents() {
    return VELQMainSystem::eventGet ? VELQMainSystem::eventGet->events : std::vector<VELQMainSystem::VELQEvent>{};
}

}  // namespace

void EventManager::Start() {
    VELQMainSystem::isEventStoryPlay = false;
    const int tab = BannerTab(isZeroAll);
    if (tabManager) {
        tabManager->ChangeTabWithSelectOnly(tab, true);
        tabManager->tabNo = tab;
    }
    SetEventList(tab);
}

void EventManager::Update() {
    // The jump ids are dropped only now, after Start has used them for the tab and the row. From
    // here on JumpRow gets an empty id, so a later tab change selects row 0.
    if (firstFrame_) {
        firstFrame_ = false;
        VELQMainSystem::bannerJumpCharaID.reset();
        VELQMainSystem::bannerJumpID.reset();
        if (tabScrollRect && tabManager) {
            // One tab has no position to divide by: it sits at the start.
            const int last = tabManager->TabCount() - 1;
            // Scrolls the tab bar in proportion to the tab: tab 2 of 5 gives 2 / 4 = 0.5.
            tabScrollRect->set_horizontalNormalizedPosition(
                last > 0 ? static_cast<float>(tabManager->tabNo) / static_cast<float>(last) : 0.0f);
        }
        DialogHelper::ShowTutorialDialog("velq_tutorial_pop_event", SystemTextManager::systemTextJson.etc.TutorialEvent,
                                         MyDialog::SS);
    }
    if (!eventThumnailMyScroll) return;
    const int index = eventThumnailMyScroll->GetNum();
    if (index != prevMyScrollNum) {
        prevMyScrollNum = index;
        SetScoreText(index);
        // A negative number makes ButtonUpdate read the row from the selector itself.
        ButtonUpdate(-1);
    }
}

void EventManager::SetEventList(int charaNo) {
    eventList.clear();
    BeginRows(eventContent.get(), eventHeaderFooterObject);
    eventList = ListedEvents(AllEvents(), charaNo);
    for (const auto& e : eventList) {
        // A row that can't be made is skipped, but its event stays in eventList.
        if (ThumnailScript* row = AddRow(eventContent.get(), eventThumnailObject)) {
            row->SetThumnailImage(economy::PictureName(FirstPicture(e.eventMainImages)));
            row->SetText(TimeCaption(e));
        }
    }
    EndRows(eventContent.get(), eventHeaderFooterObject);
    const int row = JumpRow(eventList, VELQMainSystem::bannerJumpID.value_or(""));
    if (commingSoonText) {
        commingSoonText->gameObject()->SetActive(eventList.empty());
        if (eventList.empty())
            commingSoonText->text = SystemTextManager::GetSystemTextAutoLanguageSelect(
                SystemTextManager::systemTextJson.etc.underConstruction);
    }
    // The selector gets its new number only in the next frame, through DelaySetScroll. Until then
    // it may still hold the old tab's number, so the row is passed to the texts and buttons
    // directly.
    SetScoreText(row);
    if (eventScrollRect) eventScrollRect->set_horizontalNormalizedPosition(0);
    // An empty list sets the maximum to -1.
    if (eventThumnailMyScroll) eventThumnailMyScroll->SetMax(static_cast<int>(eventList.size()) - 1);
    StartCoroutine(DelaySetScroll(row));
    ButtonUpdate(row);
}

engine::Routine EventManager::DelaySetScroll(int no) {
    co_await engine::NextFrame{};
    if (eventThumnailMyScroll) eventThumnailMyScroll->SetNum(no);
    // Recorded together with SetNum so that Update doesn't take the jump for a new selection.
    prevMyScrollNum = no;
}

void EventManager::SetScoreText(int no) {
    const ScoreTexts t = ScoreFor(eventList, no);
    if (needCoinText) needCoinText->text = t.needCoin;
    if (progressText) progressText->text = t.progress;
    if (limitText) limitText->text = t.limit;
}

void EventManager::ButtonUpdate(int forceNo) {
    // Zero or more names the row; a negative number asks the selector, or means row 0 without one.
    const int no = forceNo >= 0 ? forceNo : (eventThumnailMyScroll ? eventThumnailMyScroll->GetNum() : 0);
    const JoinButtons b = ButtonsFor(eventList, no);
    if (joinButton) {
        joinButton->gameObject()->SetActive(b.joinShown);
        joinButton->set_interactable(b.joinInteractable);
    }
    if (joiningButton) {
        joiningButton->gameObject()->SetActive(b.joiningShown);
        joiningButton->set_interactable(b.joiningShown);
    }
}

// The pointer leads into eventList, so it must not be kept across a SetEventList call, which
// refills the vector.
const VELQMainSystem::VELQEvent* EventManager::Selected() const {
    const int no = eventThumnailMyScroll ? eventThumnailMyScroll->GetNum() : 0;
    if (no < 0 || no >= static_cast<int>(eventList.size())) return nullptr;
    return &eventList[static_cast<size_t>(no)];
}

void EventManager::JoinEvent() {
    // While joining_ is set, a further press starts no second coroutine.
    if (!joining_) StartCoroutine(JoinEventCoroutine());
}

void EventManager::GoEventMain() {
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("EventMain");
}

}  // namespace events
