/*
 * Builds a row of character tabs as widget nodes and later ties the built objects to a TabManager.
 * The node from CharacterTabStrip has to be built into objects first; BindCharacterTabStrip then
 * finds the parts by the same names ("Tab1", "ON", "OFF", "Icon"), so a renamed node has to change
 * in both.
 */
#include "game/ui/CharacterTabStrip.h"

#include "engine/ui/Selectable.h"
#include "game/assets/AtlasPicture.h"
#include "game/core/SystemTextManager.h"
#include "game/core/VELQMainSystem.h"
#include "game/core/screens/LabelFile.h"
#include "game/core/screens/ScreenWidgets.h"

namespace ui {

namespace eui = engine::ui;
using namespace screens::palette;
using namespace screens::nodes;

std::string CharacterTabCaption(int k) {
    if (const auto* c = VELQMainSystem::GetCharacterData(k + 1); c && !c->firstName.empty()) return c->firstName;
    return SystemTextManager::TextReplace(screens::LabelFrom("Room", "Character"), "[num]", {std::to_string(k + 1)});
}

eui::Node CharacterTabStrip(eui::Place place, int count, float width) {
    std::vector<eui::Node> tabs;
    for (int k = 0; k < count; ++k) {
        // Tabs stand width + 12 apart: at a width of 300, the tab with k = 2 starts at 624.
        eui::Node tab = TextButton("Tab" + std::to_string(k + 1),
                                   At({static_cast<float>(k) * (width + 12), 0}, {width, 90}), CharacterTabCaption(k),
                                   kTrack, 32);
        // The caption is taken out before the assignment below replaces the child list, then put
        // back after the two looks so that it is drawn over them.
        eui::Node caption = std::move(tab.children[0]);
        tab.children = {Box("OFF", {eui::Anchor::Fill}, kRow), Box("ON", {eui::Anchor::Fill}, kAccent),
                        std::move(caption),
                        Box("Icon", {eui::Anchor::TopRight, {6, 10}, {32, 32}}, engine::Color::white())};
        // The looks (0 and 1) and the mark (3) take no taps, which leaves them to the tab's own
        // button.
        for (size_t i = 0; i < 2; ++i) tab.children[i].image->raycast = false;
        tab.children[3].image->raycast = false;
        tabs.push_back(std::move(tab));
    }
    eui::Node strip = Box("Tabs", place, engine::Color::clear(), std::move(tabs));
    strip.image->raycast = false;
    return strip;
}

TabManager* BindCharacterTabStrip(const eui::Binder& bind, const std::string& strip, int count, int opening) {
    engine::GameObject* root = bind.Object(strip);
    if (!root) return nullptr;
    auto* tabs = root->AddComponent<TabManager>();
    const eui::Binder inStrip(root);
    for (int k = 0; k < count; ++k) {
        const std::string tab = "Tab" + std::to_string(k + 1);
        tabs->tabList.push_back({inStrip.Object(tab), inStrip.Object(tab + "/ON"), inStrip.Object(tab + "/OFF"),
                                 inStrip.Object(tab + "/Icon")});
        ShowAtlasPicture(inStrip.Object(tab + "/Icon"), kNewMarkPicture);
        engine::Ref<TabManager> self = tabs;
        if (auto* b = inStrip.Get<engine::Button>(tab))
            b->onClick.AddListener([self, k] {
                if (self) self->ChangeTab(k);
            });
    }
    // Only the number is recorded: ChangeTab is not called here, as the caller may still have
    // pages to add to bgList.
    tabs->tabNo = opening;
    return tabs;
}

}  // namespace ui
