/*
 * Fills the two prize panels with rows and lets a row start its side story. Showing a panel or
 * calling Refill runs Fill, which asks the subclass's Rows for the data, matches the cards to it
 * and links the keys while the panel is transparent and input is off. Update then follows the key
 * selection and scrolls the chosen row into view. A pressed row with a story posts the start to
 * the server and, if that succeeds, leaves for the scene "Main".
 */
#include "game/economy/GachaItemLists.h"

#include "engine/ui/EventSystem.h"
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

// The panel stays at alpha 0 with input off until the layout has had its frames, so unplaced rows
// are neither seen nor pressed. Both are restored at the end, so an early exit added here must
// restore them too.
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
        // The story id is copied into the handler because the rows die with this coroutine. A row
        // that is not pressable gets an empty id.
        item->button->onClick.AddListener([self, story = row.pressable ? row.sideStoryID : std::string()] {
            SoundService::Get().PlaySysSEStart("sysse_ok");
            if (self && !story.empty()) self->StartCoroutine(self->SideStoryScenarioStart(story));
        });
    }
    ChainKeys(objects, rows);
    co_await engine::NextFrame{};
    LayOut(gachaContent.get());
    co_await engine::NextFrame{};
    if (gachaScrollRect) LayOut(gachaScrollRect->gameObject());
    co_await engine::NextFrame{};
    // 1 is the top of the list; it is set after both layout passes, when the content has its final
    // height.
    if (gachaScrollRect) gachaScrollRect->set_verticalNormalizedPosition(1);
    if (canvas) canvas->alpha = 1;
    MyWebRequest::SetInputActive(true);
}

// The keys walk the rows that act, top to bottom, and then the close. Rows
// scrolled out of sight lie behind the close, where the arrows' own search
// would never find them; a row that only sounds is left to taps.
void GachaListPanel::ChainKeys(const std::vector<engine::GameObject*>& objects,
                               const std::vector<PrizeRow>& rows) const {
    // With rows A (story), B (no story) and C (story), the chain is A, C, close: down from A goes
    // to C, and up from the close returns to C. The ends have no further link, so the walk does
    // not wrap.
    std::vector<engine::Selectable*> chain;
    for (size_t i = 0; i < objects.size() && i < rows.size(); ++i) {
        auto* item = objects[i]->GetComponent<GachaItemScript>();
        engine::Button* b = item ? item->button.get() : nullptr;
        if (!b) continue;
        const bool acts = rows[i].pressable && !rows[i].sideStoryID.empty();
        b->navigation = {.mode = acts ? engine::Navigation::Mode::Explicit : engine::Navigation::Mode::None};
        if (acts) chain.push_back(b);
    }
    if (closeButton) chain.push_back(closeButton.get());
    for (size_t i = 0; i < chain.size(); ++i) {
        engine::Navigation nav{.mode = engine::Navigation::Mode::Explicit};
        if (i > 0) nav.selectOnUp = chain[i - 1];
        if (i + 1 < chain.size()) nav.selectOnDown = chain[i + 1];
        chain[i]->navigation = nav;
    }
}

void GachaListPanel::Update() {
    engine::EventSystem* events = engine::EventSystem::current.get();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // Acting on a change of selection alone leaves the player free to scroll away from a row that
    // stays selected.
    if (selected == followed_.get()) return;
    followed_ = selected;
    if (selected && gachaContent && selected->transform()->IsChildOf(gachaContent->transform())) KeepInView(selected);
}

// A row the keys selected is scrolled fully into the list's view.
void GachaListPanel::KeepInView(engine::GameObject* row) const {
    if (!gachaScrollRect || !gachaScrollRect->content) return;
    engine::RectTransform* view = gachaScrollRect->viewport ? gachaScrollRect->viewport.get()
                                                            : gachaScrollRect->transform();
    engine::Vector2 r[4], v[4];
    row->transform()->GetWorldCorners(r);
    view->GetWorldCorners(v);
    // World height of one local unit of the view. The corners are in world space but
    // anchoredPosition is not: a row 30 world units too low at scale 0.5 moves the content by 60.
    // Zero would divide by zero below.
    const float scale = view->LocalToWorld({0, 1}).y - view->LocalToWorld({0, 0}).y;
    if (scale == 0) return;
    float shift = 0;  // world units the content moves up
    if (r[0].y < v[0].y) shift = v[0].y - r[0].y;
    // Tested second, so a row taller than the view ends up aligned by its top edge.
    if (r[2].y > v[2].y) shift = v[2].y - r[2].y;
    if (shift == 0) return;
    gachaScrollRect->content->anchoredPosition.y += shift / scale;
    gachaScrollRect->content->MarkChanged();
}

engine::Routine GachaListPanel::SideStoryScenarioStart(std::string sideStoryID) {
    engine::Routine start = PostSideStoryStart(std::move(sideStoryID));
    // Nothing about the return is set until the server has accepted the start; after a failure the
    // player simply stays on the panel.
    if (!co_await std::move(start)) co_return;
    VELQMainSystem::isSideStoryPlay = true;
    GachaManager::SetReturnInfoFlag();
    ADVManagerStatics::returnScene = "Gacha";
    if (changeSceneAsync) changeSceneAsync->LoadSceneAsync("Main");
}

// Without loaded details the panel gets no rows. Whether the prize is owned decides if its row can
// be pressed.
std::vector<PrizeRow> GachaItemListManager::Rows() const {
    std::vector<PrizeRow> rows;
    const auto& detail = VELQMainSystem::gachaDetail;
    if (!detail || !detail->gachas) return rows;
    for (const auto& prize : detail->gachas->items)
        rows.push_back(
            {prize.imagePath, prize.presentTitle, prize.presentDescription, prize.have, FirstSideStory(prize.items)});
    return rows;
}

std::vector<PrizeRow> GachaDrawItemListManager::Rows() const { return DrawnPrizeRows(); }

// Shared by the draw panel and the presentation, which therefore show the same prizes in the same
// order. Drawn prizes are pressable by definition.
std::vector<PrizeRow> DrawnPrizeRows() {
    std::vector<PrizeRow> rows;
    const auto& play = VELQMainSystem::gachaPlay;
    if (!play) return rows;
    for (const auto& p : play->present) {
        rows.push_back({p.presentImagePath, p.presentTitle, p.presentDescription, true, FirstSideStory(p.items)});
    }
    return rows;
}

}  // namespace economy
