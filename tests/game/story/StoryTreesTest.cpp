// The story scene and the map bind every widget path of their trees.
#include "StoryTestSupport.h"
#include "engine/ui/WidgetTree.h"
#include "game/story/Map.h"
#include "game/story/MapPaths.h"
#include "game/story/StoryPaths.h"

TEST_F(StoryTest, TheStorySceneBindsEveryWidgetPath) {
    // Binding problems are looked for as log lines containing "ui: ". Clearing first makes sure
    // that the lines read below come from this load and not from an earlier test.
    engine::Log::ClearRecent();
    Play("Hello.\n");
    for (const std::string& line : engine::Log::Recent()) EXPECT_EQ(line.find("ui: "), std::string::npos) << line;
    ASSERT_NE(adv, nullptr);
    EXPECT_TRUE(adv->maintext && adv->charaname && adv->extratext && adv->nameplate && adv->messagewait);
    EXPECT_TRUE(adv->messageCanvasGroup && adv->extraTextCanvasGroup && adv->autoskipscript && adv->_selectobj);
    EXPECT_TRUE(adv->transition && adv->alphaTransition && adv->DateCutIn && adv->CameraLayer && adv->_UITransition);
    // The four date pictures in the order month, day tens, day units, time.
    const auto& parts = adv->DateCutIn->transform()->children();
    // A fatal check, because the indexes 1 and 3 below would run past the end of a shorter list.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1]->gameObject()->GetComponent<story::DateCutInPicture>()->part,
              story::DateCutInPicture::Part::DayTens);
    EXPECT_EQ(parts[3]->gameObject()->GetComponent<story::DateCutInPicture>()->part,
              story::DateCutInPicture::Part::Times);
}

TEST_F(StoryTest, AChoicePanelHasItsButtonsAndLabelsAtTheSharedPaths) {
    auto* canvas = engine::GameObject::Create("Holder");
    engine::GameObject* panel = story::BuildChoicePanel(canvas->transform(), 3);
    engine::ui::Binder bind(panel);
    for (int i = 0; i < 3; ++i) {
        // The buttons are numbered from 0, so a panel of three has the prefix followed by 0, 1 and
        // 2.
        const std::string button = story::paths::kChoiceButtonPrefix + std::to_string(i);
        auto* b = bind.Get<engine::Button>(button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->transition, engine::Selectable::Transition::SpriteSwap);
        EXPECT_NE(bind.Get<engine::Text>(engine::ui::Join(button, story::paths::kChoiceLabel)), nullptr);
    }
    // The loop proves that three buttons exist; this proves that the panel holds nothing besides
    // them.
    EXPECT_EQ(panel->transform()->childCount(), 3);
    // Asked last, so that the answer covers the lookups made through this binder above.
    EXPECT_TRUE(bind.complete());
}

TEST_F(StoryTest, TheMapSceneBindsEveryPointOfBothMaps) {
    // The fixture's SetUp registers only the story scene, so the map must be registered before it
    // can be loaded by name.
    story::RegisterMapScene();
    engine::Log::ClearRecent();
    engine::SceneManager::LoadScene("Map");
    for (const std::string& line : engine::Log::Recent()) EXPECT_EQ(line.find("ui: "), std::string::npos) << line;
    auto* go = engine::GameObject::Find(story::map_paths::kController);
    ASSERT_NE(go, nullptr);
    Map* map = go->GetComponent<Map>();
    // Both sizes are compared with the path constants, so a map or point that was left out fails
    // here and is not silently skipped by the loops.
    ASSERT_EQ(map->mapData.items.size(), static_cast<size_t>(story::map_paths::kMaps));
    for (const auto& item : map->mapData.items) {
        ASSERT_EQ(item.selectPoints.size(), static_cast<size_t>(story::map_paths::kPoints));
        for (const auto& point : item.selectPoints)
            EXPECT_TRUE(point.obj && point.button && point.charaIcon && point.supIconObj);
    }
    EXPECT_TRUE(map->commonUI_show && map->commonUI_hide);
}
