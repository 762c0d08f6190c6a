/*
 * Builds the cards, thumbnails and scrolled strips of the shop screens as node trees, and keeps
 * their lists in step with the data. A node function only describes a widget; the Make functions
 * build it under a parent, attach its script and look up the parts by name, so the names in a tree
 * and in its binding must agree. FillThumbnails runs on SyncRows, which reuses the rows under a
 * content object, and then writes each row's picture and caption. Carousel supplies the two
 * spacers that SyncRows recognises by name and leaves out of its count.
 */
#include "game/economy/ShopWidgets.h"

#include <algorithm>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/album/AlbumWidgets.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/PictureSlot.h"
#include "game/economy/GachaItem.h"
#include "game/economy/GachaPaths.h"
#include "game/ui/Thumbnail.h"

namespace economy {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;
using engine::TextAnchor;

namespace {

constexpr float kCardH = 150;

// Carousel creates its spacers under these same two names; a data row with one of them would not
// be counted as a row.
bool IsSpacer(const engine::GameObject* go) { return go->name == "header" || go->name == "footer"; }

eui::Node Spacer(const char* name, float width) {
    return {.name = name,
            .place = At({0, 0}, {width, 10}),
            .parts = {eui::LayoutElementPart{.preferredWidth = width, .preferredHeight = 10}}};
}

}  // namespace

std::string ShopCaption(const std::string& key) { return screens::LabelFrom("Shop", key); }

// The title and sub-text start at 160, right of the icon, and are 180 narrower than the card: at
// width 600 they are 420 wide and end at 580, leaving 20 free. The shade comes last among the
// children so that it is drawn over the others.
eui::Node ItemCardNode(float width) {
    namespace p = gacha_paths;
    eui::Node missing =
        Box(p::kRowMissing, {eui::Anchor::Fill}, Color(0, 0, 0, 0.55f),
            {Label("Text", {eui::Anchor::Fill}, ShopCaption("Missing"), 32, kDimText, TextAnchor::MiddleCenter)});
    // The shade covers the whole card, so it must let presses through to the button underneath.
    missing.image->raycast = false;
    missing.active = false;
    eui::Node icon = Box(p::kRowIcon, At({15, -15}, {120, 120}), Color(0.85f, 0.87f, 0.92f));
    icon.image->raycast = false;
    return {.name = p::kRowName,
            .place = At({0, 0}, {width, kCardH}),
            .image = eui::ImageSpec{.color = kRow},
            .parts = {eui::ButtonPart{}, eui::LayoutElementPart{.preferredWidth = width, .preferredHeight = kCardH}},
            .children = {icon, Label(p::kRowTitle, At({160, -15}, {width - 180, 56}), "", 36, kText),
                         Label(p::kRowSub, At({160, -75}, {width - 180, 60}), "", 28, kDimText), missing}};
}

// Expects a card built from ItemCardNode, since the parts are found by that tree's names. Each
// call adds another script, so bind a card once.
GachaItemScript* BindItemCard(engine::GameObject* card) {
    namespace p = gacha_paths;
    if (!card) return nullptr;
    const eui::Binder bind(card);
    auto* item = card->AddComponent<GachaItemScript>();
    item->itemIcon = bind.Get<engine::Image>(p::kRowIcon);
    MarkPictureSlot(bind.Object(p::kRowIcon));
    item->titleText = bind.Get<engine::Text>(p::kRowTitle);
    item->subText = bind.Get<engine::Text>(p::kRowSub);
    item->missing = bind.Object(p::kRowMissing);
    item->button = card->GetComponent<engine::Button>();
    return item;
}

engine::GameObject* MakeItemCard(engine::RectTransform* parent, float width) {
    engine::BuildScope scope;
    engine::GameObject* card = eui::Build(ItemCardNode(width), parent);
    BindItemCard(card);
    return card;
}

eui::Node Carousel(std::string name, eui::Place place, float entryWidth) {
    // Half of what the view has left beside one entry: a view 1000 wide with entries of 400 gets
    // spacers of 300. An entry wider than the view gives 0 instead of a negative width.
    const float spacer = std::max(0.0f, (place.size.x - entryWidth) / 2);
    return {.name = std::move(name),
            .place = place,
            .image = eui::ImageSpec{.color = Color(0, 0, 0, 0.15f)},
            .parts = {eui::MaskPart{.rectangle = true}, eui::ScrollPart{.horizontal = true, .vertical = false}},
            .children = {{.name = "Content",
                          .place = {eui::Anchor::LeftTall, {0, 0}, {place.size.x, 0}},
                          .parts = {eui::LayoutPart{.vertical = false,
                                                    .expandWidth = false,
                                                    .expandHeight = false,
                                                    .controlWidth = false,
                                                    .controlHeight = false},
                                    eui::SizeFitterPart{.horizontal = true, .vertical = false}},
                          .children = {Spacer("header", spacer), Spacer("footer", spacer)}}}};
}

engine::GameObject* MakeThumbnail(engine::RectTransform* parent, const std::string& name, engine::Vector2 size) {
    engine::BuildScope scope;
    eui::Node node{.name = name,
                   .place = At({0, 0}, size),
                   .image = eui::ImageSpec{.color = kPanel},
                   .parts = {eui::LayoutElementPart{.preferredWidth = size.x, .preferredHeight = size.y}},
                   .children = {{.name = "Picture",
                                 .place = {eui::Anchor::Fill, {0, 0}, {-24, -24}},
                                 .image = eui::ImageSpec{.color = Color(0.36f, 0.55f, 0.80f), .raycast = false}},
                                Label("Text", {eui::Anchor::BottomWide, {0, 20}, {-40, 60}}, "", 34, kText,
                                      TextAnchor::MiddleCenter)}};
    engine::GameObject* go = eui::Build(node, parent);
    const eui::Binder bind(go);
    auto* thumb = go->AddComponent<ThumnailScript>();
    thumb->thumnail = bind.Get<engine::Image>("Picture");
    MarkPictureSlot(bind.Object("Picture"));
    thumb->text = bind.Get<engine::Text>("Text");
    return go;
}

eui::Node TabScroll(std::string name, eui::Place place, const std::vector<std::string>& captions, float tabWidth) {
    constexpr float kGap = 12;
    // The strip is at least as wide as the view. Five tabs of 150 with the gap of 12 need 810, so
    // a view of 600 scrolls while a view of 1000 gets a strip of 1000.
    const float width = std::max(place.size.x, static_cast<float>(captions.size()) * (tabWidth + kGap));
    eui::Node strip = album_widgets::TabStrip("Content", At({0, 0}, {width, place.size.y}), captions, tabWidth, kGap);
    return {.name = std::move(name),
            .place = place,
            .parts = {eui::MaskPart{.rectangle = true}, eui::ScrollPart{.horizontal = true, .vertical = false}},
            .children = {std::move(strip)}};
}

std::string CharacterCaption(int no) { return album_widgets::CharacterTabCaption(no); }

void ScrollTabsTo(engine::GameObject* tabScroll, int tab, int tabCount) {
    auto* view = tabScroll ? tabScroll->GetComponent<engine::ScrollRect>() : nullptr;
    if (!view) return;
    // The first tab maps to 0 and the last to 1, so tab 2 of 5 gives 2 / 4 = 0.5. The test on the
    // count also avoids dividing by zero with a single tab.
    view->set_horizontalNormalizedPosition(tabCount > 1 ? static_cast<float>(tab) / (tabCount - 1) : 0.0f);
}

std::vector<engine::GameObject*> SyncRows(engine::GameObject* content, size_t count, const RowMaker& make) {
    std::vector<engine::GameObject*> rows;
    if (!content) return rows;
    engine::RectTransform* t = content->transform();
    engine::GameObject* footer = nullptr;
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        // An object already marked for destruction can still hang under the content; counting it
        // would hand back a row that is about to vanish.
        if (child->IsDestroyRequested()) continue;
        if (child->name == "footer") footer = child;
        if (!IsSpacer(child)) rows.push_back(child);
    }
    // Surplus rows leave from the end, so with 5 rows and a count of 3 the first three stay as
    // they are.
    while (rows.size() > count) {
        engine::GameObject* surplus = rows.back();
        rows.pop_back();
        surplus->SetActive(false);
        // Detached at once, so that a layout or another sync that runs before the object is really
        // gone no longer finds it here.
        surplus->transform()->SetParent(nullptr);
        engine::Destroy(surplus);
    }
    while (rows.size() < count) {
        engine::GameObject* row = make(t);
        // A maker that returns null would keep this loop running forever, so it ends here and the
        // result can be shorter than count.
        if (!row) break;
        rows.push_back(row);
    }
    for (engine::GameObject* row : rows) row->SetActive(true);
    // New rows are added behind the footer, so it has to be moved back to the end after they are
    // made.
    if (footer) footer->transform()->SetAsLastSibling();
    return rows;
}

void FillThumbnails(engine::GameObject* content, const std::string& rowName, engine::Vector2 size,
                    const std::vector<Thumb>& thumbs) {
    const auto rows = SyncRows(content, thumbs.size(),
                               [&](engine::RectTransform* parent) { return MakeThumbnail(parent, rowName, size); });
    // Bounded by the rows and not by the entries, because SyncRows may return fewer rows than
    // asked for.
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* thumb = rows[i]->GetComponent<ThumnailScript>();
        if (!thumb) continue;
        // A kept entry must not show the picture of the entry it showed before.
        if (thumb->thumnail) thumb->thumnail->sprite = nullptr;
        thumb->SetThumnailImage(thumbs[i].picture);
        thumb->SetText(thumbs[i].caption);
    }
}

// Needed when positions or sizes are read right after the rows change, before the regular layout
// pass.
void LayOut(engine::GameObject* content) {
    if (content) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content->transform());
}

}  // namespace economy
