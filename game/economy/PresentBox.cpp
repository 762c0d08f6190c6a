/*
 * Runs the present box from the last list in VELQMainSystem::presentGet. Opening posts for a fresh
 * list, rebuilds the rows and reveals the pop-up once it is laid out. Rows are kept between
 * rebuilds under a key of tab, present id and occurrence. Receiving runs in coroutines that remove
 * rows on success and then recheck the attention marks. Two static flags reach the box from
 * outside: one asks for a recheck at the next Update, the other makes a freshly loaded box open
 * itself in Start. The opening and receiving coroutines switch input back on at every exit.
 */
#include "game/economy/PresentBox.h"

#include <algorithm>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "game/assets/SpriteAtlasManager.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/economy/EconomyText.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/NoticeLabels.h"
#include "game/economy/PresentBoxList.h"
#include "game/economy/PresentBoxPaths.h"
#include "game/economy/PresentReceive.h"

namespace economy {

namespace {

const auto& Etc() { return SystemTextManager::systemTextJson.etc; }

// A panel without a CanvasGroup is left as it is.
void SetAlpha(const engine::Ref<engine::GameObject>& panel, float alpha) {
    if (!panel) return;
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

std::string Counted(const char* caption, size_t done, size_t total) {
    // The inner call fills "[num]" and the outer one "[max]": a caption "[num]/[max]" with 3 and
    // 12 becomes "3/12".
    return SystemTextManager::TextReplace(
        SystemTextManager::TextReplace(NoticeCaption(caption), "[num]", {std::to_string(done)}), "[max]",
        {std::to_string(total)});
}

}  // namespace

void MailManager::Awake() {
    SetText(historyText, SystemTextManager::GetSystemTextAutoLanguageSelect(Etc().displayHistoryFor14Days));
    SetText(noUnreceivedText, SystemTextManager::GetSystemTextAutoLanguageSelect(Etc().thereAreNoUnreceivedItems));
    // The scene builder sets only the unreceived template; this one is loaded by its path unless
    // something has set it already.
    if (!mail_item_S_Recieved_prefab) mail_item_S_Recieved_prefab = engine::Resources::LoadTemplate(kReceivedTemplate);
    SetActive(mailCanvas, false);
}

void MailManager::Start() {
    CheckSurprisedMark();
    if (showOnStart) {
        // Cleared before opening, because the flag is static and would make the next loaded box
        // open unasked.
        showOnStart = false;
        ShowMail();
    }
}

void OpenPresentBox() {
    if (auto* manager = engine::GameObject::Find(present_paths::kManager)) {
        if (auto* mail = manager->GetComponent<MailManager>()) {
            mail->ShowMail();
            return;
        }
    }
    // Set before the load starts, since the new manager reads it in Start.
    MailManager::showOnStart = true;
    engine::SceneManager::LoadSceneAsync(present_paths::kScene, engine::LoadSceneMode::Additive);
}

void MailManager::Update() {
    // The flag is static, so a recheck can be asked for while no box is loaded; it waits for the
    // next manager. Several requests before one Update cost a single check.
    if (isChackSurprisedMark) CheckSurprisedMark();
}

void MailManager::CheckSurprisedMark() {
    isChackSurprisedMark = false;
    const bool unreceived = VELQMainSystem::presentGet && HasUnreceivedPresent(*VELQMainSystem::presentGet);
    SetActive(surprisedmark, unreceived);
    SetActive(popupSurprisedmark, unreceived);
    // The status is part of the test so that the text stays hidden on the history tab.
    if (noUnreceivedText) noUnreceivedText->gameObject()->SetActive(!unreceived && status_ == kPresentUnreceived);
}

void MailManager::ShowMail() {
    MyWebRequest::SetInputActive(false);
    StartCoroutine(ShowMailCoroutine());
}

engine::Routine MailManager::ShowMailCoroutine() {
    MyWebRequest::SetInputActive(false);
    engine::Routine get = MyWebRequest::Post("user/present/get", MyWebRequest::YESNO);
    // A failed fetch changes neither the rows nor the pop-up; it only gives input back.
    if (!co_await std::move(get)) {
        MyWebRequest::SetInputActive(true);
        co_return;
    }
    // Takes away a stop message left by an earlier receive all.
    SetActive(progressText ? progressText->gameObject() : nullptr, false);
    // Runs before the mark check, which reads the status stored here.
    SetMailList(kPresentUnreceived);
    // The marks follow the list just fetched.
    CheckSurprisedMark();
    SetActive(mailCanvas, true);
    // The pop-up has to be active to be laid out, so it is kept transparent meanwhile. After one
    // frame the layout is forced and the list scrolled to its top, position 1; a frame later it is
    // shown, and the player does not see rows jump.
    SetAlpha(mailCanvas, 0);
    co_await engine::NextFrame{};
    if (mailContent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(mailContent->transform());
    if (mailScrollRect) mailScrollRect->set_verticalNormalizedPosition(1);
    co_await engine::NextFrame{};
    SetAlpha(mailCanvas, 1);
    MyWebRequest::SetInputActive(true);
}

// Switching tabs sends no request; it shows the list fetched last.
void MailManager::ChangeStatus(int status) { SetMailList(status); }

// Rebuilds the list for one tab: existing rows are looked up by key, missing ones are made from
// the tab's template, and each is placed and filled again. Without a present list the tab ends up
// empty.
void MailManager::SetMailList(int status) {
    status_ = status;
    std::map<RowKey, engine::Ref<engine::GameObject>> kept;
    std::map<std::string, int> seen;
    const engine::Template* templ = status == kPresentUnreceived ? mail_item_S_prefab : mail_item_S_Recieved_prefab;
    const auto& list = VELQMainSystem::presentGet;
    int index = 0;
    for (size_t i : list ? PresentRowsFor(*list, status) : std::vector<size_t>{}) {
        const std::string& id = list->presents[i].presentID;
        // The count tells repeated ids apart: two unreceived presents "a" get the keys {1, "a", 0}
        // and {1, "a", 1}, and so a row each.
        const RowKey key{status, id, seen[id]++};
        auto found = rows_.find(key);
        engine::GameObject* go = found != rows_.end() ? found->second.get() : nullptr;
        if (!go && templ && mailContent) {
            go = engine::Instantiate(*templ, mailContent->transform());
            if (go) {
                go->SetActive(true);
                go->transform()->localRotationZ = transform()->localRotationZ;
            }
        }
        if (!go) continue;
        // The index advances only for rows that exist, so a row that could not be made leaves no
        // gap in the order.
        go->transform()->SetSiblingIndex(index++);
        FillRow(go->GetComponent<MailItemScript>(), i, status);
        kept[key] = go;
    }
    // What was not kept belongs to the other tab or to a present no longer listed. The status is
    // part of the key, so a tab change replaces all rows.
    for (auto& [key, go] : rows_)
        if (go && !kept.count(key)) engine::Destroy(go.get());
    rows_ = std::move(kept);
    SetListControls(status, !rows_.empty());
    if (mailContent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(mailContent->transform());
}

void MailManager::FillRow(MailItemScript* row, size_t index, int status) {
    if (!row) return;
    // The index must come from the current list, as it does in SetMailList; a list fetched later
    // may order its presents differently.
    const PresentList& present = VELQMainSystem::presentGet->presents[index];
    SetText(row->titleText, PresentRowTime(present, status));
    SetText(row->DescriptionText, present.presentDescription);
    if (row->itemIconObject) {
        if (auto* icon = row->itemIconObject->GetComponent<SpriteAtlasManager>())
            icon->filename = PictureName(present.presentImagePath);
        // Switched off and on again, the icon loads its sprite by name.
        row->itemIconObject->SetActive(false);
        row->itemIconObject->SetActive(true);
    }
    if (!row->recieveButton) return;
    // A reused row still carries its listener from the last fill; without this, one tap would post
    // once for every rebuild.
    row->recieveButton->onClick.RemoveAllListeners();
    row->recieveButton->gameObject()->SetActive(status == kPresentUnreceived);
    if (status != kPresentUnreceived) return;
    engine::Ref<MailManager> self = this;
    // The id is copied because the list may be replaced before the tap; the Ref makes a tap after
    // the manager is gone do nothing.
    const std::string id = present.presentID;
    row->recieveButton->onClick.AddListener([self, id] {
        if (self) self->StartCoroutine(self->ReceiveCoroutine(id));
    });
}

void MailManager::SetListControls(int status, bool hasRows) {
    const bool unreceived = status == kPresentUnreceived;
    if (receiveAll) {
        receiveAll->gameObject()->SetActive(unreceived);
        receiveAll->set_interactable(unreceived && hasRows);
    }
    if (historyText) historyText->gameObject()->SetActive(!unreceived);
    if (noUnreceivedText) noUnreceivedText->gameObject()->SetActive(unreceived && !hasRows);
    SetActive(unAcquiredOnImageObj, unreceived);
    SetActive(acquiredOnImageObj, !unreceived);
}

void MailManager::RemoveRows(const std::vector<std::string>& presentIDs) {
    for (auto it = rows_.begin(); it != rows_.end();) {
        // Compares the id alone, so every occurrence of a repeated id goes together.
        const bool gone = std::find(presentIDs.begin(), presentIDs.end(), it->first.presentID) != presentIDs.end();
        if (gone && it->second) engine::Destroy(it->second.get());
        it = gone ? rows_.erase(it) : std::next(it);
    }
    // Only the unreceived tab offers receive all; on the other tab the button's state is left
    // alone.
    if (status_ == kPresentUnreceived && receiveAll) receiveAll->set_interactable(!rows_.empty());
}

void MailManager::ClearRows() {
    for (auto& [key, go] : rows_)
        if (go) engine::Destroy(go.get());
    rows_.clear();
    if (receiveAll) receiveAll->set_interactable(false);
}

engine::Routine MailManager::ReceiveCoroutine(std::string presentID) {
    engine::Routine receive = ReceivePresent(presentID);
    if (co_await std::move(receive)) {
        RemoveRows({presentID});
        CheckSurprisedMark();
    }
    MyWebRequest::SetInputActive(true);
}

void MailManager::ReceiveAll() { StartCoroutine(ReceiveAllCoroutine()); }

engine::Routine MailManager::ReceiveAllCoroutine() {
    // Collected before the first wait, so the total shown stays the same throughout.
    const std::vector<std::string> ids = VELQMainSystem::presentGet ? PresentReceiveAllIds(*VELQMainSystem::presentGet)
                                                                    : std::vector<std::string>{};
    engine::Ref<engine::Text> progress = progressText;
    SetText(progress, Counted("Receiving", 0, ids.size()));
    SetActive(progress ? progress->gameObject() : nullptr, true);
    size_t received = 0;
    // The count lives in this coroutine's frame, which waits until the receiving ends, so the
    // callback may hold it by reference. It keeps the last reported number for the stop message: a
    // stop after 3 of 10 shows 3 and 10.
    engine::Routine all = ReceiveAllPresents(ids, [progress, &received](size_t done, size_t total) {
        received = done;
        SetText(progress, Counted("Receiving", done, total));
    });
    const bool ok = co_await std::move(all);
    if (ok) {
        ClearRows();
        SetActive(progress ? progress->gameObject() : nullptr, false);
    } else {
        // The list stays as it was; the next opening fetches what the server kept.
        SetText(progress, Counted("ReceiveStopped", received, ids.size()));
    }
    CheckSurprisedMark();
    MyWebRequest::SetInputActive(true);
}

}  // namespace economy
