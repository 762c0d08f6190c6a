#pragma once
// The sample investigation scenario in the story scene: the host bound, the
// pictures it shows in the atlas, and the ways a player reaches its widgets
// by taps and by keys. What a player can tell of a block (text, stage,
// investigation state and the widgets on screen) reads as one text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "InvestigationFixture.h"
#include "engine/core/Paths.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/assets/FileManager.h"
#include "game/core/MyDialog.h"
#include "game/investigation/ExtensionSnapshot.h"
#include "game/investigation/InvestigationHost.h"
#include "game/investigation/TutorialGuide.h"
#include "tests/game/story/StoryTestSupport.h"

namespace investigation_test {

inline std::optional<std::string> DemoText() {
    return engine::Files::ReadText(std::string(VELQ_SOURCE_DIR) + "/resources/scenario/investigation_demo.txt");
}

class DemoStoryTest : public StoryTest {
protected:
    ADVManagerEx* ex = nullptr;

    void SetUp() override {
        StoryTest::SetUp();
        // The character beside a choice is drawn from the build's stage store.
        engine::Paths::SetResourcesPath(std::string(VELQ_BINARY_DIR) + "/stage-store");
        ASSERT_TRUE(SystemTextManager::InitSystemText());
        story::ExtensionCommandService::Bind(std::make_shared<investigation::InvestigationHost>());
        auto atlas = investigation_test::StandInAtlas();
        atlas->Add(Picture("icon_rope", 120, 120, {0.75f, 0.6f, 0.4f, 1}));
        atlas->Add(Picture("icon_hook", 120, 120, {0.5f, 0.55f, 0.6f, 1}));
        atlas->Add(Picture("icon_grapple", 120, 120, {0.85f, 0.45f, 0.3f, 1}));
        atlas->Add(Picture("icon_memo", 120, 120, {0.95f, 0.92f, 0.8f, 1}));
        atlas->Add(Picture("tab_m_1tab", 250, 72, {0.25f, 0.28f, 0.38f, 1}));
        atlas->Add(Picture("tab_m_1tab_m_select", 250, 72, {0.95f, 0.75f, 0.3f, 1}));
        SpriteAtlasManager::spriteAtlas = atlas;
    }
    void TearDown() override {
        story::ExtensionCommandService::Bind(nullptr);
        StoryTest::TearDown();
    }

    // A point of play to come back to: where it is, the way there and what it showed.
    struct Point {
        int line, block;
        std::vector<ADVManager::RouteChoice> route;
        std::map<std::string, int> marks;
        std::string seen;
    };
    // Quick load of a save taken at p, answered YES.
    void QuickLoad(const Point& p) {
        ADVManager::AlreadyRead = p.marks;
        ADVManager::quickloadscenario = ADVManager::scenario;
        ADVManager::quickloadline = p.line;
        ADVManager::quick_loadblock = p.block;
        ADVManager::quick_routeChoices = p.route;
        ADVManager::quickloadname = ADVManager::playername;
        adv->StartCoroutine(adv->QuickLoad());
        MyDialog* dialog = FileManager::myDialog.get();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(driver.StepUntil([&] { return dialog->GetShowDialog(); }, 120));
        driver.Step(1);
        dialog->DecideYESNO(true);
    }

