/*
 * Builds the node trees that album screens share (tab strips, a full-screen picture viewer,
 * scrolling lists) and wires or empties the live objects made from them. The builders only
 * describe nodes; behaviour is added afterwards, as when AddTabs finds the parts of a TabStrip by
 * their names and connects their buttons. Those child names are therefore a contract between the
 * functions, and renaming one means changing both sides.
 */
#include "game/album/AlbumWidgets.h"

#include "engine/ui/Selectable.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"
#include "game/core/widgets/TabManager.h"

namespace album_widgets {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;
using engine::Color;

// A character without data, or with an empty first name, gets the numbered label instead: for no =
// 3, "3" replaces "[num]" in the label text.
std::string CharacterTabCaption(int no) {
    if (const auto* c = VELQMainSystem::GetCharacterData(no); c && !c->firstName.empty()) return c->firstName;
    return SystemTextManager::TextReplace(screens::LabelFrom(kLabels, "Character"), "[num]", {std::to_string(no)});
}

// Tabs run from left to right at i * (tabWidth + gap), so with a width of 200 and a gap of 10 the
// third starts at x = 420. Their height comes from place.size.y, which must hold a real height.
eui::Node TabStrip(std::string name, eui::Place place, const std::vector<std::string>& captions, float tabWidth,
                   float gap) {
    eui::Node strip{.name = std::move(name), .place = place};
    const float h = place.size.y;
    for (size_t i = 0; i < captions.size(); ++i) {
        eui::Node icon = Box("Icon", {eui::Anchor::TopRight, {6, 6}, {34, 34}}, Color::white());
        icon.active = false;
        eui::Node on = Box("ON", {eui::Anchor::Fill}, kAccent);
        // The plates ignore touches so that these reach the tab's own image, which is fully
        // transparent and serves as the button's touch area.
        on.image->raycast = false;
        eui::Node off = Box("OFF", {eui::Anchor::Fill}, kRow);
        off.image->raycast = false;
        strip.children.push_back(
            {.name = "Tab" + std::to_string(i),
             .place = At({static_cast<float>(i) * (tabWidth + gap), 0}, {tabWidth, h}),
             .image = eui::ImageSpec{.color = Color(1, 1, 1, 0)},
             .parts = {eui::ButtonPart{}},
             .children = {off, on,
                          Label("Text", {eui::Anchor::Fill}, captions[i], 30, kText, engine::TextAnchor::MiddleCenter),
                          icon}});
    }
    return strip;
}

// Call it on the object built from TabStrip, with count equal to the number of captions, since
// tabs are looked up as Tab0 to Tab(count - 1).
TabManager* AddTabs(engine::GameObject* strip, int count) {
    auto* tabs = strip->AddComponent<TabManager>();
    const eui::Binder bind(strip);
    engine::Ref<TabManager> self = tabs;
    for (int i = 0; i < count; ++i) {
        const std::string tab = "Tab" + std::to_string(i);
        tabs->tabList.push_back(
            {bind.Object(tab), bind.Object(tab + "/ON"), bind.Object(tab + "/OFF"), bind.Object(tab + "/Icon")});
        ShowAtlasPicture(bind.Object(tab + "/Icon"), kNewMarkPicture);
        if (auto* b = bind.Get<engine::Button>(tab))
            b->onClick.AddListener([self, i] {
                // The listener holds a Ref rather than a bare pointer, so a click after the
                // manager is gone does nothing.
                if (self) self->ChangeTab(i);
            });
    }
    return tabs;
}

// Rows are gathered first because detaching one changes the child count and indices, and a loop
// doing both would skip rows. Once detached, they no longer count as children when new rows are
// added.
void DestroyRows(engine::GameObject* content) {
    if (!content) return;
    std::vector<engine::GameObject*> rows;
    for (int i = 0; i < content->transform()->childCount(); ++i)
        rows.push_back(content->transform()->GetChild(i)->gameObject());
    for (engine::GameObject* row : rows) {
        row->SetActive(false);
        row->transform()->SetParent(nullptr);
        engine::Destroy(row);
    }
}

// The order of children matters: cgimage lies over cgimage_prev and starts transparent, the
// invisible full-screen button covers both, and the nodes in over come last, so they sit above
// that button and can take their own touches.
eui::Node StillViewer(const std::string& control, std::vector<eui::Node> over) {
    std::vector<eui::Node> children = {{.name = "cgimage_prev",
                                        .place = {eui::Anchor::Center, {0, 0}, {1920, 1080}},
                                        .image = eui::ImageSpec{.raycast = false}},
                                       {.name = "cgimage",
                                        .place = {eui::Anchor::Center, {0, 0}, {1920, 1080}},
                                        .image = eui::ImageSpec{.color = Color(1, 1, 1, 0), .raycast = false}},
                                       {.name = control,
                                        .place = {eui::Anchor::Fill},
                                        .image = eui::ImageSpec{.color = Color(0, 0, 0, 0)},
                                        .parts = {eui::ButtonPart{}}}};
    for (auto& node : over) children.push_back(std::move(node));
    eui::Node view = Box("CGView", {eui::Anchor::Fill}, Color(0, 0, 0, 1), std::move(children));
    view.parts.push_back(eui::ModalPart{.first = control});
    // Starts hidden; the caller has to activate it to show a picture.
    view.active = false;
    return view;
}

// Rows go under "Content", which grows with them while they keep their own heights. Three rows of
// 100 with a spacing of 10 make it 16 + 300 + 20 + 16 = 352 high.
eui::Node ListView(std::string name, eui::Place place, float spacing) {
    return {
        .name = std::move(name),
        .place = place,
        .image = eui::ImageSpec{.color = Color(0, 0, 0, 0.15f)},
        .parts = {eui::MaskPart{.rectangle = true}, eui::ScrollPart{}},
        .children = {{.name = "Content",
                      .place = {eui::Anchor::TopWide},
                      .parts = {eui::LayoutPart{
                                    .padding = 16, .spacing = spacing, .expandHeight = false, .controlHeight = false},
                                eui::SizeFitterPart{.vertical = true}}}}};
}

}  // namespace album_widgets
