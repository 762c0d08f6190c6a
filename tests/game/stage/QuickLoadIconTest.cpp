// A quick load brings the icon back: a new icon object under the icon
// parent, where visible play left it, shown whole, and it is the stage's
// icon, so a later hide tag finds it.
#include "engine/core/RectTransform.h"
#include "tests/game/stage/QuickLoadFixture.h"

class QuickLoadIconTest : public QuickLoadStageTest {};

TEST_F(QuickLoadIconTest, TheIconComesBackWhereItStood) {
    Play("[icon show file=icon_key xpos=100 ypos=-40 time=0]\nOne.\n\nTwo.\n\n[icon hide time=0]\nThree.\n");
    Settle();
    Advance();
    Settle();
    ASSERT_EQ(Shown(), "Two.");
    const Saved two = Here();
    QuickLoad(two);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Shown(), "Two.");
    engine::GameObject* icon = display->objects().icon.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name, "iconObj");
    EXPECT_EQ(icon->transform()->parent(), engine::GameObject::Find("RenderCanvas/Icon")->transform());
    EXPECT_EQ(icon->transform()->anchoredPosition.x, 100);
    EXPECT_EQ(icon->transform()->anchoredPosition.y, -40);
    auto* image = icon->GetComponent<engine::Image>();
    EXPECT_EQ(SpriteName(image), "icon_key");
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(image->material, display->objects().imageMaterial);
    engine::Ref<engine::GameObject> shown = icon;
    Advance();
    driver.Step(5);
    EXPECT_FALSE(shown) << "the hide tag takes the restored icon away";
}