    static std::string Recent() {
        std::string out;
        for (const auto& l : engine::Log::Recent()) out += "\n" + l;
        return out;
    }
    static engine::GameObject* Live(const std::string& path) {
        engine::GameObject* go = engine::HeadlessDriver::Find(std::string(adv_paths::kCanvas) + "/" + path);
        return go && !go->IsDestroyRequested() && go->activeInHierarchy() ? go : nullptr;
    }
    // Steps until the object shows, then taps it.
    void TapWhenThere(const std::string& path) {
        ASSERT_TRUE(driver.StepUntil([&] { return Live(path) != nullptr; }, 600)) << path << Recent();
        driver.Step(1);
        driver.Tap(Live(path));
    }
    engine::GameObject* Icon(const std::string& list, int index) {
        engine::GameObject* icons = Live(list + "/" + adv_paths::kListIcons);
        if (!icons) return nullptr;
        int i = 0;
        for (auto* c : icons->transform()->children())
            if (!c->gameObject()->IsDestroyRequested() && i++ == index) return c->gameObject();
        return nullptr;
    }
    void TapIcon(const std::string& list, int index) {
        engine::GameObject* icon = Icon(list, index);
        ASSERT_NE(icon, nullptr) << list << " " << index;
        driver.Tap(icon);
    }
    static engine::Rect ScreenRect(engine::GameObject* go) {
        engine::Vector2 c[4];
        go->transform()->GetWorldCorners(c);
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x),
                std::abs(c[2].y - c[0].y)};
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    static engine::GameObject* Selected() {
        engine::EventSystem* es = engine::EventSystem::current.get();
        return es ? es->currentSelectedGameObject() : nullptr;
    }
    static std::string NameOf(engine::GameObject* go) { return go ? go->name : "(none)"; }
    // Arrow keys toward the control until it is selected, then Return.
    void KeyTo(engine::GameObject* target) {
        ASSERT_NE(target, nullptr);
        for (int i = 0; i < 12 && Selected() != target; ++i) {
            engine::GameObject* now = Selected();
            ASSERT_NE(now, nullptr) << "towards " << target->name;
            const engine::Vector2 d = engine::HeadlessDriver::CentreOf(target) - engine::HeadlessDriver::CentreOf(now);
            using K = engine::KeyCode;
            driver.PressKey(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? K::RightArrow : K::LeftArrow)
                                                          : (d.y > 0 ? K::UpArrow : K::DownArrow));
        }
        ASSERT_EQ(Selected(), target) << NameOf(Selected()) << " instead of " << target->name;
        driver.PressKey(engine::KeyCode::Return);
    }
    void KeyToWhenThere(const std::string& path) {
        ASSERT_TRUE(driver.StepUntil([&] { return Live(path) != nullptr; }, 600)) << path << Recent();
        driver.Step(1);
        KeyTo(Live(path));
    }
    // Return on the story's own tap control, until the next block waits.
    void ReadOn() {
        driver.PressKey(engine::KeyCode::Return);
        driver.StepUntil([this] { return Ended() || !adv->messagewait->activeSelf(); }, 300);
        driver.StepUntil([this] { return Ended() || (adv->messagewait && adv->messagewait->activeSelf()); }, 3000);
    }
};

// The extension's widgets as a player sees them: every live object of its
// canvas in tree order with its place, size, picture, fill and whether it
// takes taps, and the texts it shows; the touch layer's areas and arrows
// also while the layer is shut.
inline std::string OnScreen() {
    engine::GameObject* canvas = engine::HeadlessDriver::Find(adv_paths::kCanvas);
    if (!canvas || canvas->IsDestroyRequested()) return "";
    std::ostringstream o;
    canvas->transform()->ForEachDescendant(
        [&](engine::RectTransform* t) {
        engine::GameObject* go = t->gameObject();
        if (go->IsDestroyRequested()) return;
        // The touch layer is shut between waits; what it holds shows at the next one.
        std::string path;
        for (engine::RectTransform* p = t; p && p != canvas->transform(); p = p->parent()) {
            const bool shut = p->gameObject()->name == adv_paths::kTouchLayer && p->parent() == canvas->transform();
            if (!p->gameObject()->activeSelf() && !shut) return;
            path = "/" + p->gameObject()->name + path;
        }
        const engine::Rect r = t->rect();
        char place[96];
        std::snprintf(place, sizeof place, " @%.0f,%.0f %.0fx%.0f", t->anchoredPosition.x, t->anchoredPosition.y,
                      r.width, r.height);
        o << path << place;
        if (auto* image = go->GetComponent<engine::Image>(); image && image->enabled()) {
            const engine::Sprite* s = image->activeSprite();
            o << " picture=" << (s ? s->name : "-") << " fill=" << std::lround(image->fillAmount * 100);
        }
        if (auto* text = go->GetComponent<engine::Text>(); text && text->enabled()) o << " text=" << text->text;
        if (auto* button = go->GetComponent<engine::Selectable>(); button && button->enabled())
            o << (button->IsInteractable() ? " taps" : " no-taps");
        o << "\n";
        },
        false);
    return o.str();
}

// What a player can tell of the story and the investigation at a block.
inline std::string Observe(ADVManager* adv, ADVManagerEx* ex, const std::string& shown) {
    std::ostringstream o;
    o << "text=" << shown << "\nblock=" << ADVManager::loadblock << "\n" << adv->stageRecord.Describe();
    // No extension yet reads as one with nothing in it.
    const investigation::ExtensionSnapshot s = ex ? investigation::ExtensionSnapshot::Of(*ex)
                                                  : investigation::ExtensionSnapshot{};
    for (const auto& [name, value] : s.dicValue) o << name << "=" << value.value_or("(none)") << ";";
    o << "\nhp=" << s.hp << " items=" << s.listItemData.size() << " recipes=" << s.listCraftInfo.size()
      << " choices=" << s.listChoiceData.size() << " mode=" << static_cast<int>(s.mode) << " place=" << s.place << "\n";
    for (const auto* held : {&s.itemList, &s.itemEquip}) {
        for (const auto& h : *held) o << (h.memo ? h.memo->id : h.item ? h.item->id : h.card ? h.card->id : "?") << ",";
        o << "\n";
    }
    o << OnScreen();
    return o.str();
}

}  // namespace investigation_test
