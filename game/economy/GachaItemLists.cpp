#include "game/economy/GachaItemLists.h"

#include "game/core/ADVManagerStatics.h"
#include "game/core/MyWebRequest.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/services/ISoundService.h"
#include "game/economy/GachaItem.h"
#include "game/economy/GachaManager.h"
#include "game/economy/ShopSideStory.h"
#include "game/economy/ShopWidgets.h"
#include "game/flow/ServerCall.h"

namespace economy {

namespace {

constexpr float kRowWidth = 1100;

// The first side story among a prize's things; empty when none has one.
template <class Things>
std::string FirstSideStory(const Things& things) {
    for (const auto& t : things)
        if (!t.itemSideStoryID.empty()) return t.itemSideStoryID;
    return {};
}

}  // namespace

void GachaListPanel::OnEnable() { Refill(); }

void GachaListPanel::Refill() { StartCoroutine(Fill()); }

engine::Routine GachaListPanel::Fill() {
    MyWebRequest::SetInputActive(false);
    if (canvas) canvas->alpha = 0;
    const std::vector<PrizeRow> rows = Rows();
    const std::vector<engine::GameObject*> objects = SyncRows(
        gachaContent.get(), rows.size(), [](engine::RectTransform* parent) { return MakeItemCard(parent, kRowWidth); });
    engine::Ref<GachaListPanel> self = this;
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* item = objects[i]->GetComponent<GachaItemScript>();
        if (!item) continue;
        const PrizeRow& row = rows[i];
        item->SetItemImage(row.picture);
        item->SetTitleText(row.title);
        item->SetSubText(row.sub);
        item->SetOwned(row.pressable);
        if (!item->button) continue;
        // A kept row gets this fill's action only.
        item->button->onClick.RemoveAllListeners();
        item->button->onClick.AddListener([self, story = row.pressable ? row.sideStoryID : std::string()] {
            SoundService::Get().PlaySysSEStart("sysse_ok");
            if (self && !story.empty()) self->StartCoroutine(self->SideStoryScenarioStart(story));
        });
    }
    co_await engine::NextFrame{};
    LayOut(gachaContent.get());
    co_await engine::NextFrame{};
    if (gachaScrollRect) LayOut(gachaScrollRect->gameObject());
    co_await engine::NextFrame{};
    if (gachaScrollRect) gachaScrollRect->set_verticalNormalizedPosition(1);
    if (canvas) canvas->alpha = 1;
    MyWebRequest::SetInputActive(true);
}

engine::Routine GachaListPanel::SideStoryScenarioStart(std::string sideStoryID) {
    engine::Routine start = PostSideStoryStart(std::move(sideStoryID));
    if (!co_await std::move(start)) co_return;
    VELQMainSystem::isSideStoryPlay = true;
    GachaManager::SetReturnInfoFlag();
    ADVManagerStatics::returnScene = "Gacha";
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

std::vector<PrizeRow> GachaItemListManager::Rows() const {
    std::vector<PrizeRow> rows;
    const auto& detail = VELQMainSystem::gachaDetail;
    if (!detail || !detail->gachas) return rows;
    for (const auto& prize : detail->gachas->items)
        rows.push_back(
            {prize.imagePath, prize.presentTitle, prize.presentDescription, prize.have, FirstSideStory(prize.items)});
    return rows;
}

std::vector<PrizeRow> GachaDrawItemListManager::Rows() const {
    std::vector<PrizeRow> rows;
    const auto& play = VELQMainSystem::gachaPlay;
    if (!play) return rows;
    const size_t shown = std::min(play->present.size(), received.value_or(play->present.size()));
    for (size_t i = 0; i < shown; ++i) {
        const auto& p = play->present[i];
        rows.push_back({p.presentImagePath, p.presentTitle, p.presentDescription, true, FirstSideStory(p.items)});
    }
    return rows;
}

}  // namespace economy
