#include "game/economy/NoticeBoard.h"

#include "engine/app/World.h"
#include "engine/core/SceneManager.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/ui/Layout.h"
#include "game/assets/MyAssetBundleManager.h"
#include "game/core/DialogHelper.h"
#include "game/core/EventLimitOver.h"
#include "game/core/MyDialog.h"
#include "game/core/MyWebRequest.h"
#include "game/core/SystemTextManager.h"
#include "game/economy/EconomyText.h"
#include "game/economy/ItemPicture.h"
#include "game/economy/NoticeBoardPaths.h"

namespace economy {

namespace {

namespace paths = notice_paths;
using engine::GameObject;

constexpr const char* kHomeTutorialKey = "velq_tutorial_pop_home";

// Forced notices are shown once per run of the program.
[[maybe_unused]] const bool kStatics = engine::World::KeepStatics("InfoManager", InfoManager::forceViewChecked);

const auto& Etc() { return SystemTextManager::systemTextJson.etc; }

void Input(bool on) { MyWebRequest::SetInputActive(on); }

void SetMovement(const engine::Ref<engine::ScrollRect>& scroll, engine::ScrollRect::MovementType type) {
    if (scroll) scroll->movementType = type;
}

// Lays the content out now and shows its top.
void LayOutAndTop(const engine::Ref<engine::ScrollRect>& scroll) {
    if (!scroll) return;
    if (scroll->content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->content.get());
    scroll->set_verticalNormalizedPosition(1);
    scroll->StopMovement();
}

void SetAlpha(const engine::Ref<GameObject>& panel, float alpha) {
    if (!panel) return;
    if (auto* group = panel->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

engine::GameObject* Child(GameObject* row, const char* path) {
    engine::RectTransform* t = row ? row->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void InfoManager::Awake() {
    SetActive(newsViewCanvas, false);
    SetActive(newsCanvas, false);
}

void InfoManager::Start() {
    if (!isForceViewChecking) {
        isforceViewing = false;
        return;
    }
    if (DialogHelper::IsFirstCheck(kHomeTutorialKey, true)) {
        DialogHelper::ShowTutorialDialog(kHomeTutorialKey, Etc().TutorialAfterInstall, MyDialog::SS);
        isforceViewing = false;
        return;
    }
    CheckSurprisedmark();
    if (forceViewChecked) {
        isforceViewing = false;
        StartCoroutine(ShowEventEnd());
        return;
    }
    forceViewChecked = true;
    StartCoroutine(ShowForceInfo());
}

void InfoManager::CheckSurprisedmark() {
    SetActive(infoSurprisedmark,
              UnreadNoticeMarks(VELQMainSystem::infoGet.get(), VELQMainSystem::limitInfoGet.get()).button);
}

void InfoManager::ShowInfo() { StartCoroutine(ShowInfoCoroutine()); }

void InfoManager::ChangeCategoryUpdate() {
    prevCategory = kNoticeUpdate;
    SetInfomation(prevCategory);
}

void InfoManager::ChangeCategoryBug() {
    prevCategory = kNoticeBug;
    SetInfomation(prevCategory);
}

void InfoManager::ForceNewsViewClose() { StartCoroutine(ForceNewsViewCloseCoroutine()); }

engine::Routine InfoManager::ShowInfoCoroutine() {
    Input(false);
    const NoticeMarks marks = UnreadNoticeMarks(VELQMainSystem::infoGet.get(), VELQMainSystem::limitInfoGet.get());
    SetActive(upDateSurprisedmark, marks.update);
    SetActive(bugSurprisedmark, marks.bug);
    SetInfomation(prevCategory.empty() ? std::string(kNoticeUpdate) : prevCategory);
    SetMovement(newsScrollRect, engine::ScrollRect::MovementType::Clamped);
    SetActive(newsCanvas, true);
    SetAlpha(newsCanvas, 0);
    co_await engine::NextFrame{};
    LayOutAndTop(newsScrollRect);
    SetAlpha(newsCanvas, 1);
    SetMovement(newsScrollRect, engine::ScrollRect::MovementType::Elastic);
    Input(true);
}

void InfoManager::SetInfomation(const std::string& category) {
    const std::vector<NoticeRow> list =
        NoticeRowsFor(VELQMainSystem::infoGet.get(), VELQMainSystem::limitInfoGet.get(), category);
    std::map<RowKey, engine::Ref<GameObject>> kept;
    std::map<std::pair<NoticeKind, int>, int> seen;
    int index = 0;
    for (const NoticeRow& row : list) {
        engine::SpritePtr picture;
        if (!row.imagePath.empty()) picture = MyAssetBundleManager::GetAssetBundleBANNER(PictureName(row.imagePath));
        const RowKey key{row.kind, row.id, seen[{row.kind, row.id}]++, picture != nullptr};
        auto found = rows_.find(key);
        GameObject* go = found != rows_.end() ? found->second.get() : nullptr;
        if (!go) go = RowFor(picture != nullptr);
        if (!go) continue;
        go->transform()->SetSiblingIndex(index++);
        FillRow(go, row, picture);
        kept[key] = go;
    }
    for (auto& [key, go] : rows_)
        if (go && !kept.count(key)) engine::Destroy(go.get());
    rows_ = std::move(kept);
    SetTabImages(category);
    LayOutAndTop(newsScrollRect);
}

GameObject* InfoManager::RowFor(bool banner) {
    const engine::Template* templ = banner ? banner_news_M_prefab : banner_news_S_prefab;
    if (!templ || !newsContent) return nullptr;
    GameObject* go = engine::Instantiate(*templ, newsContent->transform());
    if (go) go->SetActive(true);
    return go;
}

void InfoManager::FillRow(GameObject* row, const NoticeRow& data, const engine::SpritePtr& picture) {
    if (GameObject* t = Child(row, paths::kRowTitle)) SetText(t->GetComponent<engine::Text>(), data.title);
    if (GameObject* t = Child(row, paths::kRowMain)) SetText(t->GetComponent<engine::Text>(), data.date);
    if (GameObject* mark = Child(row, paths::kRowMark)) mark->SetActive(data.unread);
    if (GameObject* banner = Child(row, paths::kRowBanner))
        if (auto* image = banner->GetComponent<engine::Image>()) {
            image->sprite = picture;
            image->preserveAspect = true;
        }
    if (auto* button = row->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        engine::Ref<InfoManager> self = this;
        const NoticeKind kind = data.kind;
        const int id = data.id;
        button->onClick.AddListener([self, kind, id] {
            if (self) self->StartCoroutine(self->ShowInfoViewCoroutine(kind, id));
        });
    }
}

void InfoManager::SetTabImages(const std::string& category) {
    if (category != kNoticeUpdate && category != kNoticeBug) return;
    SetActive(upDateOnImageObj, category == kNoticeUpdate);
    SetActive(bugOnImageObj, category == kNoticeBug);
}

bool InfoManager::SetPOPUPText(NoticeKind kind, int id) {
    if (kind == NoticeKind::Notice) {
        const VELQMainSystem::Info* n = FindNotice(id);
        if (n) SetPOPUPText(id, n->category, n->infoTitle, n->infoData);
        return n != nullptr;
    }
    const VELQMainSystem::LimitInfo* n = FindLimitedNotice(id);
    if (n) SetPOPUPText(id, n->category, n->title, n->data);
    return n != nullptr;
}

void InfoManager::SetPOPUPText(int id, const std::string& category, const std::string& title,
                               const std::optional<std::string>& body) {
    MarkNoticeRead(category, id);
    SetText(popUpTitleText, title);
    ParseInfoScript(body);
}

engine::Routine InfoManager::ShowInfoViewCoroutine(NoticeKind kind, int id) {
    Input(false);
    if (!SetPOPUPText(kind, id)) {
        Input(true);
        co_return;
    }
    isNewsCanvasOn = true;
    if (dontDisplay) dontDisplay->gameObject()->SetActive(false);
    SetMovement(newsViewScrollRect, engine::ScrollRect::MovementType::Clamped);
    SetActive(newsViewCanvas, true);
    SetAlpha(newsViewCanvas, 0);
    co_await engine::NextFrame{};
    LayOutAndTop(newsViewScrollRect);
    SetActive(newsCanvas, false);
    SetAlpha(newsViewCanvas, 1);
    SetMovement(newsViewScrollRect, engine::ScrollRect::MovementType::Elastic);
    Input(true);
}

engine::Routine InfoManager::ForceNewsViewCloseCoroutine() {
    Input(false);
    isShow = false;
    // Only a forced notice shows the toggle; a hidden one says nothing.
    if (dontDisplay && dontDisplay->gameObject()->activeSelf() && dontDisplay->isOn()) {
        engine::PlayerPrefs::SetInt(NoticeDontShowKey(nowInfoID), 1);
        engine::PlayerPrefs::Save();
    }
    if (isNewsCanvasOn) {
        isNewsCanvasOn = false;
        engine::Routine list = ShowInfoCoroutine();
        co_await std::move(list);
    }
    CheckSurprisedmark();
    Input(true);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if ((active && active->name() == "Top") || !isforceViewing) SetActive(newsViewCanvas, false);
}

engine::Routine InfoManager::ShowForceInfo() {
    isforceViewing = true;
    // Kept alive here: a fresh reply may replace the record meanwhile.
    const std::shared_ptr<VELQMainSystem::InfoGet> info = VELQMainSystem::infoGet;
    const std::vector<size_t> forced = info ? ForcedNoticeIndexes(*info) : std::vector<size_t>{};
    for (size_t i : forced) {
        Input(false);
        const VELQMainSystem::Info& n = info->info[i];
        nowInfoID = n.id;
        SetPOPUPText(n.id, n.category, n.infoTitle, n.infoData);
        if (dontDisplay) {
            dontDisplay->SetIsOnWithoutNotify(false);
            dontDisplay->gameObject()->SetActive(true);
        }
        SetText(dontDisplayText, SystemTextManager::GetSystemTextAutoLanguageSelect(Etc().dontDisplay));
        SetMovement(newsViewScrollRect, engine::ScrollRect::MovementType::Clamped);
        SetActive(newsViewCanvas, true);
        SetAlpha(newsViewCanvas, 1);
        co_await engine::NextFrame{};
        LayOutAndTop(newsViewScrollRect);
        SetMovement(newsViewScrollRect, engine::ScrollRect::MovementType::Elastic);
        isShow = true;
        Input(true);
        co_await engine::WaitWhile{[this] { return isShow; }};
    }
    co_await engine::NextFrame{};
    isforceViewing = false;
    SetActive(newsViewCanvas, false);
    Input(true);
    engine::Routine ended = ShowEventEnd();
    co_await std::move(ended);
}

engine::Routine InfoManager::ShowEventEnd() {
    const std::string title = engine::PlayerPrefs::GetString(EventLimitOver::kStoredTitleKey, "");
    if (title.empty()) co_return;
    engine::PlayerPrefs::DeleteKey(EventLimitOver::kStoredTitleKey);
    engine::PlayerPrefs::Save();
    MyDialog* dialog = MyDialog::Instance();
    if (!dialog) co_return;
    const std::string text = SystemTextManager::TextReplace(
        SystemTextManager::GetSystemTextAutoLanguageSelect(Etc().yourPlayPeriodHasEnded), "[event]", {title});
    engine::Routine shown = dialog->ShowDialogCLOSE(
        text, SystemTextManager::GetSystemTitleAutoLanguageSelect(Etc().yourPlayPeriodHasEnded), MyDialog::SS);
    co_await std::move(shown);
}

}  // namespace economy
